#pragma once
// The runner's input script: one line per run of ticks, "COUNT CONTROLS [mouse X Y] [wheel W]".
// CONTROLS is "-" or a comma list of left, right, jump, down, fire, reload, pause, print, menu,
// language;
// the mouse stays where the last line put it, the wheel counts only on its own line's ticks;
// "#" starts a comment. Comment lines before the first step may say how a recorded run
// started: "# Seed=N", "# ShowIntro=0|1", "# LastLevel=N", "# Level=N" for a run started
// straight in level N, and with it "# Spawn=X,Y" for a run that starts the hero there (his
// feet, in level pixels) instead of at the level's respawn point.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Values.h"

struct TInput;

struct ScriptStep {
  int64_t Count = 0;
  std::vector<int> Keys;  // virtual-key codes held during the run
  int32_t MouseX = 0, MouseY = 0;
  int32_t Wheel = 0;
};

// The steps of a whole script, kept as a few bytes each instead of a record with its own key
// list: a script near csMaxScriptBytes of one-tick lines then takes less memory than its
// text. The keys of a step are the script's controls (duplicates and order do not count).
class TScriptSteps {
 public:
  void Add(const ScriptStep& AStep);
  void Clear() { *this = TScriptSteps{}; }
  size_t Size() const { return FCount; }
  int64_t Ticks() const { return FTicks; }  // at most INT64_MAX
  // What the steps hold, in bytes.
  size_t Bytes() const { return FBytes.size(); }
  // Every step unpacked, for a short script.
  std::vector<ScriptStep> All() const;

  // The steps in order, from the first.
  class TReader {
   public:
    explicit TReader(const TScriptSteps& ASteps) : FSteps(&ASteps) {}
    // The next step; false after the last.
    bool Next(ScriptStep& AStep);

   private:
    const TScriptSteps* FSteps;
    size_t FAt = 0;
    int32_t FMouseX = 0, FMouseY = 0;
  };

 private:
  std::vector<uint8_t> FBytes;
  size_t FCount = 0;
  int64_t FTicks = 0;
  int32_t FMouseX = 0, FMouseY = 0;  // where the last step left the mouse
};

enum class LineResult { Empty, Step, Bad };

// Parses one line (number LineNo of FileName). Mouse holds the position set by earlier
// lines and is updated by a "mouse" part. On Bad, Error names the file and line.
LineResult ParseScriptLine(std::string_view Line, int LineNo, const std::string& FileName, TPoint& Mouse,
                           ScriptStep& Step, std::string& Error);

class TSettings;

// How a recorded run started: the generator's seed, the settings the game read, and the
// level it was started in (none: the intro or the menu, as the settings say).
struct ScriptStart {
  std::optional<uint32_t> Seed;
  std::optional<bool> ShowIntro;
  std::optional<int32_t> LastLevel;
  std::optional<int32_t> Level;
  std::optional<TPoint> Spawn;  // the hero's feet in level pixels, for a start in Level
};

// Parses the text of a whole script (a leading UTF-8 byte-order mark skipped, lines ending at
// LF, CR LF or CR); on a bad line answers false with Error naming the line.
// Start, when given, receives what the leading comment lines say.
bool ParseInputScript(const std::string& Text, const std::string& FileName, TScriptSteps& Steps, std::string& Error,
                      ScriptStart* Start = nullptr);

// The largest script a file may hold: many hours of recorded play.
inline constexpr uint64_t csMaxScriptBytes = 64u << 20;

// Reads the file FileName and parses it whole; false with Error: "cannot read the WHAT
// "FILE": why" (What names the file for the player; a file that is not a regular one or is
// larger than csMaxScriptBytes is refused) or "FILE:LINE: why". A UTF-8 byte-order mark is
// skipped; lines end at LF, CR LF or CR.
bool LoadInputScript(const std::string& FileName, const std::string& What, TScriptSteps& Steps,
                     std::string& Error, ScriptStart* Start = nullptr);

// A recorded run starts from the settings it was recorded with: the script's ShowIntro and
// LastLevel, where it names them, replace those in ASettings.
void ApplyScriptStart(const ScriptStart& Start, TSettings& ASettings);

// The comment lines that open a recorded script: Title, then Seed, ShowIntro, LastLevel and,
// for a start straight in a level (above 0), Level and, when given, Spawn.
std::string FormatScriptStart(const std::string& Title, uint32_t Seed, bool ShowIntro, int32_t LastLevel,
                              int32_t Level = 0, std::optional<TPoint> Spawn = std::nullopt);
// The script line of Step: its count, its keys as control words, the mouse part only when
// WithMouse, the wheel part only when it turned.
std::string FormatScriptLine(const ScriptStep& Step, bool WithMouse);
// One tick of a snapshot as a step: the controls down, the mouse and the wheel.
ScriptStep StepOfInput(const TInput& AInput);
