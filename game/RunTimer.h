#pragma once
// Play time in ticks (a tick lasts 16 ms, 62.5 a second): the attempt at the level being
// played, deaths included, and the run since New Game, which goes on through every exit.
// Only the ticks in which the hero can play are counted; the level decides which those are.
#include <cstdint>
#include <string>

// "m:ss.cc" (minutes as many as it takes, hundredths truncated).
std::string FormatTicks(int64_t Ticks);

struct TRunTimer {
  int32_t Level = 0;        // the level being timed; 0 in the menu
  int64_t LevelTicks = 0;   // this attempt at it
  int64_t RunTicks = 0;     // since New Game; kept after the run ends until the next one starts
  bool RunActive = false;   // a run from New Game is being counted
  bool FNewGame = false;    // the New Game door was taken: level 1 starts a run
  int32_t FFinished = 0;    // the level whose exit was just taken

  // The New Game door was taken; the level 1 it loads starts a run.
  void NewGame();
  // The exit of the timed level was taken; answers its time.
  int64_t Finish();
  // Level ANumber (0: the menu) was entered for a new attempt (a load after a death is not
  // one). A level entered other than through New Game or the previous level's exit ends the
  // run. Answers how many levels a run just finished had when the last exit led back to the
  // menu, else 0 (the run's time is then RunTicks).
  int32_t Enter(int32_t ANumber);
  // One tick of play.
  void Tick();
};
