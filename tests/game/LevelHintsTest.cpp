// The lines a level start shows once: the goal at the first start of level 1, the wish for
// every enemy's death the first time each such level is entered, and a level's own line each
// time it is entered (not after a death). What was told is kept in the settings.
#include <gtest/gtest.h>

#include <string>

#include "LevelWorld.h"
#include "engine/Language.h"
#include "engine/Notice.h"
#include "engine/Settings.h"
#include "engine/Text.h"
#include "game/UMain.h"

using namespace level_world;

namespace {

const std::string kGoal = "Take every heart: the exit opens";
const std::string kKillEmAll = "Here the exit also waits for every enemy to die";

// Level 1 and the kill-all levels 2 and 3 have lava beside the respawn point, to die in; level
// 4 has a line of its own (levels are code page 1251 in the pack).
std::vector<TPackEntry> HintLevels() {
  return {Lines("BunchDeath.seq", {"Count=2", "SpeedForward=2"}), LevelEntry(1, {"......", ".@~.x.", "######"}),
          LevelEntry(2, {"......", ".@~.x.", "######"}, {"KillEmAll=True"}),
          LevelEntry(3, {"......", ".@~.x.", "######"}, {"KillEmAll=1"}),
          LevelEntry(4, {"......", ".@~.x.", "######"},
                     {Utf8ToCp1251("Notice=Часть вторая: Склепы"), "Notice.en=Part two: The Vaults", "KillEmAll=True"}),
          LevelEntry(5, {"......", ".@~.x.", "######"}, {Utf8ToCp1251("Notice=Только по-русски")})};
}

// Enters level N as its exit or a door would, and returns the line the first playing tick shows.
std::string Enter(int32_t N) {
  ShowNotice("");
  TheGame.SetGameState(gsGame);
  Level.Load(N);
  TicksHolding(1, {});
  EXPECT_EQ(Level.State, lsPlay);
  return Cp1251ToUtf8(CurrentNotice().TicksLeft > 0 ? CurrentNotice().Text : std::string());
}

// Walks the hero into the lava and returns the line shown once the level has started again.
std::string DieAndRespawn() {
  Player.Position = Feet(2, 1);
  TicksHolding(1, {});
  EXPECT_EQ(Player.State(), psDiyng);
  ShowNotice("");
  for (int t = 0; t < 400 && Player.State() != psReady; ++t) TicksHolding(1, {});
  EXPECT_EQ(Player.State(), psReady);
  return Cp1251ToUtf8(CurrentNotice().TicksLeft > 0 ? CurrentNotice().Text : std::string());
}

// Writes the settings and reads them back, as closing the game and starting it again does.
void Restart() {
  ASSERT_TRUE(Settings->Save());
  const std::string folder = Settings->PgmPath();
  delete Settings;
  Settings = new TSettings(folder);
  TheGame.Create();
  SetLanguage(lnEnglish);
}

class LevelHints : public ::testing::Test {
 protected:
  void SetUp() override {
    Boot(HintLevels());
    SetLanguage(lnEnglish);
  }
};

TEST_F(LevelHints, TheGoalIsToldAtTheFirstStartOfLevelOneAndNeverAgainOnceItsFlagIsSaved) {
  EXPECT_EQ(Enter(1), kGoal);
  EXPECT_TRUE(Settings->GetValue("Game", "GoalHintSeen", false));
  EXPECT_EQ(DieAndRespawn(), "");
  EXPECT_EQ(Enter(1), "");
  Restart();
  EXPECT_EQ(Enter(1), "");
}

TEST_F(LevelHints, EachKillAllLevelTellsItsWishOnceEvenFromASettingsFileWithoutTheFlags) {
  // A settings file written before the hints existed: progress, no hint keys.
  Settings->SetValue("Game", "LastLevel", 3);
  Restart();
  ASSERT_FALSE(Settings->HasValue("Game", "KillEmAllHintSeen"));
  EXPECT_EQ(Enter(2), kKillEmAll);
  EXPECT_EQ(DieAndRespawn(), "");
  EXPECT_EQ(Enter(2), "");
  EXPECT_EQ(Enter(3), kKillEmAll) << "every such level is told on its own";
  EXPECT_EQ(Settings->GetValue("Game", "KillEmAllHintSeen", ""), "2,3");
  Restart();
  EXPECT_EQ(Enter(3), "");
  EXPECT_EQ(Enter(1), kGoal) << "the goal has a flag of its own";
}

TEST_F(LevelHints, ALevelsOwnLineShowsWhenItIsEnteredInTheGamesLanguage) {
  // Its own line comes first; the wish for the enemies' death waits for the restart after a death.
  EXPECT_EQ(Enter(4), "Part two: The Vaults");
  EXPECT_EQ(DieAndRespawn(), kKillEmAll);
  EXPECT_EQ(DieAndRespawn(), "");
  SetLanguage(lnRussian);
  EXPECT_EQ(Enter(4), "Часть вторая: Склепы");
  // Without its English text the line shows in Russian, and stderr says so.
  SetLanguage(lnEnglish);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(Enter(5), "Только по-русски");
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("Notice.en"), std::string::npos);
}

TEST_F(LevelHints, APlayTestTellsNothingAndNotesNothing) {
  TheGame.RecordProgress = false;
  EXPECT_EQ(Enter(1), "");
  EXPECT_FALSE(Settings->HasValue("Game", "GoalHintSeen"));
  TheGame.RecordProgress = true;
}

}  // namespace
