#pragma once
// What would stop a level being played, read from its text the way the level loader reads
// it: the size, the grid's shape, the respawn point, the exit, the hearts' reach and the
// trigger digits. The editor's problem line and scdlint both ask this one function.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Language.h"

struct TLevelProblem {
  // UTF-8. In English worded to follow the level's name: "has no exit \"x\": it cannot be
  // finished"; in Russian a clause of its own, to follow the name and a colon.
  std::string Message;
  // The cell the problem is at, or -1 when it has none.
  int32_t X = -1, Y = -1;
};

// ALines: the level file's lines (code page 1251, as SplitLines gives them); ANumber: the
// level's number (0, the menu, has no exit of its own to finish). The same rules in either
// language: scdlint reports in English, the editor in the game's language.
std::vector<TLevelProblem> LevelProblems(const std::vector<std::string>& ALines, int32_t ANumber,
                                         TLanguage ALanguage = lnEnglish);
