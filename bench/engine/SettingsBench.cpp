// Reading Settings.ini at start-up and looking values up in it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/Settings.h"
#include "support/TestSupport.h"

namespace {

// A per-user folder (APPDATA) whose Settings.ini holds Sections sections of ten keys each
// after the game's own two; removed when the benchmark run ends.
struct SettingsWith {
  explicit SettingsWith(int64_t Sections);
  ~SettingsWith() { std::filesystem::remove_all(AppData); }
  std::string AppData = testing_support::MakeTempDir();
};

SettingsWith::SettingsWith(int64_t Sections) {
  setenv("APPDATA", AppData.c_str(), 1);
  std::string text = "[Window]\r\nLeft=100\r\nTop=150\r\nWidth=1280\r\nHeight=960\r\n[Game]\r\nShowIntro=0\r\nLastLevel=3\r\n";
  for (int64_t s = 0; s < Sections; ++s) {
    text += "[Section" + std::to_string(s) + "]\r\n; a comment line\r\n";
    for (int k = 0; k < 10; ++k) text += "Key" + std::to_string(k) + " = value " + std::to_string(s * 10 + k) + "\r\n";
  }
  std::filesystem::create_directories(AppData + "/Grimhollow");
  testing_support::WriteTextFile(AppData + "/Grimhollow/Settings.ini", text);
}

// TSettings takes the program's folder but reads only the per-user one.
const std::string ProgramFolder = "./";

void SettingsLoad(benchmark::State& State) {
  const SettingsWith folder(State.range(0));
  for (auto _ : State) {
    TSettings settings(ProgramFolder);
    benchmark::DoNotOptimize(settings.GetValue("Game", "LastLevel", 0));
  }
  State.SetComplexityN(State.range(0));
}
BENCHMARK(SettingsLoad)->RangeMultiplier(8)->Range(1, 512)->Complexity()->Unit(benchmark::kMicrosecond);

// A key of the last section: lookups walk the sections in file order.
void SettingsGetValue(benchmark::State& State) {
  const SettingsWith folder(State.range(0));
  TSettings settings(ProgramFolder);
  const std::string section = "Section" + std::to_string(State.range(0) - 1);
  for (auto _ : State) benchmark::DoNotOptimize(settings.GetValue(section, "Key9", std::string()));
  State.SetComplexityN(State.range(0));
}
BENCHMARK(SettingsGetValue)->RangeMultiplier(8)->Range(1, 512)->Complexity();

}  // namespace
