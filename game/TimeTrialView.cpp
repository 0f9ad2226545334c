#include "game/TimeTrialView.h"

#include "engine/Language.h"
#include "engine/Text.h"
#include "game/Game.h"
#include "game/Hud.h"
#include "game/Player.h"
#include "game/Level.h"
#include "game/ui/Kit.h"
#include "render/OGL.h"

namespace {

const TFixedText cTotal("Всего %1", "Total %1");
const TFixedText cBest("Рекорд: %1", "Best: %1");
const TFixedText cAttempt("Эта попытка: %1", "This attempt: %1");
const TFixedText cGameBest("Новый рекорд: %1 за %2!", "New best: all %1 in %2!");
const TFixedText cLevelBest("Новый рекорд уровня %1: %2!", "New best for level %1: %2!");
const TFixedText cSharedBest("Новый рекорд уровня \"%1\": %2!", "New best for \"%1\": %2!");
const TFixedText cGameTimes("Все %1: %2", "All %1: %2");
const TCountedText cLevels({"%1 уровень", "%1 level"}, {"%1 уровня", "%1 levels"}, {"%1 уровней", "%1 levels"});

int32_t FrameSprite(const TSequence& S, int32_t Frame) {
  // A missing sequence or a frame outside it yields sprite 0 instead of an out-of-range read.
  if (!S.Items || Frame < 0 || static_cast<size_t>(Frame) >= S.Items->size()) return 0;
  return (*S.Items)[static_cast<size_t>(Frame)].SpriteID;
}

int32_t FrameY(const TSequence& S, int32_t Frame) {
  if (!S.Items || Frame < 0 || static_cast<size_t>(Frame) >= S.Items->size()) return 0;
  return (*S.Items)[static_cast<size_t>(Frame)].Y;
}

constexpr ui::TColour cBannerText{1.0f, 0.85f, 0.3f, 1.0f};
// The new best's line in a game level, below the notice line.
constexpr int32_t cBannerTop = 32;

}  // namespace

std::string HudLevelTimeText() { return FormatTicks(TimeTrial.Timer.LevelTicks); }

std::string HudRunTimeText(TLanguage ALanguage) {
  if (!TimeTrial.Timer.RunActive) return "";
  return cTotal.Fill(ALanguage, {FormatTicks(TimeTrial.Timer.RunTicks)});
}

std::string PauseBestText(TLanguage ALanguage) {
  const int64_t best = TimeTrial.Best.Level(TimeTrial.Timer.Level);
  return cBest.Fill(ALanguage, {best > 0 ? FormatTicks(best) : "-:--.--"});
}

std::string PauseAttemptText(TLanguage ALanguage) {
  return cAttempt.Fill(ALanguage, {FormatTicks(TimeTrial.Timer.LevelTicks)});
}

std::string NewBestText(const TNewBest& ANewBest, TLanguage ALanguage) {
  const std::string time = FormatTicks(ANewBest.Ticks);
  if (ANewBest.Levels > 0) return cGameBest.Fill(ALanguage, {cLevels.Text(ANewBest.Levels, ALanguage), time});
  if (!ANewBest.Title.empty()) return cSharedBest.Fill(ALanguage, {Utf8ToCp1251(ANewBest.Title), time});
  return cLevelBest.Fill(ALanguage, {std::to_string(ANewBest.Level), time});
}

std::string MenuTimesText(TLanguage ALanguage) {
  const TBestTimes& best = TimeTrial.Best;
  if (best.Game <= 0) return "";
  return cGameTimes.Fill(ALanguage, {cLevels.Text(best.GameLevels, ALanguage), FormatTicks(best.Game)});
}

void RenderGhost() {
  const TGhostPose* g = TimeTrial.GhostPose();
  if (g == nullptr || OGL == nullptr) return;
  const TSprites& sprites = OGL->Sprites();
  const TFlip flip = g->Direction < 0 ? flHoriz : 0;
  // A pale, cold, see-through copy of the hero: a faint body, then a bluish glow added over
  // it, so that the room shows through and the figure stays light on the darkest walls.
  const auto draw = [&]() {
    sprites.CamDraw(static_cast<uint32_t>(FrameSprite(Player.seqWalking, g->Legs)), g->X, g->Y + 1, 0, 0, -0.5, flip, 1, 1);
    if (g->Reload > 0) {
      sprites.CamDraw(static_cast<uint32_t>(FrameSprite(Player.sqReload, g->Reload)), g->X, g->Y + 1, 0, 0, -0.5, flip, 1, 1);
    } else {
      // The torso follows the height of the current walking frame: with Y 100 and a frame Y of 2,
      // shoulder is 71 and the sprite is drawn at 80. A reloading ghost uses the reload frames
      // instead of this rotated torso.
      const int32_t shoulder = g->Y + FrameY(Player.seqWalking, g->Legs) - 31;
      sprites.CamDraw(static_cast<uint32_t>(Player.Top), g->X + 2 * g->Direction, shoulder + 9,
                      static_cast<double>(g->Torso) / 10.0, 0, 0, flip, 1, 1);
    }
    if (g->Death > 0)
      sprites.CamDrawStatic(static_cast<uint32_t>(FrameSprite(Player.seqDeath, g->Death)), g->X - 32, g->Y - 40, 0, 1, 1);
  };
  OGL->Blend(blSub);
  OGL->Color(0.6f, 0.8f, 1.0f, 0.3f);
  draw();
  OGL->Blend(blAdd);
  OGL->Color(0.55f, 0.8f, 1.0f, 0.6f);
  draw();
  OGL->Blend(blSub);
}

void RenderPauseTimes() {
  if (TheGame.State() != gsGame) return;
  ui::ShadowedText(PauseBestText(CurrentLanguage()), 8, 8, ui::cGoldText);
  ui::ShadowedText(PauseAttemptText(CurrentLanguage()), ui::cScreenWidth - 8, 8, ui::cWhite, ui::alRight);
}

void RenderNewBest() {
  if (!TimeTrial.Announcing(TheGame.GameTicks)) return;
  // A screen over the level keeps its lines to itself; the banner shows again when it goes.
  if (Level.ScreenOver()) return;
  const std::string text = NewBestText(TimeTrial.NewBest, CurrentLanguage());
  // In a panel of its own: over the menu below the logo, in a level below the notice line.
  const int32_t logo = Level.LogoBottom();
  const int32_t y = logo > 0 ? logo + 8 : cBannerTop;
  const TRect panel = ui::PanelAround(ui::cScreenWidth / 2, y, TextWidth(text), 1, false);
  const int32_t top = ui::Panel(panel, "");
  ui::ShadowedText(ui::Fit(text, panel.Right - panel.Left - 16), ui::cScreenWidth / 2, top, cBannerText, ui::alCentre);
}

void RenderMenuTimes() {
  if (TheGame.State() != gsMenu) return;
  // Right of the magazine, on the line the language hint ends at the other side.
  ui::Text(MenuTimesText(CurrentLanguage()), 72, 458, ui::cPlainText);
}
