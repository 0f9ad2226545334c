// grimhollow-sim --mod on the real pack: a level the mod adds past the last shipped one is
// played to its exit, and the game then returns to the menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/LevelFile.h"
#include "engine/Storage.h"
#include "sim/Json.h"
#include "sim/SimRun.h"
#include "support/TestSupport.h"

namespace {

// Spawn and exit on one floor, five cells apart.
const char* const kModLevel =
    "..........\r\n"
    "..........\r\n"
    ".@....x...\r\n"
    "##########\r\n"
    "Width=10\r\n"
    "Height=4\r\n";

// One past the real pack's last level.
int FirstMissingLevel() {
  TStorage pack(RealPackPath());
  return pack.LoadResource() ? LevelCount(pack) + 1 : -1;
}

TEST(ModRunner, PlaysALevelTheModAddsAfterTheLastShippedOne) {
  const int added = FirstMissingLevel();
  ASSERT_GT(added, 1);
  const std::string script = testing_support::MakeTempDir() + "/walk.txt";
  testing_support::WriteTextFile(script, "400 right mouse 600 240\n");
  const std::string named = testing_support::MakeTempDir();
  const std::string appData = testing_support::MakeTempDir();
  // The folder --mod names, and without it mods/ in the --appdata settings folder, as the game does.
  for (const auto& [folder, options] :
       {std::pair{named, std::vector<std::string>{"--mod", named}},
        std::pair{appData + "/Grimhollow/mods", std::vector<std::string>{"--appdata", appData}}}) {
    SCOPED_TRACE(options[0]);
    std::filesystem::create_directories(folder);
    testing_support::WriteTextFile(folder + "/Level" + std::to_string(added), kModLevel);
    std::vector<std::string> args{"--pack", RealPackPath(), "--level", std::to_string(added), "--input", script,
                                  "--dump", "every"};
    args.insert(args.end(), options.begin(), options.end());
    SimResult r = RunSim(args);
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_EQ(r.Err, "");
    std::vector<Json> lines = ParseJsonLines(r.Out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front()["level"]["number"].Int(), added);
    EXPECT_EQ(lines.front()["level"]["width"].Int(), 10);
    // Through the exit the chain looks for the next number, finds none and returns to the menu.
    EXPECT_EQ(lines.back()["game"]["state"].Str(), "gsMenu");
    EXPECT_EQ(lines.back()["level"]["number"].Int(), 0);
    EXPECT_EQ(lines.back()["game"]["lastLevel"].Int(), added);
  }

  // Without the mod the same level number is not there.
  SimResult plain = RunSim({"--pack", RealPackPath(), "--level", std::to_string(added), "--dump", "last"});
  ASSERT_EQ(plain.ExitCode, 0);
  EXPECT_EQ(ParseJsonLines(plain.Out).back()["level"]["number"].Int(), 0);
}

TEST(ModRunner, AModLevelInTheMiddleOfTheChainLeadsOnToThePacksNextLevel) {
  // Level 12 of the second part replaced: its exit leads on to the pack's own level 13.
  const std::string mod = testing_support::MakeTempDir();
  testing_support::WriteTextFile(mod + "/Level12", kModLevel);
  const std::string script = mod + "/walk.txt";
  testing_support::WriteTextFile(script, "400 right mouse 600 240\n");
  SimResult r = RunSim({"--pack", RealPackPath(), "--mod", mod, "--appdata", testing_support::MakeTempDir(), "--level",
                        "12", "--input", script, "--dump", "every"});
  ASSERT_EQ(r.ExitCode, 0) << r.Err;
  std::vector<Json> lines = ParseJsonLines(r.Out);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front()["level"]["width"].Int(), 10);
  EXPECT_EQ(lines.back()["game"]["state"].Str(), "gsGame");
  EXPECT_EQ(lines.back()["level"]["number"].Int(), 13);
  EXPECT_GT(lines.back()["level"]["width"].Int(), 10) << "the pack's level 13, not the mod's";
}

TEST(ModRunner, RefusesAModThatIsNoFolder) {
  const std::string file = testing_support::MakeTempDir() + "/mod.txt";
  testing_support::WriteTextFile(file, "not a folder");
  SimResult r = RunSim({"--pack", RealPackPath(), "--mod", file, "--dump", "none"});
  EXPECT_EQ(r.ExitCode, 2);
  EXPECT_NE(r.Err.find("is not a folder"), std::string::npos) << r.Err;
}

}  // namespace
