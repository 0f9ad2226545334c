#pragma once
// Whether the buffer swap waits for the display. Judged from the intervals between frames
// presented back to back (nothing slept between them) against the display's refresh period:
// a swap that waits never returns sooner than one refresh after the last, whatever it costs.
#include <array>
#include <cstdint>

class TSwapPacing {
 public:
  // ARefreshPeriod: counter units per refresh of the display.
  void Reset(int64_t ARefreshPeriod);
  // A frame was presented at Counter; BackToBack when nothing slept since the previous one.
  void Presented(int64_t Counter, bool BackToBack);
  // True when the recent back-to-back intervals are whole refresh periods: the display paces
  // the loop, so each pass may draw.
  bool DisplayPaces() const { return FPaces; }
  // True when a pass that changed nothing should still draw, to measure one more interval:
  // until the first judgement and then once in a while, so that a change is noticed.
  bool WantsSample() const { return FCount < csSamples || FSinceSample >= csSampleEvery; }

  static constexpr int csSamples = 9;
  static constexpr int csSampleEvery = 300;

 private:
  int64_t FRefreshPeriod = 0;
  int64_t FLastPresent = 0;
  bool FHasLast = false;
  std::array<int64_t, csSamples> FIntervals{};
  int FCount = 0;
  int FNext = 0;
  int FSinceSample = 0;
  bool FPaces = false;
};
