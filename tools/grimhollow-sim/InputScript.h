#pragma once
// The runner's input script: one line per run of ticks, "COUNT CONTROLS [mouse X Y] [wheel W]".
// CONTROLS is "-" or a comma list of left, right, jump, down, fire, reload, pause, print, menu;
// the mouse stays where the last line put it, the wheel counts only on its own line's ticks;
// "#" starts a comment.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Values.h"

struct ScriptStep {
  int64_t Count = 0;
  std::vector<int> Keys;  // virtual-key codes held during the run
  int32_t MouseX = 0, MouseY = 0;
  int32_t Wheel = 0;
};

enum class LineResult { Empty, Step, Bad };

// Parses one line (number LineNo of FileName). Mouse holds the position set by earlier
// lines and is updated by a "mouse" part. On Bad, Error names the file and line.
LineResult ParseScriptLine(const std::string& Line, int LineNo, const std::string& FileName,
                           TPoint& Mouse, ScriptStep& Step, std::string& Error);

// Parses the text of a whole script; on a bad line answers false with Error naming the line.
bool ParseInputScript(const std::string& Text, const std::string& FileName,
                      std::vector<ScriptStep>& Steps, std::string& Error);
