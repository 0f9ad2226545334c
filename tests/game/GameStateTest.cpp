#include <gtest/gtest.h>

#include "LevelWorld.h"
#include "engine/Input.h"
#include "engine/Settings.h"
#include "game/UMain.h"
#include "render/uOGL.h"

using namespace level_world;

namespace {



// Skips the intro with Esc twice and waits for the menu; false if it never comes.
bool SkipIntro() {
  TapEscape();
  for (int t = 0; t < 2000 && Intro.State != insAbout; ++t) TicksHolding(1, {});
  TapEscape();
  for (int t = 0; t < 200 && TheGame.State() == gsIntro; ++t) TicksHolding(1, {});
  return TheGame.State() == gsMenu;
}

}  // namespace

TEST(GameState, FreshSettingsPlayTheIntroOnceThenTheMenu) {
  StartLevelOnly({});
  TheGame.Create();  // nothing stored yet
  EXPECT_EQ(TheGame.State(), gsIntro);
  EXPECT_EQ(Intro.State, insPrepare);
  EXPECT_TRUE(TheGame.ShowIntro);
  EXPECT_EQ(TheGame.LastLevel(), 0);

  ASSERT_TRUE(SkipIntro());
  EXPECT_FALSE(TheGame.ShowIntro);
  // The flag must be cleared in the store as well as in the game object. The default of true makes
  // a missing key fail the check.
  EXPECT_FALSE(Settings->GetValue("Game", "ShowIntro", true));
  EXPECT_EQ(Level.CurrentLevel, 0);
  EXPECT_EQ(Level.State, lsPrepare);

  // Closing writes the store; the next start reads it back and goes straight to the menu.
  ASSERT_TRUE(Settings->Save());
  // The folder is copied first because the object that supplies it is deleted next. The new
  // TSettings can know the flag only from the saved file.
  const std::string folder = Settings->PgmPath();
  delete Settings;
  Settings = new TSettings(folder);
  TheGame.Create();
  EXPECT_EQ(TheGame.State(), gsMenu);
  EXPECT_EQ(Level.CurrentLevel, 0);
}

TEST(GameState, TheLastLevelsExitLeadsToTheMenu) {
  Boot({LevelEntry(1, {"......", ".@..x.", "######"})});
  ASSERT_EQ(TheGame.State(), gsMenu);
  for (int t = 0; t < 100 && Level.State != lsPlay; ++t) TicksHolding(1, {});
  Player.Position = Feet(3, 1);  // the new-game door
  TicksHolding(1, {});
  ASSERT_EQ(TheGame.State(), gsGame);
  ASSERT_EQ(Level.CurrentLevel, 1);
  TicksHolding(1, {});
  ASSERT_EQ(Level.State, lsPlay);

  // A value to be cleared: returning to the menu must bring the hearts back to 0.
  Player.Hearts = 2;
  Player.Position = Feet(4, 1);
  TicksHolding(1, {});
  EXPECT_EQ(TheGame.State(), gsMenu);
  EXPECT_EQ(Level.CurrentLevel, 0);
  EXPECT_EQ(TheGame.LastLevel(), 1);
  // Reaching level 1 is remembered even though the game is back on level 0. The default of 0
  // differs from the expected 1, so a missing key cannot pass.
  EXPECT_EQ(Settings->GetValue("Game", "LastLevel", int32_t{0}), 1);
  EXPECT_EQ(Player.Hearts, 0);
}

TEST(GameState, GameTicksCountInEveryState) {
  Boot({LevelEntry(1, {"@.", "##"})}, true);
  ASSERT_EQ(TheGame.State(), gsIntro);
  EXPECT_EQ(TheGame.GameTicks, 0u);
  const TGameState states[] = {gsIntro, gsMenu, gsGame, gsPause, gsAbout};
  uint64_t expected = 0;
  for (TGameState s : states) {
    // The menu state before this one loaded level 0, so a playable level has to be loaded again
    // before the game state is entered.
    if (s == gsGame) {
      ASSERT_TRUE(Level.Load(1));
    }
    TheGame.SetGameState(s);
    TicksHolding(3, {});
    expected += 3;
    EXPECT_EQ(TheGame.GameTicks, expected) << int(s);
  }
}

TEST(GameState, EnteringTheMenuAlwaysReloadsIt) {
  Boot();
  for (int t = 0; t < 100 && Level.State != lsPlay; ++t) TicksHolding(1, {});
  ASSERT_EQ(Level.State, lsPlay);
  // Changes the loaded menu so that a reload can be told apart from a menu left as it was. The
  // game is already in gsMenu, so setting the same state again must still do the full load.
  Level.Items[0][0].Trigger = "changed";
  Decors.Init();
  TheGame.SetGameState(gsMenu);
  EXPECT_EQ(TheGame.State(), gsMenu);
  EXPECT_EQ(Level.State, lsPrepare);
  EXPECT_EQ(Level.Items[0][0].Trigger, "");
  EXPECT_GE(Decors.IdByName("Exit_Eyes.dec"), 0);
}

TEST(GameState, IntroFromTheMenuDoorReturnsToAFreshMenu) {
  Boot();
  for (int t = 0; t < 100 && Level.State != lsPlay; ++t) TicksHolding(1, {});
  Player.Position = Feet(5, 1);  // the intro door
  TicksHolding(1, {});
  ASSERT_EQ(TheGame.State(), gsIntro);
  EXPECT_EQ(Level.CurrentLevel, 0);  // still loaded underneath
  // Boot starts with the intro switched off, so the flag is raised here to give the end of the
  // intro something to clear.
  TheGame.ShowIntro = true;
  ASSERT_TRUE(SkipIntro());
  EXPECT_EQ(Level.State, lsPrepare);
  EXPECT_FALSE(TheGame.ShowIntro);
  EXPECT_FALSE(Settings->GetValue("Game", "ShowIntro", true));
}

TEST(GameState, ProgressIsOnDiskAsItIsMadeByThePlayersOwnRunsAlone) {
  Boot({LevelEntry(1, {"......", ".@..x.", "######"}), LevelEntry(2, {"......", ".@..x.", "######"})}, true);
  const auto onDisk = [] {
    const TSettings disk(Settings->PgmPath());
    return std::to_string(disk.GetValue("Game", "ShowIntro", true)) + " " +
           std::to_string(disk.GetValue("Game", "LastLevel", int32_t{0}));
  };
  ASSERT_EQ(onDisk(), "1 0");
  // Nothing but the game's own steps: no Save by the test, as a killed process makes none.
  ASSERT_TRUE(SkipIntro());
  EXPECT_EQ(onDisk(), "0 0");
  ASSERT_TRUE(Level.Load(2));
  EXPECT_EQ(onDisk(), "0 2");
  // A run whose records are not the player's (a demo's playback, a runner without a folder of
  // its own) keeps the level in memory only.
  KeepTimes = false;
  ASSERT_TRUE(Level.Load(1));
  KeepTimes = true;
  EXPECT_EQ(TheGame.LastLevel(), 1);
  EXPECT_EQ(onDisk(), "0 2");
}
