// A long soak: every level played by the runner with random input generated from a fixed
// seed. The runner must end cleanly (in a sanitizer build LeakSanitizer reports anything
// left allocated at exit), and a run ten times as long must not need more memory at its
// peak than the short one. GRIMHOLLOW_SOAK_TICKS sets the ticks over all levels together.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Random.h"
#include "sim/Json.h"
#include "sim/SimRun.h"
#include "support/TestSupport.h"

extern char** environ;

#if defined(__SANITIZE_ADDRESS__)
#define SOAK_UNDER_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SOAK_UNDER_ADDRESS_SANITIZER 1
#endif
#endif

namespace {

constexpr int64_t kDefaultTotalTicks = 1000000;
// What a level may need more at its peak in a run ten times as long.
constexpr int64_t kGrowthLimitKb = 2048;

std::vector<int> LevelNumbers() {
  std::vector<int> numbers;
  while (std::filesystem::exists(std::string(GRIMHOLLOW_SOURCE_DIR) + "/assets/levels/Level" +
                                 std::to_string(numbers.size())))
    numbers.push_back(static_cast<int>(numbers.size()));
  return numbers;
}

int64_t TicksPerLevel() {
  int64_t total = kDefaultTotalTicks;
  if (const char* text = std::getenv("GRIMHOLLOW_SOAK_TICKS"); text && *text) total = std::atoll(text);
  const int64_t levels = static_cast<int64_t>(LevelNumbers().size());
  return levels > 0 ? (total + levels - 1) / levels : 0;
}

// Runs of 5 to 240 ticks of walking, jumping, dropping, firing and reloading with the mouse
// anywhere on the screen, now and then the wheel, and now and then a pause in which the help
// is scrolled before the game goes on.
std::string RandomScript(uint32_t Seed, int64_t Ticks) {
  static const char* const kControls[] = {"-",          "left",      "right",      "jump",       "left,jump",
                                          "right,jump", "fire",      "left,fire",  "right,fire", "down",
                                          "right,down", "reload",    "jump,fire",  "left,reload"};
  static const char* const kScrolls[] = {"-", "jump", "down"};
  TRandom random;
  random.Seed(Seed);
  std::string script;
  int64_t made = 0;
  auto add = [&](int64_t Count, const std::string& Controls, const std::string& Extra) {
    Count = std::min<int64_t>(Count, Ticks - made);
    if (Count <= 0) return;
    made += Count;
    script += std::to_string(Count) + " " + Controls + Extra + "\n";
  };
  while (made < Ticks) {
    const int pick = random.Random(100);
    if (pick < 2) {
      // The pause key answers once per 60 ticks: press, scroll a while, press again.
      add(random.RandomBetween(1, 6), "pause", "");
      for (int64_t scrolled = 0; scrolled < 61;) {
        const int64_t count = random.RandomBetween(5, 41);
        scrolled += count;
        add(count, kScrolls[random.Random(3)], " wheel " + std::to_string(random.RandomBetween(-240, 241)));
      }
      add(random.RandomBetween(1, 6), "pause", "");
      continue;
    }
    std::string extra = " mouse " + std::to_string(random.Random(640)) + " " + std::to_string(random.Random(480));
    if (pick >= 95) extra += " wheel " + std::to_string(random.RandomBetween(-360, 361));
    add(random.RandomBetween(5, 241), kControls[random.Random(static_cast<int32_t>(std::size(kControls)))], extra);
  }
  return script;
}

struct SoakRun {
  int ExitCode = -1;
  int64_t Ticks = 0;      // ticks the runner played
  int64_t PeakKb = 0;     // the runner's peak resident memory
  std::string Err;
};

// The runner on one level with a script; answers how far it got and its peak memory.
SoakRun RunLevel(int Level, const std::string& ScriptPath, const std::string& Folder) {
  const std::string outPath = Folder + "/out.jsonl", errPath = Folder + "/err.txt";
  const std::vector<std::string> args = {GRIMHOLLOW_SIM_PATH, "--pack", RealPackPath(), "--appdata", Folder + "/appdata",
                                         "--seed", "16", "--level", std::to_string(Level), "--input", ScriptPath,
                                         "--dump", "last"};
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&files, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  SoakRun run;
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  if (spawned != 0) {
    run.Err = "cannot start the runner";
    return run;
  }
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return run;
  run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.PeakKb = usage.ru_maxrss;
  run.Err = testing_support::ReadTextFile(errPath);
  const std::vector<Json> lines = ParseJsonLines(testing_support::ReadTextFile(outPath));
  if (!lines.empty()) run.Ticks = lines.back()["tick"].Int();
  return run;
}

// Plays Ticks ticks of the level's random script. A run that quits early (the menu's exit
// door) is started again with the rest of the script. Answers the highest peak.
int64_t PlayLevel(int Level, int64_t Ticks, const std::string& Folder) {
  int64_t played = 0, peak = 0;
  for (uint32_t part = 0; played < Ticks; ++part) {
    const std::string scriptPath = Folder + "/script.txt";
    testing_support::WriteTextFile(scriptPath, RandomScript(16000u + 100u * Level + part, Ticks - played));
    const SoakRun run = RunLevel(Level, scriptPath, Folder);
    EXPECT_EQ(run.ExitCode, 0) << "level " << Level << " after " << played << " ticks:\n" << run.Err;
    EXPECT_EQ(run.Err.find("Sanitizer"), std::string::npos) << run.Err;
    if (run.ExitCode != 0 || run.Ticks <= 0) break;
    played += run.Ticks;
    peak = std::max(peak, run.PeakKb);
  }
  EXPECT_GE(played, Ticks) << "level " << Level;
  return peak;
}

class Soak : public ::testing::TestWithParam<int> {};

TEST_P(Soak, RandomInputRunsCleanWithFlatMemory) {
  const int level = GetParam();
  const int64_t ticks = TicksPerLevel();
  const std::string folder = testing_support::MakeTempDir();
  const int64_t shortPeak = PlayLevel(level, ticks / 10, folder);
  const int64_t longPeak = PlayLevel(level, ticks, folder);
  std::filesystem::remove_all(folder);
  std::printf("level %d: peak %lld KB after %lld ticks, %lld KB after %lld\n", level,
              static_cast<long long>(shortPeak), static_cast<long long>(ticks / 10), static_cast<long long>(longPeak),
              static_cast<long long>(ticks));
#ifndef SOAK_UNDER_ADDRESS_SANITIZER
  // AddressSanitizer holds freed blocks back in quarantine, so its peaks say nothing here.
  EXPECT_LT(longPeak - shortPeak, kGrowthLimitKb) << "level " << level;
#endif
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, Soak, ::testing::ValuesIn(LevelNumbers()),
                         [](const ::testing::TestParamInfo<int>& Info) { return "Level" + std::to_string(Info.param); });

}  // namespace
