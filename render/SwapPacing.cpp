#include "render/SwapPacing.h"

#include <algorithm>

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
    // Three quarters of a period leave room for the jitter of a waiting swap.
    FPaces = sorted[static_cast<size_t>(FCount / 2)] * 4 >= FRefreshPeriod * 3;
  }
  FLastPresent = Counter;
  FHasLast = true;
}
