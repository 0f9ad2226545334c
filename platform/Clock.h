#pragma once
// High-resolution counter, sleeping and the local date and time.
#include <cstdint>

namespace platform {

int64_t PerformanceCounter();
int64_t PerformanceFrequency();
void SleepMs(uint32_t Milliseconds);

struct LocalDateTime {
  int Year, Month, Day, Hour, Minute, Second;
};
LocalDateTime Now();

}  // namespace platform
