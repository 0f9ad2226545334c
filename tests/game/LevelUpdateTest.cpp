#include <gtest/gtest.h>

#include "LevelWorld.h"
#include "engine/Input.h"
#include "engine/Settings.h"
#include "engine/Vars.h"
#include "game/UMain.h"
#include "render/uOGL.h"
#include "support/TestSupport.h"

using namespace level_world;

namespace {

bool Flag(int32_t Id) { return Global->Vars[Id].BoolFlag; }


// Boots into the menu, enters level 1 the way a door does, and runs the preparing tick.
void EnterLevel1(const std::vector<std::string>& Rows, const std::vector<std::string>& Keys = {},
                 std::vector<TPackEntry> Extra = {}) {
  Extra.push_back(LevelEntry(1, Rows, Keys));
  Boot(Extra);
  TheGame.SetGameState(gsGame);
  ASSERT_TRUE(Level.Load(1));
  TicksHolding(1, {});
  ASSERT_EQ(Level.State, lsPlay);
}

// Runs the menu's door cutscene until control passes to the hero; answers the tick count.
int RunMenuCutScene() {
  for (int t = 1; t <= 100; ++t) {
    TicksHolding(1, {});
    if (Level.State == lsPlay) return t;
  }
  return -1;
}

TPackEntry HelpLines(int N) {
  std::string text;
  for (int i = 0; i < N; ++i) text += "help line " + std::to_string(i) + "\r\n";
  return testing_support::TextEntry("Help.txt", text);
}

const std::vector<std::string> cFloor = {"......", ".@..x.", "######"};

}  // namespace

TEST(LevelUpdate, PreparingPlacesTheHeroAndStartsPlay) {
  EnterLevel1(cFloor);
  EXPECT_EQ(Player.Position, Feet(1, 1));
  EXPECT_TRUE(Player.Enabled);
  EXPECT_EQ(Player.AmmoCount, 8);
  EXPECT_EQ(Player.State(), psReady);
}

TEST(LevelUpdate, PauseFreezesTheWorldAndTogglesOncePer60Ticks) {
  EnterLevel1(cFloor, {"Decor1=Spin.dec@(0,0)"},
              {Lines("Spin.dec", {"Count=3", "SpeedForward=1", "Looped=1", "AutoActive=1"})});
  TicksHolding(1, {vkEscape});
  ASSERT_EQ(Level.State, lsPause);
  const TSequence spin = Decors.Decor[0].Seq;
  const TPoint camera = Camera.CurrentPoint;

  // Held on: the next toggle comes 60 ticks after the first.
  for (int t = 1; t < 60; ++t) {
    TicksHolding(1, {vkEscape});
    ASSERT_EQ(Level.State, lsPause) << t;
  }
  EXPECT_EQ(Decors.Decor[0].Seq.Frame, spin.Frame);
  EXPECT_EQ(Decors.Decor[0].Seq.locAcc, spin.locAcc);
  EXPECT_EQ(Camera.CurrentPoint, camera);
  EXPECT_EQ(Player.Position, Feet(1, 1));

  TicksHolding(1, {vkEscape});
  EXPECT_EQ(Level.State, lsPlay);
  TicksHolding(59, {vkEscape});
  EXPECT_EQ(Level.State, lsPlay);
  TicksHolding(1, {vkF1});
  EXPECT_EQ(Level.State, lsPause);
}

TEST(LevelUpdate, HelpScrollLimits) {
  EnterLevel1(cFloor, {}, {HelpLines(40)});
  TicksHolding(1, {vkEscape});
  ASSERT_EQ(Level.State, lsPause);
  EXPECT_EQ(Level.FHelpScroll, 0);

  // A wheel turn toward the user scrolls down 8 pixels a tick, however far it turned.
  Hold({}, {}, -360);
  TheGame.Update();
  EXPECT_EQ(Level.FHelpScroll, 8);
  for (int t = 0; t < 40; ++t) {
    Hold({}, {}, -120);
    TheGame.Update();
  }
  // The last line stops where the fade at the bottom begins: 39 * 16 - (392 - 40).
  EXPECT_EQ(Level.FHelpScroll, 272);
  TicksHolding(5, {vkW});
  EXPECT_EQ(Level.FHelpScroll, 267);
  TicksHolding(2, {vkS});
  EXPECT_EQ(Level.FHelpScroll, 269);
  for (int t = 0; t < 40; ++t) {
    Hold({}, {}, 120);
    TheGame.Update();
  }
  EXPECT_EQ(Level.FHelpScroll, 0);

  EnterLevel1(cFloor, {}, {HelpLines(10)});
  TicksHolding(1, {vkEscape});
  TicksHolding(1, {});
  EXPECT_EQ(Level.FHelpScroll, -208);
  TicksHolding(3, {vkS});
  EXPECT_EQ(Level.FHelpScroll, -208);
}

TEST(LevelUpdate, HelpLinesFadeAtTheWindowEdges) {
  const struct {
    int32_t Line, Scroll;
    bool Drawn;
    float Alpha;
  } cases[] = {
      {0, 0, false, 0},       // y = 0 is never above 0
      {1, 0, true, 0.4f},     // y = 16
      {3, 0, true, 1.0f},     // y = 48
      {22, 0, true, 1.0f},    // y = 352, where the fade at the bottom begins
      {23, 0, true, 0.6f},    // y = 368
      {24, 0, true, 0.2f},    // y = 384: drawn down to 424, clear of the notice line at 432
      {25, 0, false, 0},      // y = 400
      {39, 272, true, 1.0f},  // the last of 40 lines at full scroll stands clear of the fade
      {38, 272, true, 1.0f},
      {0, -208, true, 1.0f},  // a 10-line text pinned lower shows line 0 at y = 208
      {9, -208, true, 1.0f},  // and its last line clear of the fade
  };
  for (const auto& c : cases) {
    float alpha = -1;
    EXPECT_EQ(TLevel::HelpLineAlpha(c.Line, c.Scroll, alpha), c.Drawn) << c.Line << "@" << c.Scroll;
    if (c.Drawn) {
      EXPECT_FLOAT_EQ(alpha, c.Alpha) << c.Line << "@" << c.Scroll;
    }
  }
}

TEST(LevelUpdate, ExitOpensOnTheFirstPlayTickWithoutHearts) {
  EnterLevel1(cFloor);
  EXPECT_TRUE(Flag(varAllowToFinish));
}

TEST(LevelUpdate, KillEmAllKeepsTheExitShutWhileAnEnemyLives) {
  // The spider hangs far from the hero.
  EnterLevel1({"...................w", ".@..x...............", "####################"}, {"KillEmAll=1"});
  ASSERT_EQ(Enemies.Count(), 1);
  TicksHolding(3, {});
  EXPECT_FALSE(Flag(varAllowToFinish));
  Player.Position = Feet(4, 1);
  TicksHolding(1, {});
  EXPECT_EQ(Level.CurrentLevel, 1);  // the exit is shut
  Enemies.Init();
  Player.Position = Feet(1, 1);
  TicksHolding(1, {});
  EXPECT_TRUE(Flag(varAllowToFinish));
}

TEST(LevelUpdate, HeartIsCollectedOnceAndItsDecorGoesInTheSameTick) {
  EnterLevel1({"......", ".@.*x.", "######"}, {}, {ToneWav("HeartGet.wav")});
  EXPECT_EQ(Level.HeartCount, 1);
  EXPECT_FALSE(Flag(varAllowToFinish));
  const int32_t decors = Decors.Count();
  ASSERT_GE(Decors.IdByName("Heart.dec"), 0);

  Player.Position = Feet(3, 1);
  TicksHolding(1, {});
  EXPECT_EQ(Player.Hearts, 1);
  EXPECT_EQ(Decors.IdByName("Heart.dec"), -1);
  EXPECT_EQ(Decors.Count(), decors - 1);
  EXPECT_EQ(Level.Items[3][1].TriggerDecorUID, 0);
  // The pickup sounds at the hero's x: this narrow level shows its right edge at the
  // screen's right edge, so x = 112 lies three quarters of the way right of the centre.
  ASSERT_EQ(Camera.UpperLeft().X, -448);
  const Loudness l = MixedLoudness();
  ASSERT_GT(l.Left + l.Right, 0.0);
  EXPECT_NEAR(l.Right / (l.Left + l.Right), 1.0 / 1.25, 0.01);

  Player.Position = Feet(3, 1);
  TicksHolding(1, {});
  EXPECT_EQ(Player.Hearts, 1);
  EXPECT_TRUE(Flag(varAllowToFinish));
}

TEST(LevelUpdate, ExitLeadsToTheNextLevel) {
  EnterLevel1(cFloor, {}, {LevelEntry(2, {"@.", "##"})});
  Player.Hearts = 3;
  Player.Position = Feet(4, 1);
  TicksHolding(1, {});
  EXPECT_EQ(Level.CurrentLevel, 2);
  EXPECT_EQ(Level.State, lsPrepare);
  EXPECT_EQ(TheGame.State(), gsGame);
  EXPECT_EQ(Player.Hearts, 0);
  EXPECT_EQ(TheGame.LastLevel(), 2);
}

TEST(LevelUpdate, MenuDoorCutSceneOpensTheDoorsThenHandsOver) {
  Boot({Lines("Continue_Eyes.dec", {"Count=1"}), Lines("NewGame_Eyes.dec", {"Count=1"}),
        LevelEntry(0, {"........", ".@.123x.", "########"},
                   {"Trig1=%NewGame", "Trig2=%Continue", "Trig3=%Intro", "Decor1=Continue_Eyes.dec@(0,0)",
                    "Decor2=NewGame_Eyes.dec@(0,0)"})});
  ASSERT_EQ(TheGame.State(), gsMenu);
  TicksHolding(1, {});
  EXPECT_EQ(Level.State, lsCutScene);
  EXPECT_EQ(Player.State(), psPrepare);
  EXPECT_FALSE(Player.Enabled);

  int opened = -1, handed = -1;
  for (int t = 2; t <= 100 && handed < 0; ++t) {
    TicksHolding(1, {});
    if (opened < 0 && Flag(varAllowToNewGame)) opened = t;
    if (Level.State == lsPlay) handed = t;
  }
  // Get-ready ends in tick 2, the doors start in tick 3 at the status frame (Y 1),
  // reach Y 2 in tick 5 and Y 3 in tick 7.
  EXPECT_EQ(opened, 5);
  EXPECT_EQ(handed, 7);
  EXPECT_TRUE(Flag(varAllowToFinish));
  EXPECT_FALSE(Flag(varAllowToContinue));  // nothing saved yet
  EXPECT_TRUE(Player.Enabled);
  EXPECT_EQ(Player.State(), psReady);
  for (const char* eyes : {"Continue_Eyes.dec", "Exit_Eyes.dec", "NewGame_Eyes.dec"})
    EXPECT_TRUE(Decors.Decor[static_cast<size_t>(Decors.IdByName(eyes))].Seq.Active) << eyes;
}

TEST(LevelUpdate, MenuExitFadesOutThenQuits) {
  Boot();
  ASSERT_GT(RunMenuCutScene(), 0);
  OGL->Active = true;
  TheGame.ShowIntro = true;
  Settings->SetValue("Game", "ShowIntro", false);
  Player.Position = Feet(6, 1);
  TicksHolding(1, {});
  ASSERT_EQ(Level.State, lsFadeOut);
  // Four frames held two ticks each: the last frame is reached in the sixth fade tick.
  for (int t = 1; t <= 5; ++t) {
    TicksHolding(1, {});
    ASSERT_TRUE(OGL->Active) << t;
  }
  EXPECT_EQ(Player.Position, Feet(6, 1));  // the world stands still
  TicksHolding(1, {});
  EXPECT_FALSE(OGL->Active);
  EXPECT_TRUE(Settings->GetValue("Game", "ShowIntro", false));  // the state was saved
}

TEST(LevelUpdate, MenuDoors) {
  const struct {
    int32_t SavedLevel;
    int32_t Door;  // column of the door cell
    TGameState State;
    int32_t Level;
  } cases[] = {
      {0, 3, gsGame, 1},  // new game
      {3, 3, gsGame, 1},  // new game always starts level 1
      {0, 4, gsMenu, 0},  // continue without a saved level does nothing
      {3, 4, gsGame, 3},  // continue at the saved level
      {3, 5, gsIntro, 0}, // the intro plays over the menu level
  };
  for (const auto& c : cases) {
    Boot({LevelEntry(1, {"@.", "##"}), LevelEntry(3, {"@.", "##"})});
    TheGame.SetLastLevel(c.SavedLevel);
    ASSERT_GT(RunMenuCutScene(), 0);
    Player.Position = Feet(c.Door, 1);
    TicksHolding(1, {});
    EXPECT_EQ(TheGame.State(), c.State) << c.Door << "/" << c.SavedLevel;
    EXPECT_EQ(Level.CurrentLevel, c.Level) << c.Door << "/" << c.SavedLevel;
    if (c.State == gsIntro) {
      EXPECT_EQ(Intro.State, insPrepare);
    }
  }
}

TEST(LevelUpdate, MenuDoorsOpenToTheHeroInTheirCellOnTheGroundOrInTheAir) {
  for (TVStatus status : {msLanded, msJumping, msFalling}) {
    Boot({LevelEntry(1, {"@.", "##"})});
    ASSERT_GT(RunMenuCutScene(), 0);
    Player.Position = Feet(3, 1);
    Player.VStatus = status;
    TheGame.Update();
    EXPECT_EQ(TheGame.State(), gsGame) << int(status);
    EXPECT_EQ(Level.CurrentLevel, 1) << int(status);
  }
}

TEST(LevelUpdate, QOnThePauseScreenFadesBackToTheMenuKeepingTheLevelToContinue) {
  EnterLevel1(cFloor);
  OGL->Active = true;
  Player.Hearts = 2;
  // Q means nothing while playing.
  TicksHolding(1, {vkQ});
  ASSERT_EQ(Level.State, lsPlay);
  TicksHolding(70, {});
  TicksHolding(1, {vkEscape});
  ASSERT_EQ(Level.State, lsPause);
  TicksHolding(1, {vkQ});
  ASSERT_EQ(Level.State, lsFadeOut);
  // The exit timer's four frames of two ticks: still fading after five ticks, in the menu after six.
  const TPoint standing = Player.Position;
  TicksHolding(5, {});
  ASSERT_EQ(Level.State, lsFadeOut);
  EXPECT_EQ(Player.Position, standing);
  TicksHolding(1, {});
  EXPECT_TRUE(OGL->Active);
  EXPECT_EQ(TheGame.State(), gsMenu);
  EXPECT_EQ(Level.CurrentLevel, 0);
  EXPECT_EQ(Player.Hearts, 0);
  EXPECT_EQ(TheGame.LastLevel(), 1);
  ASSERT_GT(RunMenuCutScene(), 0);
  EXPECT_TRUE(Flag(varAllowToContinue));

  // In the menu, Q on the pause screen stays in the menu.
  TicksHolding(70, {});
  TicksHolding(1, {vkEscape});
  ASSERT_EQ(Level.State, lsPause);
  TicksHolding(80, {vkQ});
  EXPECT_EQ(Level.State, lsPause);
  EXPECT_EQ(TheGame.State(), gsMenu);
}

TEST(LevelUpdate, ADyingHeroFreezesEnemiesAndShots) {
  EnterLevel1({"g.....", ".@..x.", "######"}, {"Decor1=Spin.dec@(0,0)"},
              {Lines("Spin.dec", {"Count=3", "SpeedForward=0", "Looped=1", "AutoActive=1"}),
               Lines("BunchDeath.seq", {"Count=1", "SpeedForward=1000"})});
  Shots.Add(stBuckshot, 100, 20, 90, 500, 4, 1, colorWhite);
  Player.SetState(psDiyng);
  Player.seqDeath.Reset(1);
  const TPoint ghost = Enemies.Items[0].Position;
  const TShotItem shot = Shots.Items[0];
  TicksHolding(5, {});
  ASSERT_EQ(Player.State(), psDiyng);
  EXPECT_EQ(Enemies.Items[0].Position, ghost);
  ASSERT_EQ(Shots.Count(), 1);
  EXPECT_EQ(Shots.Items[0].X(), shot.X());
  EXPECT_EQ(Shots.Items[0].Y(), shot.Y());
  EXPECT_EQ(Shots.Items[0].TTL, shot.TTL);

  Player.SetState(psReady);
  TicksHolding(1, {});
  EXPECT_TRUE(Shots.Count() == 0 || Shots.Items[0].TTL != shot.TTL || Shots.Items[0].Y() != shot.Y());
}
