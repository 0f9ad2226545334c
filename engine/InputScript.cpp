#include "engine/InputScript.h"

#include <charconv>
#include <cstdint>
#include <sstream>
#include <string_view>

#include "engine/Input.h"
#include "engine/Settings.h"
#include "engine/Text.h"
#include "platform/Files.h"

namespace {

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

template <typename T>
bool ParseNumber(const std::string& Token, T& Value) {
  const char* first = Token.data();
  const char* last = first + Token.size();
  auto [ptr, ec] = std::from_chars(first, last, Value);
  return ec == std::errc() && ptr == last;
}

bool ParseControls(const std::string& Token, std::vector<int>& Keys, std::string& Error) {
  if (Token == "-") return true;
  size_t start = 0;
  while (true) {
    size_t comma = Token.find(',', start);
    std::string name = Token.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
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
    if (comma == std::string::npos) return true;
    start = comma + 1;
  }
}

// A comment line "# Key=Value" naming one of the start keys fills it in; any other line is
// left alone. False, with Why, when such a line has a value its key cannot take.
bool ParseStartLine(const std::string& Line, ScriptStart& Start, std::string& Why) {
  std::string text = Trim(Line);
  if (text.empty() || text[0] != '#') return true;
  text = Trim(text.substr(1));
  const size_t eq = text.find('=');
  if (eq == std::string::npos) return true;
  const std::string key = TrimRight(text.substr(0, eq));
  const std::string value = Trim(text.substr(eq + 1));
  if (SameText(key, "Seed")) {
    int64_t seed = 0;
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

LineResult ParseScriptLine(const std::string& Line, int LineNo, const std::string& FileName,
                           TPoint& Mouse, ScriptStep& Step, std::string& Error) {
  auto fail = [&](const std::string& Why) {
    Error = LineError(FileName, LineNo, Why);
    return LineResult::Bad;
  };
  std::string text = Line.substr(0, Line.find('#'));
  std::istringstream words(text);
  std::vector<std::string> tokens;
  for (std::string w; words >> w;) tokens.push_back(w);
  if (tokens.empty()) return LineResult::Empty;

  Step = ScriptStep{};
  if (!ParseNumber(tokens[0], Step.Count) || Step.Count < 1)
    return fail("the tick count " + QuoteToken(tokens[0]) + " is not a positive integer");
  if (tokens.size() < 2) return fail("controls missing after the tick count (use - for none)");
  std::string why;
  if (!ParseControls(tokens[1], Step.Keys, why)) return fail(why);

  TPoint mouse = Mouse;
  bool haveMouse = false, haveWheel = false;
  for (size_t i = 2; i < tokens.size();) {
    if (tokens[i] == "mouse" && !haveMouse) {
      if (i + 2 >= tokens.size() || !ParseNumber(tokens[i + 1], mouse.X) || !ParseNumber(tokens[i + 2], mouse.Y))
        return fail("\"mouse\" needs two integers X Y");
      haveMouse = true;
      i += 3;
    } else if (tokens[i] == "wheel" && !haveWheel) {
      if (i + 1 >= tokens.size() || !ParseNumber(tokens[i + 1], Step.Wheel))
        return fail("\"wheel\" needs one integer");
      haveWheel = true;
      i += 2;
    } else {
      return fail("unexpected " + QuoteToken(tokens[i]) +
                  " (after the controls only mouse X Y and wheel W may follow, once each)");
    }
  }
  Mouse = mouse;
  Step.MouseX = mouse.X;
  Step.MouseY = mouse.Y;
  return LineResult::Step;
}

bool ParseInputScript(const std::string& Text, const std::string& FileName,
                      std::vector<ScriptStep>& Steps, std::string& Error, ScriptStart* Start) {
  std::string_view rest(Text);
  if (rest.substr(0, 3) == "\xEF\xBB\xBF") rest.remove_prefix(3);
  TPoint mouse;
  int lineNo = 0;
  int64_t total = 0;
  // Lines end at LF, CR LF or a lone CR, as editors on any system save them.
  while (!rest.empty()) {
    const size_t end = rest.find_first_of("\r\n");
    const std::string line(rest.substr(0, end));
    if (end == std::string_view::npos) rest = {};
    else rest.remove_prefix(end + (rest.substr(end, 2) == "\r\n" ? 2 : 1));
    ++lineNo;
    std::string why;
    if (Start && Steps.empty() && !ParseStartLine(line, *Start, why)) {
      Error = LineError(FileName, lineNo, why);
      return false;
    }
    ScriptStep step;
    switch (ParseScriptLine(line, lineNo, FileName, mouse, step, Error)) {
      case LineResult::Bad: return false;
      case LineResult::Step:
        // The runner adds the counts up to know how long to run.
        if (__builtin_add_overflow(total, step.Count, &total)) {
          Error = LineError(FileName, lineNo, "the tick counts add up to more than " + std::to_string(INT64_MAX));
          return false;
        }
        Steps.push_back(std::move(step));
        break;
      case LineResult::Empty: break;
    }
  }
  return true;
}

bool LoadInputScript(const std::string& FileName, const std::string& What, std::vector<ScriptStep>& Steps,
                     std::string& Error, ScriptStart* Start) {
  std::string text, why;
  if (platform::ReadWholeFile(FileName, csMaxScriptBytes, text, why) != platform::TFileRead::Read) {
    Error = "cannot read the " + What + " \"" + EscapeForMessage(FileName) + "\": " + why;
    return false;
  }
  return ParseInputScript(text, EscapeForMessage(FileName), Steps, Error, Start);
}

void ApplyScriptStart(const ScriptStart& Start, TSettings& ASettings) {
  if (Start.ShowIntro) ASettings.SetValue("Game", "ShowIntro", *Start.ShowIntro);
  if (Start.LastLevel) ASettings.SetValue("Game", "LastLevel", *Start.LastLevel);
}

std::string FormatScriptStart(const std::string& Title, uint32_t Seed, bool ShowIntro, int32_t LastLevel,
                              int32_t Level, std::optional<TPoint> Spawn) {
  std::string text = "# " + Title + "\n# Seed=" + std::to_string(Seed) + "\n# ShowIntro=" + (ShowIntro ? "1" : "0") +
                     "\n# LastLevel=" + std::to_string(LastLevel) + "\n" +
                     (Level > 0 ? "# Level=" + std::to_string(Level) + "\n" : "");
  if (Level > 0 && Spawn) text += "# Spawn=" + std::to_string(Spawn->X) + "," + std::to_string(Spawn->Y) + "\n";
  return text;
}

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
