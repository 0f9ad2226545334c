/*
 * Checks the three HUD texts, hearts, enemies and level number, by booting small made-up levels,
 * loading one and reading the text straight away, without a game tick in between.
 */
#include <gtest/gtest.h>

#include "LevelWorld.h"
#include "game/Hud.h"
#include "game/UMain.h"
#include "support/TestSupport.h"

using namespace level_world;

TEST(Hud, CountersFollowTheLevelAndCopeWithNothingToCount) {
  const struct {
    const char* What;
    std::vector<std::string> Rows;
    const char* KillEmAll;
    int32_t Taken;
    const char* Hearts;
    const char* Enemies;
  } cases[] = {
      {"hearts, enemies that need not die", {"@**g*.", "######"}, "0", 2, "2/3", ""},
      {"every enemy must die", {"@*g.g.", "######"}, "1", 0, "0/1", "2"},
      {"no hearts, no enemies left", {"@.....", "######"}, "1", 0, "", "0"},
      {"nothing to count", {"@.....", "######"}, "0", 0, "", ""},
  };
  for (const auto& c : cases) {
    Boot({LevelEntry(1, c.Rows, {std::string("KillEmAll=") + c.KillEmAll})});
    TheGame.SetGameState(gsGame);
    ASSERT_TRUE(Level.Load(1)) << c.What;
    // Set after the load so that it is the count the text reads: 2 taken of the three * cells
    // gives "2/3".
    Player.Hearts = c.Taken;
    EXPECT_EQ(HudHeartsText(), c.Hearts) << c.What;
    EXPECT_EQ(HudEnemiesText(), c.Enemies) << c.What;
  }
  testing_support::StopServices();
}

// The level's number of those the game plays in a row; Level3 after a gap does not count.
TEST(Hud, LevelNumberOfTheLevelsThereAre) {
  Boot({LevelEntry(0, {"@.", "##"}), LevelEntry(1, {"@.", "##"}), LevelEntry(2, {"@.", "##"}),
        LevelEntry(4, {"@.", "##"})});
  EXPECT_EQ(HudLevelText(), "") << "the menu";
  TheGame.SetGameState(gsGame);
  ASSERT_TRUE(Level.Load(2));
  EXPECT_EQ(HudLevelText(), "2/2");
  // A level started past the row (--level 4) still reads sensibly.
  ASSERT_TRUE(Level.Load(4));
  // The unbroken row still ends at 2, so the total has to rise to the current level, or this would
  // read "4/2".
  EXPECT_EQ(HudLevelText(), "4/4");
  testing_support::StopServices();
}
