#include "render/SwapPacing.h"

#include <algorithm>
#include <cstdlib>

void TSwapPacing::Reset(int64_t ARefreshPeriod) {
  *this = TSwapPacing{};
  FRefreshPeriod = ARefreshPeriod;
}

void TSwapPacing::Presented(int64_t Counter, bool BackToBack) {
  ++FSinceSample;
  if (BackToBack && FHasLast) {
    FIntervals[static_cast<size_t>(FNext)] = Counter - FLastPresent;
    FNext = (FNext + 1) % csSamples;
    FCount = std::min(FCount + 1, csSamples);
    FSinceSample = 0;
    std::array<int64_t, csSamples> sorted = FIntervals;
    std::nth_element(sorted.begin(), sorted.begin() + FCount / 2, sorted.begin() + FCount);
    // A waiting swap returns on a refresh: the interval is a whole number of periods, give or
    // take a tenth of one for jitter. Frames that merely take about as long land anywhere.
    const int64_t median = sorted[static_cast<size_t>(FCount / 2)];
    const int64_t periods = (median + FRefreshPeriod / 2) / std::max<int64_t>(FRefreshPeriod, 1);
    FPaces = periods >= 1 && std::abs(median - periods * FRefreshPeriod) * 10 <= FRefreshPeriod;
  }
  FLastPresent = Counter;
  FHasLast = true;
}
