// Levels from the mod folder in the game: a mod level replaces the pack's, and levels past
// the last shipped one are played after it before the game returns to the menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "LevelWorld.h"
#include "engine/LevelFile.h"
#include "engine/Utils.h"
#include "game/Hud.h"
#include "game/UMain.h"
#include "support/TestSupport.h"

using namespace level_world;

namespace {

void WriteLevel(const std::string& AFolder, const TPackEntry& AEntry) {
  testing_support::WriteTextFile(AFolder + "/" + AEntry.Name, std::string(AEntry.Bytes.begin(), AEntry.Bytes.end()));
}

// Walks the hero into the exit of the running level (cell Exit) and lets the next one load.
void ThroughTheExit(TPoint AExit) {
  for (int t = 0; t < 100 && Level.State != lsPlay; ++t) TicksHolding(1, {});
  ASSERT_EQ(Level.State, lsPlay);
  Player.Position = AExit;
  TicksHolding(1, {});
}

}  // namespace

TEST(ModLevels, TheChainRunsThroughTheModsLevelsAndBackToTheMenu) {
  Boot({LevelEntry(1, {"......", ".@..x.", "######"})});
  const std::string mod = testing_support::MakeTempDir();
  // Level 1 replaced by a wider one, level 2 added after the pack's last.
  WriteLevel(mod, LevelEntry(1, {"........", ".@....x.", "########"}));
  WriteLevel(mod, LevelEntry(2, {".......", "..@..x.", "#######"}));
  Storage->UseModFolder(mod, true);
  EXPECT_EQ(LevelCount(*Storage), 2);

  TheGame.SetGameState(gsGame);
  ASSERT_TRUE(Level.Load(1));
  EXPECT_EQ(Level.Width, 8);
  // The HUD counts the mod's levels too, and counts again once the editor saved another one.
  EXPECT_EQ(HudLevelText(), "1/2");
  WriteLevel(mod, LevelEntry(3, {"@x"}));
  EXPECT_EQ(HudLevelText(), "1/2");
  Storage->ModFolder()->Scan();
  EXPECT_EQ(HudLevelText(), "1/3");
  std::filesystem::remove(mod + "/Level3");
  Storage->ModFolder()->Scan();
  ThroughTheExit(Feet(6, 1));
  ASSERT_EQ(TheGame.State(), gsGame);
  ASSERT_EQ(Level.CurrentLevel, 2);
  EXPECT_EQ(Level.Width, 7);
  EXPECT_EQ(TheGame.LastLevel(), 2);

  ThroughTheExit(Feet(5, 1));
  EXPECT_EQ(TheGame.State(), gsMenu);
  EXPECT_EQ(Level.CurrentLevel, 0);
  EXPECT_EQ(TheGame.LastLevel(), 2);
  testing_support::StopServices();
}
