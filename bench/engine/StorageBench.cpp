// Loading the resource pack and handing resources out by name.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/Storage.h"
#include "support/TestSupport.h"

namespace {

std::string EntryName(int64_t I) { return "Resource" + std::to_string(I) + ".txt"; }

// Packs written by PackWith, removed when the program ends.
struct Packs {
  ~Packs() {
    for (const auto& [count, path] : Made) std::filesystem::remove_all(std::filesystem::path(path).parent_path());
  }
  std::vector<std::pair<int64_t, std::string>> Made;
};

// A pack of Count text entries of 4 KiB each, written once per size.
const std::string& PackWith(int64_t Count) {
  static Packs packs;
  auto& made = packs.Made;
  for (const auto& [count, path] : made)
    if (count == Count) return path;
  std::vector<TPackEntry> entries;
  for (int64_t i = 0; i < Count; ++i) {
    std::string text;
    while (text.size() < 4096) text += "Key" + std::to_string(text.size()) + "=" + std::to_string(i * 7919 % 1000) + "\r\n";
    entries.push_back(testing_support::TextEntry(EntryName(i), text));
  }
  made.emplace_back(Count, testing_support::WriteTestPack(entries));
  return made.back().second;
}

void PackLoad(benchmark::State& State) {
  const std::string& path = PackWith(State.range(0));
  for (auto _ : State) {
    TStorage storage(path);
    benchmark::DoNotOptimize(storage.LoadResource());
  }
  State.SetBytesProcessed(State.iterations() * State.range(0) * 4096);
}
BENCHMARK(PackLoad)->Arg(16)->Arg(256)->Arg(2048)->Unit(benchmark::kMicrosecond);

// The game's own pack, as built beside the executable.
void PackLoadGamePack(benchmark::State& State) {
  const std::string path = std::string(GRIMHOLLOW_BINARY_DIR) + "/Grimhollow.scd";
  if (!std::filesystem::exists(path)) {
    State.SkipWithError("the game's pack is not built");
    return;
  }
  for (auto _ : State) {
    TStorage storage(path);
    benchmark::DoNotOptimize(storage.LoadResource());
  }
  State.SetBytesProcessed(State.iterations() * static_cast<int64_t>(std::filesystem::file_size(path)));
}
BENCHMARK(PackLoadGamePack)->Unit(benchmark::kMillisecond);

// GetRes of the last entry: the name search runs through the whole directory.
void GetResLastOf(benchmark::State& State) {
  TStorage storage(PackWith(State.range(0)));
  storage.LoadResource();
  const std::string name = EntryName(State.range(0) - 1);
  for (auto _ : State) {
    TMemoryStream ms;
    benchmark::DoNotOptimize(storage.GetRes(name, ms));
  }
  State.SetComplexityN(State.range(0));
}
BENCHMARK(GetResLastOf)->RangeMultiplier(8)->Range(16, 2048)->Complexity();

}  // namespace
