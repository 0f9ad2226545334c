/*
 * Supplies time and sleeping from SDL, unless SetClockSource has installed functions that take
 * their place, each checked separately on every call.
 */
#include "platform/Clock.h"

#include <SDL.h>

#include <ctime>

#include <utility>

namespace platform {

namespace {

ClockSource& Source() {
  static ClockSource source;
  return source;
}

}  // namespace

int64_t PerformanceCounter() {
  if (Source().Counter) return Source().Counter();
  return static_cast<int64_t>(SDL_GetPerformanceCounter());
}

// Counter differences are divided by this to get seconds, so a replaced counter needs its matching
// frequency.
int64_t PerformanceFrequency() {
  if (Source().Frequency) return Source().Frequency();
  return static_cast<int64_t>(SDL_GetPerformanceFrequency());
}

void SleepMs(uint32_t Milliseconds) {
  if (Source().Sleep) Source().Sleep(Milliseconds);
#ifndef __EMSCRIPTEN__
  // A page's thread must never block: the browser paces its frames itself.
  else SDL_Delay(Milliseconds);
#endif
}

void SetClockSource(ClockSource ASource) { Source() = std::move(ASource); }

LocalDateTime Now() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  // The C library counts years from 1900 and months from 0.
  return LocalDateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

}  // namespace platform
