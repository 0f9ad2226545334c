#include "game/RunTimer.h"

#include <cstdio>

std::string FormatTicks(int64_t Ticks) {
  if (Ticks < 0) Ticks = 0;
  // 16 ms a tick: hundredths = ticks * 1.6.
  const int64_t hundredths = Ticks * 8 / 5;
  char text[40];
  std::snprintf(text, sizeof text, "%lld:%02lld.%02lld", static_cast<long long>(hundredths / 6000),
                static_cast<long long>(hundredths / 100 % 60), static_cast<long long>(hundredths % 100));
  return text;
}

void TRunTimer::NewGame() { FNewGame = true; }

int64_t TRunTimer::Finish() {
  FFinished = Level;
  return LevelTicks;
}

int32_t TRunTimer::Enter(int32_t ANumber) {
  const bool chained = FFinished > 0 && ANumber > 0 && ANumber - 1 == FFinished;
  // Past the last level the exit leads back to the menu: the whole game is done.
  const int32_t completed = (ANumber == 0 && RunActive && FFinished > 0) ? FFinished : 0;
  if (FNewGame && ANumber == 1) {
    RunActive = true;
    RunTicks = 0;
  } else if (!chained) {
    RunActive = false;
  }
  FNewGame = false;
  FFinished = 0;
  Level = ANumber;
  LevelTicks = 0;
  return completed;
}

void TRunTimer::Tick() {
  if (Level <= 0) return;
  ++LevelTicks;
  if (RunActive) ++RunTicks;
}
