/*
 * Turns input script text into steps of held controls, mouse and wheel, and turns steps back into
 * text. LoadInputScript reads a file and hands it to ParseInputScript, which cuts it into lines,
 * passes each to ParseScriptLine and packs the resulting step into a TScriptSteps.
 * TScriptSteps::Add and TReader::Next are a matched writer and reader of one byte stream: both go
 * through the fields in the same order and keep a running mouse position from 0,0, so a change to
 * one needs the same change in the other. In the other direction StepOfInput makes a step from a
 * TInput, and FormatScriptStart and FormatScriptLine write text that the parser accepts.
 */
#include "engine/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string_view>

#include "engine/Input.h"
#include "engine/Settings.h"
#include "engine/Text.h"
#include "platform/Files.h"

namespace {

// Ties a script word to its key code and to the TInput member that StepOfInput reads. An entry's
// place in kControls also fixes its bit in a packed step, so packing and unpacking must use the
// same table.
struct ControlName {
  const char* Name;
  int Vk;
  TInputElement TInput::*Element;
};

// One physical key per control, the first of its sources in the game's key mapping.
constexpr ControlName kControls[] = {
    {"left", vkA, &TInput::Left},          {"right", vkD, &TInput::Right},
    {"jump", vkW, &TInput::Jump},          {"down", vkS, &TInput::Down},
    {"fire", vkLButton, &TInput::Fire1},   {"reload", vkR, &TInput::Reload},
    {"pause", vkEscape, &TInput::Pause},   {"print", vkSnapshot, &TInput::PrintScreen},
    {"menu", vkQ, &TInput::ToMenu},        {"language", vkL, &TInput::Language},
};

std::string LineError(const std::string& FileName, int LineNo, const std::string& Why) {
  return FileName + ":" + std::to_string(LineNo) + ": " + Why;
}

// Succeeds only when the whole token is one number that fits T. "12x" stops before the end and
// fails, as do an empty token, "+5" and an overflowing value; Value may still have been written,
// as 12 is for "12x".
template <typename T>
bool ParseNumber(std::string_view Token, T& Value) {
  const char* first = Token.data();
  const char* last = first + Token.size();
  auto [ptr, ec] = std::from_chars(first, last, Value);
  return ec == std::errc() && ptr == last;
}

// Appends to Keys without clearing it, so the caller empties the list first. "-" counts only as
// the whole token. "left," fails, because the part after the comma is an empty name. A name given
// twice is pushed twice and merges into one bit in TScriptSteps::Add.
bool ParseControls(std::string_view Token, std::vector<int>& Keys, std::string& Error) {
  if (Token == "-") return true;
  size_t start = 0;
  while (true) {
    size_t comma = Token.find(',', start);
    const std::string_view name = Token.substr(start, comma == std::string_view::npos ? comma : comma - start);
    // 0 stands for no match, so no table entry may have the key code 0.
    int vk = 0;
    for (const auto& c : kControls)
      if (name == c.Name) vk = c.Vk;
    if (vk == 0) {
      std::string names;
      for (const auto& c : kControls) names += (names.empty() ? "" : ", ") + std::string(c.Name);
      Error = "unknown control " + QuoteToken(name) + " (expected - or a comma list of " + names + ")";
      return false;
    }
    Keys.push_back(vk);
    if (comma == std::string_view::npos) return true;
    start = comma + 1;
  }
}

// The next word of Text from At on, words being parted by blanks; empty after the last.
std::string_view NextWord(std::string_view Text, size_t& At) {
  constexpr std::string_view cBlanks = " \t\v\f\r\n";
  // Both searches answer npos at the end of the text; the clamp to Text.size() keeps At and the
  // substr in range. For "10 left" the calls give "10" with At 2, "left" with At 7, then empty
  // words from there on.
  const size_t start = std::min(Text.find_first_not_of(cBlanks, At), Text.size());
  At = std::min(Text.find_first_of(cBlanks, start), Text.size());
  return Text.substr(start, At - start);
}

// A step's coding: one number whose bits say which controls are down and which of the count
// (when not 1), the mouse's move and the wheel follow, then those, each as a variable-length
// number (signed ones zigzagged, so that small moves either way take one byte).
constexpr uint64_t cHasCount = 4, cHasMouse = 2, cHasWheel = 1, cFlagBits = 3;

// Writes seven bits a byte, lowest first, with the high bit set on all but the last. 300 becomes
// 0xAC 0x02: its low seven bits 0x2C with 0x80 added, then 300 >> 7 = 2. Zero still takes one
// byte.
void PutNumber(std::vector<uint8_t>& Out, uint64_t V) {
  for (; V >= 0x80; V >>= 7) Out.push_back(static_cast<uint8_t>(V | 0x80));
  Out.push_back(static_cast<uint8_t>(V));
}

// Undoes PutNumber and leaves At on the first byte after the number, ready for the next field. A
// 64-bit value takes at most ten bytes, so the shift goes no higher than 63.
uint64_t GetNumber(const std::vector<uint8_t>& In, size_t& At) {
  uint64_t v = 0;
  for (int shift = 0; At < In.size(); shift += 7) {
    const uint8_t b = In[At++];
    v |= static_cast<uint64_t>(b & 0x7F) << shift;
    if (b < 0x80) break;
  }
  return v;
}

// Maps 0, -1, 1, -2 to 0, 1, 2, 3. The shift by 63 gives all ones for a negative V and so flips
// the doubled value; Unzigzag takes the sign back from the lowest bit.
uint64_t Zigzag(int64_t V) { return (static_cast<uint64_t>(V) << 1) ^ static_cast<uint64_t>(V >> 63); }
int64_t Unzigzag(uint64_t V) { return static_cast<int64_t>(V >> 1) ^ -static_cast<int64_t>(V & 1); }

// A comment line "# Key=Value" naming one of the start keys fills it in; any other line is
// left alone. False, with Why, when such a line has a value its key cannot take.
bool ParseStartLine(const std::string& Line, ScriptStart& Start, std::string& Why) {
  std::string text = Trim(Line);
  if (text.empty() || text[0] != '#') return true;
  text = Trim(text.substr(1));
  const size_t eq = text.find('=');
  // A title or remark without "=" is an ordinary comment, not an error; so is a key that matches
  // none of the names below. A key given again replaces the earlier value.
  if (eq == std::string::npos) return true;
  const std::string key = TrimRight(text.substr(0, eq));
  const std::string value = Trim(text.substr(eq + 1));
  if (SameText(key, "Seed")) {
    int64_t seed = 0;
    // Parsed into 64 bits so that the whole unsigned 32-bit range fits before the cast.
    if (!ParseDecimal(value, 0, UINT32_MAX, seed)) {
      Why = "Seed needs an integer from 0 to 4294967295, not " + QuoteToken(value);
      return false;
    }
    Start.Seed = static_cast<uint32_t>(seed);
  } else if (SameText(key, "ShowIntro")) {
    if (value != "0" && value != "1") {
      Why = "ShowIntro needs 0 or 1, not " + QuoteToken(value);
      return false;
    }
    Start.ShowIntro = value == "1";
  } else if (SameText(key, "LastLevel")) {
    int32_t level = 0;
    // Unlike Seed and Level this value has no lower bound of its own: any 32-bit integer is taken,
    // negative ones too.
    if (!ParseNumber(value, level)) {
      Why = "LastLevel needs an integer, not " + QuoteToken(value);
      return false;
    }
    Start.LastLevel = level;
  } else if (SameText(key, "Level")) {
    int64_t level = 0;
    if (!ParseDecimal(value, 1, INT32_MAX, level)) {
      Why = "Level needs a level number from 1 to " + std::to_string(INT32_MAX) + ", not " + QuoteToken(value);
      return false;
    }
    Start.Level = static_cast<int32_t>(level);
  } else if (SameText(key, "Spawn")) {
    const size_t comma = value.find(',');
    int64_t x = 0, y = 0;
    if (comma == std::string::npos || !ParseDecimal(Trim(value.substr(0, comma)), 0, cMaxCoordinate, x) ||
        !ParseDecimal(Trim(value.substr(comma + 1)), 0, cMaxCoordinate, y)) {
      Why = "Spawn needs X,Y in level pixels from 0 to " + std::to_string(cMaxCoordinate) + ", not " +
            QuoteToken(value);
      return false;
    }
    Start.Spawn = TPoint{static_cast<int32_t>(x), static_cast<int32_t>(y)};
  }
  return true;
}

}  // namespace

// Packs one step at the end of FBytes, leaving out what equals the default. Three ticks of "right"
// with the mouse going from 0,0 to 10,0 give the head 16 + 4 + 2 = 22 and the bytes 22, 3, 20, 0.
// One tick of "right" alone is the single byte 16. Key codes that are not in kControls are
// dropped.
void TScriptSteps::Add(const ScriptStep& AStep) {
  uint64_t head = 0;
  for (int vk : AStep.Keys)
    for (size_t c = 0; c < std::size(kControls); ++c)
      if (kControls[c].Vk == vk) head |= uint64_t{1} << (cFlagBits + c);
  const bool moved = AStep.MouseX != FMouseX || AStep.MouseY != FMouseY;
  if (AStep.Count != 1) head |= cHasCount;
  if (moved) head |= cHasMouse;
  if (AStep.Wheel != 0) head |= cHasWheel;
  PutNumber(FBytes, head);
  if (AStep.Count != 1) PutNumber(FBytes, static_cast<uint64_t>(AStep.Count));
  if (moved) {
    // The difference is taken in 64 bits, since two 32-bit positions can lie further apart than 32
    // bits hold.
    PutNumber(FBytes, Zigzag(int64_t{AStep.MouseX} - FMouseX));
    PutNumber(FBytes, Zigzag(int64_t{AStep.MouseY} - FMouseY));
    FMouseX = AStep.MouseX;
    FMouseY = AStep.MouseY;
  }
  if (AStep.Wheel != 0) PutNumber(FBytes, Zigzag(AStep.Wheel));
  ++FCount;
  // The parser refuses counts that add up past this; steps added otherwise stop at it.
  if (__builtin_add_overflow(FTicks, AStep.Count, &FTicks)) FTicks = INT64_MAX;
}

std::vector<ScriptStep> TScriptSteps::All() const {
  std::vector<ScriptStep> steps;
  TReader reader(*this);
  for (ScriptStep step; reader.Next(step);) steps.push_back(step);
  return steps;
}

// Sets every field of AStep, so one step can be reused from call to call. Keys come back in table
// order, whatever order they were added in. The reader keeps only a pointer to the steps, which
// must outlive it.
bool TScriptSteps::TReader::Next(ScriptStep& AStep) {
  const std::vector<uint8_t>& bytes = FSteps->FBytes;
  if (FAt >= bytes.size()) return false;
  const uint64_t head = GetNumber(bytes, FAt);
  AStep.Keys.clear();
  for (size_t c = 0; c < std::size(kControls); ++c)
    if (head >> (cFlagBits + c) & 1) AStep.Keys.push_back(kControls[c].Vk);
  AStep.Count = head & cHasCount ? static_cast<int64_t>(GetNumber(bytes, FAt)) : 1;
  if (head & cHasMouse) {
    // The stream holds moves, not positions, so steps can only be read from the first on; a step
    // without a move repeats the position reached so far.
    FMouseX = static_cast<int32_t>(FMouseX + Unzigzag(GetNumber(bytes, FAt)));
    FMouseY = static_cast<int32_t>(FMouseY + Unzigzag(GetNumber(bytes, FAt)));
  }
  AStep.MouseX = FMouseX;
  AStep.MouseY = FMouseY;
  AStep.Wheel = head & cHasWheel ? static_cast<int32_t>(Unzigzag(GetNumber(bytes, FAt))) : 0;
  return true;
}

LineResult ParseScriptLine(std::string_view Line, int LineNo, const std::string& FileName, TPoint& Mouse,
                           ScriptStep& Step, std::string& Error) {
  auto fail = [&](const std::string& Why) {
    Error = LineError(FileName, LineNo, Why);
    return LineResult::Bad;
  };
  const std::string_view text = Line.substr(0, Line.find('#'));
  size_t at = 0;
  const std::string_view count = NextWord(text, at);
  // Leaves before Step is touched: on Empty it still holds what an earlier line put there and must
  // not be used.
  if (count.empty()) return LineResult::Empty;

  // Reset field by field: the key list keeps its room from line to line.
  Step.Count = 0;
  Step.Keys.clear();
  Step.Wheel = 0;
  if (!ParseNumber(count, Step.Count) || Step.Count < 1)
    return fail("the tick count " + QuoteToken(count) + " is not a positive integer");
  const std::string_view controls = NextWord(text, at);
  if (controls.empty()) return fail("controls missing after the tick count (use - for none)");
  std::string why;
  if (!ParseControls(controls, Step.Keys, why)) return fail(why);

  // Works on a copy, so that a line that fails further on, as "5 - mouse 10 x" does, leaves the
  // caller's position as it was.
  TPoint mouse = Mouse;
  bool haveMouse = false, haveWheel = false;
  // The two parts may come in either order. A second "mouse" or "wheel" fails its have-flag test
  // and ends in the error branch.
  for (std::string_view word = NextWord(text, at); !word.empty(); word = NextWord(text, at)) {
    if (word == "mouse" && !haveMouse) {
      if (!ParseNumber(NextWord(text, at), mouse.X) || !ParseNumber(NextWord(text, at), mouse.Y))
        return fail("\"mouse\" needs two integers X Y");
      haveMouse = true;
    } else if (word == "wheel" && !haveWheel) {
      if (!ParseNumber(NextWord(text, at), Step.Wheel)) return fail("\"wheel\" needs one integer");
      haveWheel = true;
    } else {
      return fail("unexpected " + QuoteToken(word) +
                  " (after the controls only mouse X Y and wheel W may follow, once each)");
    }
  }
  Mouse = mouse;
  Step.MouseX = mouse.X;
  Step.MouseY = mouse.Y;
  return LineResult::Step;
}

bool ParseInputScript(const std::string& Text, const std::string& FileName, TScriptSteps& Steps, std::string& Error,
                      ScriptStart* Start) {
  std::string_view rest(Text);
  // Left in place, the mark would stick to the first word or hide a leading "#", and the first
  // line would be refused.
  if (rest.substr(0, 3) == "\xEF\xBB\xBF") rest.remove_prefix(3);
  TPoint mouse;
  int lineNo = 0;
  int64_t total = 0;
  ScriptStep step;
  // Lines end at LF, CR LF or a lone CR, as editors on any system save them.
  while (!rest.empty()) {
    const size_t end = rest.find_first_of("\r\n");
    const std::string_view line = rest.substr(0, end);
    if (end == std::string_view::npos) rest = {};
    else rest.remove_prefix(end + (rest.substr(end, 2) == "\r\n" ? 2 : 1));
    ++lineNo;
    std::string why;
    // Start lines are read only while Steps is empty, so the caller must pass it in empty to get
    // them. The same line then goes on to ParseScriptLine, which sees only a comment and answers
    // Empty.
    if (Start && Steps.Size() == 0 && !ParseStartLine(std::string(line), *Start, why)) {
      Error = LineError(FileName, lineNo, why);
      return false;
    }
    switch (ParseScriptLine(line, lineNo, FileName, mouse, step, Error)) {
      // Steps added from the lines before the bad one stay in Steps.
      case LineResult::Bad: return false;
      case LineResult::Step:
        // The runner adds the counts up to know how long to run.
        if (__builtin_add_overflow(total, step.Count, &total)) {
          Error = LineError(FileName, lineNo, "the tick counts add up to more than " + std::to_string(INT64_MAX));
          return false;
        }
        Steps.Add(step);
        break;
      case LineResult::Empty: break;
    }
  }
  return true;
}

bool LoadInputScript(const std::string& FileName, const std::string& What, TScriptSteps& Steps,
                     std::string& Error, ScriptStart* Start) {
  std::string text, why;
  if (platform::ReadWholeFile(FileName, csMaxScriptBytes, text, why) != platform::TFileRead::Read) {
    Error = "cannot read the " + What + " \"" + EscapeForMessage(FileName) + "\": " + why;
    return false;
  }
  // The name is escaped here once, as the parser puts it into its messages unchanged.
  return ParseInputScript(text, EscapeForMessage(FileName), Steps, Error, Start);
}

void ApplyScriptStart(const ScriptStart& Start, TSettings& ASettings) {
  // Tests whether the script named the value, not the value itself, so "ShowIntro=0" is applied
  // too. Seed, Level and Spawn are left to the caller.
  if (Start.ShowIntro) ASettings.SetValue("Game", "ShowIntro", *Start.ShowIntro);
  if (Start.LastLevel) ASettings.SetValue("Game", "LastLevel", *Start.LastLevel);
}

// Title must be a single line, because only its start gets a "#". Spawn is written only along with
// a Level above 0.
std::string FormatScriptStart(const std::string& Title, uint32_t Seed, bool ShowIntro, int32_t LastLevel,
                              int32_t Level, std::optional<TPoint> Spawn) {
  std::string text = "# " + Title + "\n# Seed=" + std::to_string(Seed) + "\n# ShowIntro=" + (ShowIntro ? "1" : "0") +
                     "\n# LastLevel=" + std::to_string(LastLevel) + "\n" +
                     (Level > 0 ? "# Level=" + std::to_string(Level) + "\n" : "");
  if (Level > 0 && Spawn) text += "# Spawn=" + std::to_string(Spawn->X) + "," + std::to_string(Spawn->Y) + "\n";
  return text;
}

// Two held keys for 12 ticks with the wheel at -1 give "12 left,jump wheel -1". Without the mouse
// part the parser keeps the position of the line before, so WithMouse is needed whenever the mouse
// has moved since then.
std::string FormatScriptLine(const ScriptStep& Step, bool WithMouse) {
  std::string controls;
  for (int vk : Step.Keys)
    for (const auto& c : kControls)
      if (c.Vk == vk) controls += (controls.empty() ? "" : ",") + std::string(c.Name);
  std::string line = std::to_string(Step.Count) + " " + (controls.empty() ? "-" : controls);
  if (WithMouse) line += " mouse " + std::to_string(Step.MouseX) + " " + std::to_string(Step.MouseY);
  if (Step.Wheel != 0) line += " wheel " + std::to_string(Step.Wheel);
  return line + "\n";
}

ScriptStep StepOfInput(const TInput& AInput) {
  ScriptStep step;
  step.Count = 1;
  for (const auto& c : kControls)
    if ((AInput.*c.Element).bState) step.Keys.push_back(c.Vk);
  step.MouseX = AInput.MouseX.iState;
  step.MouseY = AInput.MouseY.iState;
  step.Wheel = AInput.MouseWheelDelta;
  return step;
}
