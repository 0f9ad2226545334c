// Building a frame animation from its ".seq" resource.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/Sequence.h"
#include "support/TestSupport.h"

namespace {

// Frames Frames, each with a sprite, a sound, offsets and a colour, the way the game's
// sequences name them.
TPackEntry SequenceOf(int64_t Frames) {
  std::string text = "Count=" + std::to_string(Frames) + "\r\nSpeedForward=2\r\nLooped=1\r\n";
  for (int64_t n = 1; n <= Frames; ++n) {
    const std::string f = "Frame" + std::to_string(n);
    // Sprite names repeat every four frames while the offsets keep growing: n = 5 gives Sprite1, X
    // 5 and Y -5.
    text += f + "_Spr=Sprite" + std::to_string(n % 4) + "\r\n" + f + "_Snd=Step\r\n" + f + "_X=" +
            std::to_string(n) + "\r\n" + f + "_Y=-" + std::to_string(n) + "\r\n" + f + "_Color=(200,100,50)\r\n";
  }
  return testing_support::TextEntry("Bench.seq", text);
}

// The services and the resource text are set up once, outside the timed loop, so the time measured
// is that of TSequence::Create and of destroying its result.
void SequenceCreate(benchmark::State& State) {
  // The names Sprite0 to Sprite3 must match what n % 4 yields in SequenceOf.
  const std::vector<testing_support::AtlasRect> sprites = {
      {"Unused", 1, 1, 0, 0}, {"Sprite0", 8, 8, 0, 0}, {"Sprite1", 8, 8, 8, 0}, {"Sprite2", 8, 8, 16, 0},
      {"Sprite3", 8, 8, 24, 0}};
  testing_support::StartServices({{"MegaTex.atl", testing_support::AtlasIndexBytes(sprites)},
                                  testing_support::TextEntry("Step.wav", "not a real sample"),
                                  SequenceOf(State.range(0))});
  for (auto _ : State) {
    TSequence seq = TSequence::Create("Bench.seq");
    // Keeps the optimizer from dropping a result that nothing else reads.
    benchmark::DoNotOptimize(seq.Items);
  }
  testing_support::StopServices();
  State.SetComplexityN(State.range(0));
}
// Runs with 4, 8, 64, 512 and 2048 frames; Complexity fits the growth of the times against the
// count given to SetComplexityN.
BENCHMARK(SequenceCreate)->RangeMultiplier(8)->Range(4, 2048)->Complexity()->Unit(benchmark::kMicrosecond);

}  // namespace
