#pragma once
// The short line at the top of the screen that says what a key did out of sight (sound muted
// or back, the volume, the language, a screenshot written, full screen refused) and what a
// level wants the first time it asks. Drawing only; play never reads it.
#include <cstdint>
#include <string>

inline constexpr int32_t cNoticeTicks = 120;  // two seconds of updates

struct TNotice {
  std::string Text;  // code page 1251
  int32_t TicksLeft = 0;
};

// Shows AText from now on for ATicks updates, in place of the line shown before.
void ShowNotice(const std::string& AText, int32_t ATicks = cNoticeTicks);
// Once per update.
void TickNotice();
const TNotice& CurrentNotice();
