// Reading Settings.ini at start-up and looking values up in it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/Settings.h"
#include "support/TestSupport.h"

namespace {

// A per-user folder (APPDATA) whose Settings.ini holds Sections sections of Keys keys each
// after the game's own two; removed when the benchmark run ends.
struct SettingsWith {
  SettingsWith(int64_t Sections, int64_t Keys);
  ~SettingsWith() { std::filesystem::remove_all(AppData); }
  std::string AppData = testing_support::MakeTempDir();
};

SettingsWith::SettingsWith(int64_t Sections, int64_t Keys) {
  setenv("APPDATA", AppData.c_str(), 1);
  std::string text = "[Window]\r\nLeft=100\r\nTop=150\r\nWidth=1280\r\nHeight=960\r\n[Game]\r\nShowIntro=0\r\nLastLevel=3\r\n";
  for (int64_t s = 0; s < Sections; ++s) {
    text += "[Section" + std::to_string(s) + "]\r\n; a comment line\r\n";
    for (int64_t k = 0; k < Keys; ++k) text += "Key" + std::to_string(k) + " = value " + std::to_string(s * Keys + k) + "\r\n";
  }
  std::filesystem::create_directories(AppData + "/Grimhollow");
  testing_support::WriteTextFile(AppData + "/Grimhollow/Settings.ini", text);
}

// TSettings takes the program's folder but reads only the per-user one.
const std::string ProgramFolder = "./";

// Many sections of ten keys each, and one section of many keys: a large file, however it
// is laid out, loads in time linear in its size (300,000 keys well under a second).
void SettingsLoad(benchmark::State& State) {
  const SettingsWith folder(State.range(0), State.range(1));
  for (auto _ : State) {
    TSettings settings(ProgramFolder);
    benchmark::DoNotOptimize(settings.GetValue("Game", "LastLevel", 0));
  }
}
BENCHMARK(SettingsLoad)
    ->ArgsProduct({benchmark::CreateRange(1, 32768, 8), {10}})
    ->Args({1, 300000})
    ->Unit(benchmark::kMillisecond);

// A key of the last section of a large file: found through the index, not by walking it.
void SettingsGetValue(benchmark::State& State) {
  const SettingsWith folder(State.range(0), 10);
  TSettings settings(ProgramFolder);
  const std::string section = "Section" + std::to_string(State.range(0) - 1);
  for (auto _ : State) benchmark::DoNotOptimize(settings.GetValue(section, "Key9", std::string()));
  State.SetComplexityN(State.range(0));
}
BENCHMARK(SettingsGetValue)->RangeMultiplier(8)->Range(1, 32768)->Complexity();

}  // namespace
