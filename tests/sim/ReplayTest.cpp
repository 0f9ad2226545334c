// Level replays: recorded input that finishes each level from its respawn point, and one
// that plays the whole game from a fresh start, run through the runner with a fixed seed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "sim/Json.h"
#include "sim/SimRun.h"
#include "support/TestSupport.h"

namespace {

bool LevelSourceExists(int Number) {
  return std::filesystem::exists(std::string(GRIMHOLLOW_SOURCE_DIR) + "/assets/levels/Level" + std::to_string(Number));
}

// The text after "Key": up to the next comma or brace, quotes removed.
std::string FieldAfter(const std::string& Line, const std::string& Key) {
  size_t at = Line.find(Key);
  if (at == std::string::npos) return "";
  at += Key.size();
  size_t end = Line.find_first_of(",}", at);
  std::string v = Line.substr(at, end - at);
  if (v.size() >= 2 && v.front() == '"') v = v.substr(1, v.size() - 2);
  return v;
}

// Replays are recorded input: after a change to a level or to the game's rules they are made
// again with tools/replaygen (the "replays" build target), which reports any route that broke.
const char* const kRegenerate = "if a level or the rules changed, regenerate: cmake --build <build> --target replays";

class LevelReplay : public ::testing::TestWithParam<int> {};

TEST_P(LevelReplay, FinishesTheLevelIntoTheNext) {
  const int number = GetParam();
  const std::string script = ReplayFolder() + "/Level" + std::to_string(number) + ".txt";
  ASSERT_TRUE(std::filesystem::exists(script)) << script;
  SimResult r = RunSim({"--pack", RealPackPath(), "--appdata", testing_support::MakeTempDir(), "--seed", "1",
                        "--level", std::to_string(number), "--input", script, "--dump", "last"});
  ASSERT_EQ(r.ExitCode, 0) << r.Err;
  std::vector<Json> lines = ParseJsonLines(r.Out);
  ASSERT_EQ(lines.size(), 1u);
  const Json& last = lines[0];
  if (LevelSourceExists(number + 1)) {
    EXPECT_EQ(last["game"]["state"].Str(), "gsGame") << kRegenerate;
    EXPECT_EQ(last["level"]["number"].Int(), number + 1) << kRegenerate;
    EXPECT_EQ(last["game"]["lastLevel"].Int(), number + 1);
  } else {
    // Past the last level the game returns to the menu.
    EXPECT_EQ(last["game"]["state"].Str(), "gsMenu") << kRegenerate;
    EXPECT_EQ(last["level"]["number"].Int(), 0) << kRegenerate;
    EXPECT_EQ(last["game"]["lastLevel"].Int(), number);
  }
  EXPECT_EQ(last["player"]["hearts"].Int(), 0);
}

// The README's level table row whose first cell is Name: its ticks, or -1 without such a row.
int64_t ReadmeTicks(const std::string& Name) {
  std::istringstream readme(testing_support::ReadTextFile(std::string(GRIMHOLLOW_SOURCE_DIR) + "/README.md"));
  for (std::string line; std::getline(readme, line);) {
    std::vector<std::string> cells;
    std::istringstream row(line);
    for (std::string cell; std::getline(row, cell, '|');) cells.push_back(cell);
    if (cells.size() == 5 && line.rfind("| " + Name + " |", 0) == 0) return std::stoll(cells[4]);
  }
  return -1;
}

// The ticks in the runner's "--times" line that starts with Prefix, or -1.
int64_t TimesLine(const std::string& Out, const std::string& Prefix) {
  std::istringstream in(Out);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(Prefix, 0) == 0) return std::stoll(line.substr(line.rfind('(') + 1));
  return -1;
}

// Each replay takes the time the README documents, on every run: the second run in the same
// settings folder plays beside the ghost of the first, which must not change a thing.
TEST_P(LevelReplay, TakesTheTimeTheReadmeDocumentsOnEveryRun) {
  const int number = GetParam();
  const std::string appData = testing_support::MakeTempDir();
  const std::string script = ReplayFolder() + "/Level" + std::to_string(number) + ".txt";
  const std::string prefix = "Level " + std::to_string(number) + ": ";
  const int64_t documented = ReadmeTicks(std::to_string(number));
  ASSERT_GT(documented, 0) << "README.md has no time for level " << number << "; " << kRegenerate;
  for (int run = 1; run <= 2; ++run) {
    SimResult r = RunSim({"--pack", RealPackPath(), "--appdata", appData, "--seed", "1", "--level",
                          std::to_string(number), "--input", script, "--times"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_EQ(TimesLine(r.Out, prefix), documented) << "run " << run << "\n" << r.Out << kRegenerate;
  }
  // The replay names its level itself: without --level it starts there just the same.
  SimResult own = RunSim({"--pack", RealPackPath(), "--input", script, "--times"});
  ASSERT_EQ(own.ExitCode, 0) << own.Err;
  EXPECT_EQ(TimesLine(own.Out, prefix), documented) << own.Out << own.Err;
  EXPECT_TRUE(std::filesystem::exists(appData + "/Grimhollow/Level" + std::to_string(number) + ".ghost"));
  EXPECT_NE(testing_support::ReadTextFile(appData + "/Grimhollow/Times.ini").find("Level" + std::to_string(number) + "=" + std::to_string(documented)),
            std::string::npos);
}

// Every shipped level, however many the pack has: a level added without its replay fails.
int ShippedLevels() {
  int n = 0;
  while (LevelSourceExists(n + 1)) ++n;
  return n;
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelReplay, ::testing::Range(1, ShippedLevels() + 1),
                         [](const ::testing::TestParamInfo<int>& Info) { return "Level" + std::to_string(Info.param); });

TEST(GameReplay, PlaysFromAFreshStartThroughEveryLevelBackToTheMenuAndQuits) {
  const std::string appData = testing_support::MakeTempDir();
  const std::string script = ReplayFolder() + "/Game.txt";
  ASSERT_TRUE(std::filesystem::exists(script)) << script;
  // Room for idle ticks after the script: a game that quits stops before them.
  int64_t scriptTicks = 0;
  {
    std::istringstream text(testing_support::ReadTextFile(script));
    for (std::string line; std::getline(text, line);)
      if (!line.empty() && line[0] != '#') scriptTicks += std::stoll(line);
  }
  SimResult r = RunSim({"--pack", RealPackPath(), "--appdata", appData, "--seed", "1", "--input", script,
                        "--dump", "every", "--times", "--ticks", std::to_string(scriptTicks + 100)});
  ASSERT_EQ(r.ExitCode, 0) << r.Err;

  // The order in which game states and levels showed up, one entry per change.
  std::vector<std::string> seen;
  std::string lastLine;
  std::istringstream in(r.Out);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] != '{') continue;  // the times, after the JSON
    std::string where = FieldAfter(line, "\"game\":{\"state\":") + " " + FieldAfter(line, "\"level\":{\"number\":");
    if (FieldAfter(line, "\"game\":{\"state\":") == "gsIntro") where = "gsIntro";
    if (seen.empty() || seen.back() != where) seen.push_back(where);
    lastLine = line;
  }
  std::vector<std::string> expected = {"gsIntro", "gsMenu 0"};
  int levels = 0;
  while (LevelSourceExists(levels + 1)) expected.push_back("gsGame " + std::to_string(++levels));
  expected.push_back("gsMenu 0");
  EXPECT_EQ(seen, expected) << kRegenerate;
  EXPECT_GE(levels, 16);

  // The run ended by the menu's exit, before the idle ticks, and the settings were kept.
  Json last = Json::Parse(lastLine);
  EXPECT_EQ(last["level"]["state"].Str(), "lsFadeOut");
  EXPECT_LE(last["tick"].Int(), scriptTicks);
  EXPECT_FALSE(last["game"]["showIntro"].Bool());
  EXPECT_EQ(last["game"]["lastLevel"].Int(), levels);
  std::string ini = testing_support::ReadTextFile(appData + "/Grimhollow/Settings.ini");
  EXPECT_NE(ini.find("LastLevel=" + std::to_string(levels)), std::string::npos) << ini;

  // The clock: the run's total went on from New Game through every level until the last exit,
  // whose tick ends it, and the whole game's time is the one the README documents.
  const int64_t documented = ReadmeTicks("All " + std::to_string(levels) + " levels");
  ASSERT_GT(documented, 0) << kRegenerate;
  EXPECT_EQ(TimesLine(r.Out, "All " + std::to_string(levels) + " levels: "), documented) << kRegenerate;
  std::istringstream dump(r.Out);
  int64_t lastRun = -1;
  for (std::string line; std::getline(dump, line);) {
    const size_t timer = line.find("\"timer\":");
    const std::string run = timer == std::string::npos ? "" : FieldAfter(line.substr(timer), "\"run\":");
    if (!run.empty() && run != "null") lastRun = std::stoll(run);
  }
  EXPECT_EQ(lastRun + 1, documented);
  EXPECT_NE(testing_support::ReadTextFile(appData + "/Grimhollow/Times.ini").find("Game=" + std::to_string(documented)),
            std::string::npos);
}

}  // namespace
