// The music's cost in the audio callback: one second of 44.1 kHz stereo mixed from the game's
// own tracks in the device's blocks of 1024 frames, alone and during a cross-fade (two modules
// at once). core_percent is the share of one core that playing in real time takes (the goal:
// at most 2); allocs is what the mixing allocates per second once playing (the goal: none).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/Music.h"
#include "platform/Audio.h"
#include "support/TestSupport.h"

// libxmp allocates through malloc and calloc, not operator new: counted here for this program.
namespace {
uint64_t MallocCount = 0;
}  // namespace
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* malloc(size_t Size) {
  ++MallocCount;
  return __libc_malloc(Size);
}
void* calloc(size_t Count, size_t Size) {
  ++MallocCount;
  return __libc_calloc(Count, Size);
}
void* realloc(void* Block, size_t Size) {
  ++MallocCount;
  return __libc_realloc(Block, Size);
}
}

namespace {

namespace audio = platform::audio;

std::vector<uint8_t> Track(const std::string& AName) {
  const std::string bytes = testing_support::ReadTextFile(std::string(GRIMHOLLOW_BINARY_DIR) + "/music/" + AName);
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

void MixSeconds(benchmark::State& State, const std::vector<std::string>& ATracks) {
  audio::UseNoDevice(true);
  audio::Init(audio::MixRate);
  audio::SetMusicVolume(0.7f);
  std::vector<std::vector<uint8_t>> modules;
  for (const std::string& name : ATracks) {
    modules.push_back(Track(name));
    if (modules.back().empty()) {
      State.SkipWithError(("the track " + name + " is not built").c_str());
      return;
    }
    // A fade longer than the run keeps every module sounding.
    audio::MusicPlay(modules.back().data(), modules.back().size(), 3600.0f);
  }
  std::vector<float> block(2 * 1024);
  for (int i = 0; i < 43; ++i) audio::RenderMix(block.data(), 1024);  // past the start
  const uint64_t before = MallocCount;
  for (auto _ : State) {
    for (int i = 0; i < 43; ++i) audio::RenderMix(block.data(), 1024);  // one second
    benchmark::DoNotOptimize(block.data());
  }
  // Seconds of CPU per second of music, as a percentage of one core.
  State.counters["core_percent"] =
      benchmark::Counter(static_cast<double>(State.iterations()) * 44032.0 / 44100.0 / 100.0,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  State.counters["allocs"] = benchmark::Counter(static_cast<double>(MallocCount - before) /
                                                static_cast<double>(State.iterations()));
  audio::Free();
}

void MusicOneTrack(benchmark::State& State) { MixSeconds(State, {"Dread.xm"}); }
BENCHMARK(MusicOneTrack)->Unit(benchmark::kMillisecond);

void MusicMenuTheme(benchmark::State& State) { MixSeconds(State, {"Menu.xm"}); }
BENCHMARK(MusicMenuTheme)->Unit(benchmark::kMillisecond);

void MusicCrossFade(benchmark::State& State) { MixSeconds(State, {"Dungeon.xm", "Dread.xm"}); }
BENCHMARK(MusicCrossFade)->Unit(benchmark::kMillisecond);

}  // namespace
