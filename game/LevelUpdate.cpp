/*
 * Advances a level by one tick and draws it. TLevel::Update works as a chain of early returns: a
 * running fade, an open options or levels screen and the pause each take the whole tick, so the
 * world moves only when none of them does. After that come the level start, the menu's door
 * cutscene and triggers, hearts and exits, and last the camera, decorations, hero, enemies and
 * shots. State carries control from one tick to the next, and Render reads it to choose what lies
 * over the scene. Tiles go through a cache of fixed layers where possible, while everything that
 * moves is drawn afresh over them.
 */
#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/Input.h"
#include "engine/Sound.h"
#include "engine/Text.h"
#include "engine/Vars.h"
#include "game/Decors.h"
#include "game/Enemies.h"
#include "game/FixedTexts.h"
#include "game/HelpKeys.h"
#include "game/Game.h"
#include "game/Hud.h"
#include "game/Intro.h"
#include "game/Level.h"
#include "game/HelpKeys.h"
#include "game/LevelHints.h"
#include "game/LevelsScreen.h"
#include "game/OptionsScreen.h"
#include "game/Player.h"
#include "game/ui/Kit.h"
#include "game/PositionedSound.h"
#include "game/SharedPlay.h"
#include "game/Shots.h"
#include "game/TimeTrial.h"
#include "game/TimeTrialView.h"
#include "render/Camera.h"
#include "render/OGL.h"

// While this is empty, the edit key does nothing in the pause and the help leaves out its line.
std::function<void()> PauseEditAction;
// When set, it runs at a game level's open exit in place of loading the next level.
std::function<void()> LevelExitAction;

// Leading spaces are skipped and the next two characters must be "E ", so "  E edit" matches and
// "Enter" does not. A line that is empty or all spaces has no such position and gives false.
bool IsPauseEditHelpLine(const std::string& ALine) {
  const size_t at = ALine.find_first_not_of(' ');
  return at != std::string::npos && ALine.compare(at, 2, "E ") == 0;
}

namespace {

// Without Global every flag reads as false, so exits stay closed.
bool FlagSet(int32_t Id) { return Global && Global->Vars[Id].BoolFlag; }

void SetFlag(int32_t Id, bool Value) {
  if (Global) Global->Vars[Id].BoolFlag = Value;
}

// An exit trigger leads out only while the level allows finishing.
bool IsOpenExit(const std::string& s) {
  return !Trim(s).empty() && SameText(s, "%Exit") && FlagSet(varAllowToFinish);
}

// An id of 0 or less means no picture, which lets the tile passes hand over cell ids unchecked.
void CamSprite(const TSprites& Sprites, int32_t Id, int32_t x, int32_t y, TFlip Flip = 0) {
  if (Id > 0) Sprites.CamDrawStatic(static_cast<uint32_t>(Id), x, y, Flip, 1, 1);
}

struct TCellRange {
  int32_t Left = 0, Top = 0, Right = -1, Bottom = -1;  // inclusive; empty when Right < Left
};

// Plain division rounds towards zero and would put -1 in cell 0. This rounds down: -1 and -32 give
// -1, -33 gives -2.
int32_t FloorDiv32(int32_t V) { return V >= 0 ? V / 32 : -((31 - V) / 32); }

// The cells of the grid whose tiles can overlap Area (world pixels). Tiles are drawn from
// their cell's top-left corner and may be larger than a cell, so the range reaches back by the
// largest tile the passes use, and by one cell more on every side.
TCellRange CellsTouching(const TLevel& L, const TSprites& Sprites, const TWorldRect& Area) {
  int32_t extent = 32;
  for (const TSets* set : {&L.Back, &L.Solid, &L.Shadow, &L.WallD, &L.WallL, &L.WallU, &L.WallR, &L.Plat,
                           &L.SolidWhite, &L.Bulb})
    for (int32_t id = std::max(set->Id, 1); id < set->Id + std::max(set->Count, 1); ++id) {
      // Ids only grow within a set, so the first one past the atlas ends that set.
      if (static_cast<size_t>(id) >= Sprites.Items.size()) break;
      const TSpriteItem& item = Sprites.Items[static_cast<size_t>(id)];
      extent = std::max({extent, item.Width, item.Height});
    }
  // Rounded up to whole cells: a largest tile of 32 pixels reaches back 1 cell, one of 33 reaches
  // back 2.
  const int32_t reach = (extent + 31) / 32;
  TCellRange r;
  // Clamped to the grid, so the passes can index Items unchecked. With X0 = 100 and a reach of 2,
  // Left is 3 - 2 = 1. An area wholly beside the grid ends with Right < Left or Bottom < Top, and
  // the loops draw nothing.
  r.Left = std::max(0, FloorDiv32(Area.X0) - reach);
  r.Top = std::max(0, FloorDiv32(Area.Y0) - reach);
  r.Right = std::min(L.Width - 1, FloorDiv32(Area.X1) + 1);
  r.Bottom = std::min(L.Height - 1, FloorDiv32(Area.Y1) + 1);
  return r;
}

}  // namespace

int32_t AtlasWidth(int32_t SpriteId) {
  if (!OGL || SpriteId < 0) return 0;
  const auto& items = OGL->Sprites().Items;
  if (static_cast<size_t>(SpriteId) >= items.size()) return 0;
  return items[static_cast<size_t>(SpriteId)].Width;
}

// Gives 0 outside level 0 or when the title picture is not available.
int32_t TLevel::LogoBottom() const {
  if (CurrentLevel != 0 || !OGL || Title_Id <= 0) return 0;
  const auto& items = OGL->Sprites().Items;
  if (static_cast<size_t>(Title_Id) >= items.size()) return 0;
  return cLogoTop + items[static_cast<size_t>(Title_Id)].Height;
}

// The line's place is measured from the top of the help window. Over the first and last cHelpFade
// pixels the alpha runs between 0 and 1, so halfway into either band it is one half. On false
// Alpha is left untouched.
bool TLevel::HelpLineAlpha(int32_t I, int32_t Scroll, float& Alpha) {
  const int32_t y = ui::cLineHeight * I - Scroll;
  if (y <= 0 || y >= cHelpWindow) return false;
  if (y < cHelpFade)
    Alpha = static_cast<float>(y) / cHelpFade;
  else if (y > cHelpWindow - cHelpFade)
    Alpha = static_cast<float>(cHelpWindow - y) / cHelpFade;
  else
    Alpha = 1.0f;
  return true;
}

// At this scroll the last line stands at cHelpWindow - cHelpFade, the lowest place where
// HelpLineAlpha still gives it full strength.
int32_t TLevel::HelpScrollLimit() const {
  return (static_cast<int32_t>(FHelp.size()) - 1) * ui::cLineHeight - (cHelpWindow - cHelpFade);
}

// Does nothing outside lsPlay, so a fade or a cutscene cannot be cut short by a pause.
void TLevel::OpenPause() {
  if (State != lsPlay) return;
  FHelpScroll = 0;
  State = lsPause;
  TheGame.NoteHelpSeen();
}

void TLevel::Update() {
  if (State == lsFadeOut || State == lsEnd) {
    seqExitTimer.Update(1);
    // A timer without frames ends at once.
    if (seqExitTimer.Frame >= seqExitTimer.Count) {
      // Two fades end here: the one to the menu, begun in the pause, and the one that closes the
      // game, begun at the menu's exit. FFadeToMenu tells them apart.
      if (FFadeToMenu) {
        // Hearts belong to the level left behind; Continue starts it afresh.
        FFadeToMenu = false;
        Player.Hearts = 0;
        TheGame.SetGameState(gsMenu);
        return;
      }
      TheGame.SaveState();
      if (OGL) OGL->Active = false;
    }
    return;
  }
  if (State == lsInit) return;
  // The level stands still under the options.
  if (OptionsScreen.Update()) return;
  // An open list takes the whole tick, so its keys do not reach the level as well.
  if (LevelsScreen.Update()) return;

  if (State == lsPause) {
    const int32_t wheel = Input.MouseWheelDelta;
    // Only the sign of the wheel counts: any turn within a tick moves the text 8 pixels, and
    // turning up goes back towards the start.
    FHelpScroll -= 8 * ((wheel > 0) - (wheel < 0));
    if (Input.Down.bState) FHelpScroll += 1;
    if (Input.Jump.bState) FHelpScroll -= 1;
    if (FHelpScroll < 0) FHelpScroll = 0;
    // Applied last: a help shorter than the window has a negative limit, which pins it lower.
    FHelpScroll = std::min(FHelpScroll, HelpScrollLimit());
    // One action a tick, the first that matches. The edit key also needs PauseEditAction and is
    // refused while a shared level is played.
    if (Input.Options.isKeyUp()) {
      OptionsScreen.Open();
    } else if (PauseEditAction && SharedLevelPlaying().empty() && Input.Edit.isKeyUp()) {
      PauseEditAction();
    } else if (Input.Pause.isPressed(60)) {
      State = lsPlay;
    } else if (TheGame.State() == gsGame && Input.ToMenu.isPressed(60)) {
      // Set together with the fade: without it the end of the timer would close the game instead
      // of opening the menu.
      FFadeToMenu = true;
      seqExitTimer.Reset(1);
      State = lsFadeOut;
    }
    return;
  }

  // The pause branch lies above and has been passed, so the press that opens the pause cannot
  // close it in the same tick.
  if (State == lsPlay && Input.Pause.isPressed(60)) {
    OpenPause();
    return;
  }
  if (State == lsPlay && TheGame.State() == gsMenu && Input.Options.isKeyUp()) {
    OptionsScreen.Open();
    return;
  }
  if (State == lsPlay && TheGame.State() == gsMenu && Input.KeyReleased(vkTab)) {
    LevelsScreen.Open();
    return;
  }

  // A game level passes through this state in one tick. In the menu State stays lsPrepare here,
  // and the menu block below turns it into the cutscene.
  if (State == lsPrepare) {
    Player.Enabled = false;
    Player.Position = TPoint{RespX, RespY};
    Player.seqWalking.Reset(1);
    if (TheGame.State() == gsGame) {
      // The hero's own update has already left his death behind (psPrepare) when he respawns.
      AnnounceLevelStart(Player.State() == psPrepare);
      // This and SetState(psReady) come after AnnounceLevelStart, whose argument is read from the
      // state the hero still has.
      Player.DeathCause = dcNone;
      State = lsPlay;
      Player.AmmoCount = 8;
      Player.SetState(psReady);
      Player.Enabled = true;
    }
  }

  // The clock runs while the hero can play or lies dying in a game level.
  const bool timed = TheGame.State() == gsGame && State == lsPlay && Player.State() != psPrepare;
  // The value taken here also decides on Sample after the hero's move, so both calls go by the
  // same tick's start even if he dies in between.
  if (timed) TimeTrial.PlayTick();

  if (TheGame.State() == gsMenu) {
    if (State == lsPrepare) {
      // The doors rest on sequence 0 until the hero's get-ready animation has run out; then
      // sequence 1 plays and brings the events.
      seqMenuDoors.Reset(0);
      Player.doGetReady();
      State = lsCutScene;
      Player.SetState(psPrepare);
    }
    if (State == lsCutScene) {
      if (Player.sqGetReady.isNewFrame() && !Player.sqGetReady.Active) seqMenuDoors.Reset(1);
      // The door cutscene carries its events in the Y offsets of its frames.
      const int32_t event = seqMenuDoors.dY();
      // A frame can last several ticks. Acting only on its first one makes each event happen once;
      // the doors are advanced at the end of the block, so event and entered describe the same
      // frame.
      const bool entered = seqMenuDoors.isNewFrame();
      if (event == 1 && entered && seqMenuDoors.SoundID() > 0 && Sound)
        Sound->Play(seqMenuDoors.SoundID(), 0.0f, 0.5f);
      if (event == 2 && entered) {
        // Continue opens only when there is a level to go back to; the other two doors open
        // regardless.
        SetFlag(varAllowToContinue, TheGame.LastLevel() > 0);
        SetFlag(varAllowToFinish, true);
        SetFlag(varAllowToNewGame, true);
        for (const char* eyes : {"Continue_Eyes.dec", "Exit_Eyes.dec", "NewGame_Eyes.dec"}) {
          const int32_t i = Decors.IdByName(eyes);
          if (i >= 0) Decors.Decor[static_cast<size_t>(i)].Seq.Reset(1);
        }
      }
      // Event 3 hands over control. State becomes lsPlay, so the trigger check below already runs
      // in this tick.
      if (event == 3 && entered) {
        seqMenuDoors.Reset(0);
        Player.doReload();
        Player.SetState(psReady);
        Player.Enabled = true;
        State = lsPlay;
      }
      seqMenuDoors.Update(1);
    }
    if (State == lsPlay) {
      const std::string s = GetTrigByCoord(Player.Position);
      if (IsOpenExit(s)) {
        seqExitTimer.Reset(1);
        State = lsFadeOut;
      }
      // True only on the tick the hero steps onto another trigger. Without it the Levels door,
      // where he still stands, would open its screen again as soon as it was closed.
      const bool entered = !SameText(s, FMenuTrigger);
      FMenuTrigger = s;
      if (SameText(s, "%Levels") && entered) LevelsScreen.Open();
      if (SameText(s, "%Intro")) {
        TheGame.SetGameState(gsIntro);
        Intro.Init();
        Intro.State = insPrepare;
      }
      if (SameText(s, "%Continue") && TheGame.LastLevel() > 0) {
        TheGame.SetGameState(gsGame);
        Load(TheGame.LastLevel());
      }
      if (SameText(s, "%NewGame")) {
        // A new game resets the time trial before level 1 loads; Continue leaves it as it is.
        TimeTrial.NewGame();
        TheGame.SetGameState(gsGame);
        Load(1);
      }
    }
  }

  if (TheGame.State() != gsMenu && State == lsPlay) {
    // Needs all hearts and, where KillEmAll is set, no enemy left: with 3 of 3 hearts and 2
    // enemies alive the exit stays shut. The test comes before the pick-up below, so the last
    // heart opens the exit on the next tick.
    if (HeartCount == Player.Hearts && (!KillEmAll || Enemies.Count() == 0)) SetFlag(varAllowToFinish, true);

    const TPoint c = XYtoCell(Player.Position);
    // The hero may be outside the grid, and Items must not be indexed then.
    if (IsValidItem(c.X, c.Y)) {
      TLevelItem& cell = Items[static_cast<size_t>(c.X)][static_cast<size_t>(c.Y)];
      if (cell.TriggerDecorUID > 0 && SameText(cell.Trigger, "%Heart")) {
        // The cell holds the decoration's UID plus one, which leaves 0 to mean none.
        const int32_t i = Decors.GetIdxByUID(cell.TriggerDecorUID - 1);
        if (i >= 0) Decors.Decor[static_cast<size_t>(i)].RemoveMe = true;
        // Clearing the cell makes the heart count once, however long the hero stays in it.
        cell.TriggerDecorUID = 0;
        PlayAtX(HeartSndID, Player.Position.X);
        Player.Hearts += 1;
      }
    }

    if (IsOpenExit(GetTrigByCoord(Player.Position))) {
      // This path returns before the Sample at the end of the tick, so the last position is taken
      // here, ahead of LevelFinished.
      TimeTrial.Sample(Player);
      TimeTrial.LevelFinished();
      Player.Hearts = 0;
      if (LevelExitAction) {
        // A copy: the action may replace itself.
        const std::function<void()> action = LevelExitAction;
        action();
        return;
      }
      TheGame.SetGameState(gsGame);
      // The largest level number has no next one: its exit leads to the menu, as a missing
      // level's does.
      if (CurrentLevel == INT32_MAX) TheGame.SetGameState(gsMenu);
      else Load(CurrentLevel + 1);
      return;
    }
  }

  // The camera moves towards the target set at the end of the previous tick.
  Camera.Update();
  Decors.Update();
  Player.Update();
  if (timed) TimeTrial.Sample(Player);
  // A dying hero freezes the enemies and the shots around him.
  if (Player.State() != psDiyng) {
    Enemies.Update();
    Shots.Update();
  }
  Camera.SetTargetPoint(Player.Position, Player.TargetPoint);
}

// Draws in world coordinates, in three passes over the same cells: back walls, shadows, then walls
// and fronts. Items is indexed by column first, then row.
void TLevel::RenderTiles(const TWorldRect& Area) const {
  const TSprites& spr = OGL->Sprites();
  auto cell = [this](int32_t x, int32_t y) -> const TLevelItem& {
    return Items[static_cast<size_t>(x)][static_cast<size_t>(y)];
  };
  const TCellRange v = CellsTouching(*this, spr, Area);

  OGL->Blend(blSub);
  OGL->Color(Theme.BackWallColor);
  for (int32_t y = v.Top; y <= v.Bottom; ++y)
    for (int32_t x = v.Left; x <= v.Right; ++x) CamSprite(spr, cell(x, y).RenderBack_Id, 32 * x, 32 * y);

  // A pass of its own: tiles may be larger than a cell, and a shadow drawn along with the walls
  // could fall over a neighbour drawn before it.
  OGL->Blend(blSub);
  OGL->Color(0.1f, 0.1f, 0.1f, 0.7f);
  for (int32_t y = v.Top; y <= v.Bottom; ++y)
    for (int32_t x = v.Left; x <= v.Right; ++x)
      if (cell(x, y).WallD > 0 || cell(x, y).WallR > 0) CamSprite(spr, Shadow.Id, 32 * x, 32 * y);

  for (int32_t y = v.Top; y <= v.Bottom; ++y)
    for (int32_t x = v.Left; x <= v.Right; ++x) {
      const TLevelItem& c = cell(x, y);
      const int32_t px = 32 * x, py = 32 * y;
      // Rock takes the side-wall colour wherever it lies: the colour of the draw before it
      // (a shadow, a glow) would show it as a black hole.
      OGL->Blend(blSub);
      OGL->Color(Theme.SideWallColor);
      if (c.Type_Id == liSolid) CamSprite(spr, c.RenderBack_Id, px, py);
      for (int32_t wall : {c.WallU, c.WallD, c.WallL, c.WallR})
        if (wall > 0) CamSprite(spr, wall, px, py);
      // Lava and acid share one glow picture, added to what lies behind and told apart by colour.
      // It replaces the front picture; the next cell sets blend and colour again.
      if (c.Type_Id == liLava || c.Type_Id == liAcid) {
        OGL->Blend(blAdd);
        if (c.Type_Id == liLava)
          OGL->Color(0.9f, 0.1f, 0.1f, 0.2f);
        else
          OGL->Color(0.1f, 0.9f, 0.1f, 0.2f);
        CamSprite(spr, Bulb.Id, px, py);
      } else {
        CamSprite(spr, c.RenderFront_Id, px, py);
      }
    }

  // The menu's pictures never move either.
  if (CurrentLevel == 0) {
    OGL->Blend(blSub);
    OGL->Color(1.0f, 1.0f, 1.0f, 1.0f);
    // Centred in the 640 pixel view: a title 400 wide starts at x = 120.
    CamSprite(spr, Title_Id, (640 - AtlasWidth(Title_Id)) / 2, cLogoTop);
    OGL->Color(0.5f, 0.5f, 0.5f, 1.0f);
    CamSprite(spr, Garg_Id, 565, 42);
    CamSprite(spr, Garg_Id, 16, 42, flHoriz);
    CamSprite(spr, Truck_Id, 18, 242);
    if (Wheels_Id > 0)
      for (int32_t wx : {49, 77, 152}) spr.CamDraw(static_cast<uint32_t>(Wheels_Id), wx, 307, 0, 0, 0, 0, 1, 1);
  }
}

namespace {

// What never moves comes from the cache when it can serve.
void RenderFixed(const TLevel& L) {
  // When the cache cannot serve, the same RenderTiles draws just the 640 by 480 view directly.
  const TPoint ul = Camera.GetUpperLeft();
  const auto tiles = [&L](const TWorldRect& Area) { L.RenderTiles(Area); };
  if (!OGL->FixedLayers().Show(L.Layout, ul, OGL->PixelScale(), tiles))
    L.RenderTiles(TWorldRect{ul.X, ul.Y, ul.X + 640, ul.Y + 480});
  // The tile passes leave their own blend and colour behind, so both are put back for whatever is
  // drawn next.
  OGL->Blend(blSub);
  OGL->Color(1.0f, 1.0f, 1.0f, 1.0f);
}

// The flag reaches the decorations alone; enemies and shots are drawn either way.
void RenderActors(bool AWithTexts) {
  Decors.Render(AWithTexts);
  Enemies.Render();
  Shots.Render();
}

}  // namespace

// The bare scene: no hero, ghost, HUD or screens over it.
void TLevel::RenderScene() const {
  if (!OGL) return;
  RenderFixed(*this);
  RenderActors(true);
}

bool TLevel::ScreenOver() const { return State == lsPause || OptionsScreen.Active() || LevelsScreen.Active(); }

// Drawn from back to front: a ghost lies under the hero, the HUD over both, and the fade and the
// screens over everything.
void TLevel::Render() {
  if (!OGL) return;
  const TSprites& spr = OGL->Sprites();
  RenderFixed(*this);
  // The menu's texts would show through the screen over it, sharp among that screen's own.
  const bool covered = ScreenOver();

  if (TheGame.State() == gsMenu && !covered) {
    if (seqMenuDoors.dY() == 1) {
      OGL->Blend(blSub);
      OGL->Color(1.0f, 1.0f, 1.0f, 1.0f);
      spr.TextOut(cMenuStatus.Text(), RespX - 16, RespY - 64);
    }
    const std::string status = MenuStatusLine(TheGame.HelpSeen);
    const TPoint hint = LanguageHintPosition(status);
    OGL->Blend(blSub);
    OGL->Color(0.85f, 0.8f, 0.7f, 1.0f);
    spr.TextOut(status, hint.X, hint.Y);
    RenderMenuTimes();
  }

  RenderActors(!covered);
  RenderGhost();
  Player.Render();
  RenderDeathCause();
  RenderHud();

  // The cover grows denser with the timer: frame 5 of 20 gives 0.25. A timer without frames gives
  // full cover and avoids dividing by zero.
  if (State == lsFadeOut) {
    OGL->Blend(blSub);
    const float a = seqExitTimer.Count > 0
                        ? static_cast<float>(seqExitTimer.Frame) / static_cast<float>(seqExitTimer.Count)
                        : 1.0f;
    OGL->Color(1.0f, 1.0f, 1.0f, a);
    if (Solid.Id > 0) spr.DrawStatic(static_cast<uint32_t>(Solid.Id), 0, 0, 0, 20, 15);
  }

  if (LevelsScreen.Active()) LevelsScreen.Render();
  // The pause and the options share one dimming layer. Options opened from the pause leave State
  // at lsPause, so they are asked first below and the help is not drawn under them.
  if (State == lsPause || OptionsScreen.Active()) {
    OGL->Blend(blSub);
    OGL->Color(1.0f, 1.0f, 1.0f, 0.8f);
    if (Solid.Id > 0) spr.DrawStatic(static_cast<uint32_t>(Solid.Id), 0, 0, 0, 20, 15);
  }
  if (OptionsScreen.Active()) {
    OptionsScreen.Render();
  } else if (State == lsPause) {
    ui::Text(cPauseCaption.Text(), cPauseCaptionX, 8, ui::cWhite);
    RenderPauseTimes();
    // Where E does nothing (a play test, a demo) the help does not offer it.
    int32_t row = 0;
    for (const std::string& line : FHelp) {
      if (!PauseEditAction && IsPauseEditHelpLine(line)) continue;
      float alpha = 0;
      // Counted before the visibility test, so lines scrolled out of the window keep their place,
      // while the skipped edit line leaves no gap.
      const int32_t i = row++;
      if (!HelpLineAlpha(i, FHelpScroll, alpha)) continue;
      // The keys in force, as the player bound them.
      ui::Text(FillHelpKeys(line, KeyBindings, CurrentLanguage(), FHelpColumn), 8,
               ui::cLineHeight * i - FHelpScroll + cHelpTop, ui::cWhite.Faded(alpha));
    }
  }
}
