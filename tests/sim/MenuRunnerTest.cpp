// The real pack's menu and the way back to it, played through the runner.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "sim/Json.h"
#include "sim/SimRun.h"
#include "support/TestSupport.h"

namespace {

// A settings folder whose game starts in the menu, as after the first run.
std::string MenuAppData() {
  const std::string appData = testing_support::MakeTempDir();
  std::filesystem::create_directories(appData + "/Grimhollow");
  testing_support::WriteTextFile(appData + "/Grimhollow/Settings.ini", "[Game]\r\nShowIntro=0\r\n");
  return appData;
}

std::vector<Json> Play(const std::vector<std::string>& Extra, const std::string& Script) {
  const std::string path = testing_support::MakeTempDir() + "/script.txt";
  testing_support::WriteTextFile(path, Script);
  std::vector<std::string> args = {"--pack", RealPackPath(), "--seed", "1", "--input", path, "--dump", "every"};
  args.insert(args.end(), Extra.begin(), Extra.end());
  SimResult r = RunSim(args);
  EXPECT_EQ(r.ExitCode, 0) << r.Err;
  return ParseJsonLines(r.Out);
}

TEST(MenuRunner, WalkingLeftFromTheSpawnStopsAtTheWall) {
  // The door cutscene, then a long walk left.
  std::vector<Json> ticks = Play({"--appdata", MenuAppData()}, "250 - mouse 0 240\n400 left\n");
  ASSERT_EQ(ticks.size(), 651u);
  int64_t leftmost = 1 << 30;
  for (const Json& t : ticks) {
    ASSERT_EQ(t["game"]["state"].Str(), "gsMenu") << "tick " << t["tick"].Int();
    if (t["level"]["state"].Str() == "lsPlay") leftmost = std::min(leftmost, t["player"]["pos"][0].Int());
  }
  const Json& last = ticks.back();
  EXPECT_EQ(last["level"]["state"].Str(), "lsPlay");
  // Half the hero's width from the rock of the first column, and standing on the floor.
  EXPECT_EQ(leftmost, last["player"]["pos"][0].Int());
  EXPECT_GE(leftmost, 32 + 10);
  EXPECT_LT(leftmost, 64);
  EXPECT_EQ(last["player"]["pos"][1].Int(), 319);
}

TEST(MenuRunner, ThePlankUnderTheFloorsGapLetsTheHeroWalkOff) {
  // Down through the floor's gap onto the plank below, then right: off it to the lower floor.
  std::vector<Json> ticks = Play({"--appdata", MenuAppData()}, "250 - mouse 639 240\n19 right\n2 down\n40 -\n40 right\n");
  ASSERT_EQ(ticks.size(), 352u);
  EXPECT_EQ(ticks[311]["player"]["pos"][1].Int(), 383) << "on the plank";
  const Json& last = ticks.back()["player"];
  EXPECT_EQ(last["pos"][1].Int(), 447) << "on the lower floor";
  EXPECT_GT(last["pos"][0].Int(), 352);
  EXPECT_EQ(ticks.back()["game"]["state"].Str(), "gsMenu");
}

TEST(MenuRunner, QOnThePauseScreenFadesToTheMenuWithTheLevelKeptForContinue) {
  const std::string appData = MenuAppData();
  std::vector<Json> ticks =
      Play({"--appdata", appData, "--level", "2"}, "20 -\n1 pause\n10 -\n1 menu\n400 -\n");
  std::vector<std::string> seen;
  for (const Json& t : ticks) {
    const std::string now = t["game"]["state"].Str() + "/" + std::to_string(t["level"]["number"].Int()) + "/" +
                            t["level"]["state"].Str();
    if (seen.empty() || seen.back() != now) seen.push_back(now);
  }
  const std::vector<std::string> expected = {"gsGame/2/lsPrepare", "gsGame/2/lsPlay",    "gsGame/2/lsPause",
                                             "gsGame/2/lsFadeOut", "gsMenu/0/lsPrepare", "gsMenu/0/lsCutScene",
                                             "gsMenu/0/lsPlay"};
  EXPECT_EQ(seen, expected);
  const Json& last = ticks.back();
  EXPECT_EQ(last["game"]["lastLevel"].Int(), 2);
  EXPECT_EQ(last["player"]["hearts"].Int(), 0);
  EXPECT_TRUE(last["flags"]["varAllowToContinue"].Bool());
  const std::string ini = testing_support::ReadTextFile(appData + "/Grimhollow/Settings.ini");
  EXPECT_NE(ini.find("LastLevel=2"), std::string::npos) << ini;
}

TEST(MenuRunner, AJumpFromTheFloorBelowADoorBumpsIntoRockInsteadOfOpeningIt) {
  // A door opens to the hero wherever he is in its cell, so none may be reached from below.
  struct Case {
    const char* Door;
    int WalkTicks;  // from the spawn point, two pixels a tick, to below the middle of the door
  };
  for (const Case& c : {Case{"Intro", 16}, Case{"Continue", 112}}) {
    const std::string appData = MenuAppData();
    testing_support::WriteTextFile(appData + "/Grimhollow/Settings.ini", "[Game]\r\nShowIntro=0\r\nLastLevel=2\r\n");
    std::vector<Json> ticks =
        Play({"--appdata", appData}, "250 - mouse 320 0\n" + std::to_string(c.WalkTicks) + " right\n1 jump\n60 -\n");
    ASSERT_FALSE(ticks.empty()) << c.Door;
    int64_t highest = 1 << 30;
    for (const Json& t : ticks) {
      ASSERT_EQ(t["game"]["state"].Str(), "gsMenu") << c.Door << " door, tick " << t["tick"].Int();
      highest = std::min(highest, t["player"]["pos"][1].Int());
    }
    EXPECT_TRUE(ticks.back()["flags"]["varAllowToContinue"].Bool());
    EXPECT_LT(highest, 319) << c.Door << ": the hero never left the floor";
    EXPECT_EQ(ticks.back()["player"]["pos"][1].Int(), 319) << c.Door << ": back on the floor";
  }
}

}  // namespace
