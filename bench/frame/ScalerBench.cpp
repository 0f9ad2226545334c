// The CPU present path's scaler alone: the 640 x 480 picture, rows from the bottom as GL reads
// them back, into the drawn area of a window surface of 1280 x 960 (twice, exactly) and of
// 1920 x 1080 (1440 x 1080 between bars: a fractional 2.25). "cold" first evicts both from the
// caches, as a frame finds them in the running game after the GL driver's own work.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "render/Present.h"

namespace {

void Scaler(benchmark::State& State) {
  const int32_t surfaceW = static_cast<int32_t>(State.range(0)), surfaceH = static_cast<int32_t>(State.range(1));
  constexpr int32_t w = 640, h = 480;
  const int32_t areaH = surfaceH / 6 * 6, areaW = areaH / 6 * 8, left = (surfaceW - areaW) / 2;
  std::vector<uint32_t> picture(static_cast<size_t>(w) * h);
  for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<uint32_t>(i * 2654435761u);
  std::vector<uint32_t> surface(static_cast<size_t>(surfaceW) * surfaceH);
  TPictureScaler scaler;
  const bool cold = State.range(2) != 0;
  std::vector<uint8_t> evict(cold ? 64u << 20 : 0);
  for (auto _ : State) {
    if (cold) {
      State.PauseTiming();
      for (size_t i = 0; i < evict.size(); i += 64) evict[i] = static_cast<uint8_t>(evict[i] + 1);
      benchmark::ClobberMemory();
      State.ResumeTiming();
    }
    scaler.Scale(picture.data() + static_cast<size_t>(h - 1) * w, w, h, -w, surface.data() + left, areaW, areaH,
                 surfaceW);
    benchmark::DoNotOptimize(surface.data());
    benchmark::ClobberMemory();
  }
  State.SetBytesProcessed(static_cast<int64_t>(State.iterations()) * areaW * areaH * 4);
}
BENCHMARK(Scaler)
    ->ArgNames({"w", "h", "cold"})
    ->Args({1280, 960, 0})
    ->Args({1280, 960, 1})
    ->Args({1920, 1080, 0})
    ->Args({1920, 1080, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
