#pragma once
// What would stop a level being played, read from its text the way the level loader reads
// it: the size, the grid's shape, the respawn point, the exit, the hearts' reach, the trigger
// digits, an edge a body can leave the level by, and a heart, exit or spawn inside rock. The editor's problem line and scdlint both ask this one function.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Language.h"

struct TLevelProblem {
  // UTF-8. In English worded to follow the level's name: "has no exit \"x\": it cannot be
  // finished"; in Russian a clause of its own, to follow the name and a colon.
  std::string Message;
  // The cell the problem is at, or -1 when it has none; Width and Height cells from it when it
  // spans a run of cells (an open stretch of the level's edge).
  int32_t X = -1, Y = -1;
  int32_t Width = 1, Height = 1;
};

// ALines: the level file's lines (code page 1251, as SplitLines gives them); ANumber: the
// level's number (0, the menu, has no exit of its own to finish). The same rules in either
// language: scdlint reports in English, the editor in the game's language.
std::vector<TLevelProblem> LevelProblems(const std::vector<std::string>& ALines, int32_t ANumber,
                                         TLanguage ALanguage = lnEnglish);
