#pragma once
// High-resolution counter, sleeping and the local date and time.
#include <cstdint>
#include <functional>

namespace platform {

int64_t PerformanceCounter();
int64_t PerformanceFrequency();
void SleepMs(uint32_t Milliseconds);

struct LocalDateTime {
  int Year, Month, Day, Hour, Minute, Second;
};
LocalDateTime Now();

// Replaces the counter, its frequency and sleeping, so that a test can drive the loop with a
// clock of its own; a source with empty functions restores the real ones.
struct ClockSource {
  std::function<int64_t()> Counter;
  std::function<int64_t()> Frequency;
  std::function<void(uint32_t Milliseconds)> Sleep;
};
void SetClockSource(ClockSource Source);

}  // namespace platform
