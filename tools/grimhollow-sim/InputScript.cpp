/*
 * Turns the text of an input script into a list of steps, each with a tick count, keys, a mouse
 * position and a wheel value. ParseInputScript feeds the lines one by one to ParseScriptLine,
 * which reads the words in order and reports a step, an empty line or an error. The mouse position
 * is handed from line to line, so a step without "mouse" repeats the last one. The first bad line
 * ends the parse, and steps appended before it stay in the list.
 */
#include "tools/grimhollow-sim/InputScript.h"

#include <charconv>
#include <cstdint>
#include <sstream>

#include "engine/Input.h"

namespace {

struct ControlName {
  const char* Name;
  int Vk;
};

// One physical key per control, the first of its sources in the game's key mapping.
constexpr ControlName kControls[] = {
    {"left", vkA},     {"right", vkD},  {"jump", vkW},     {"down", vkS},
    {"fire", vkLButton}, {"reload", vkR}, {"pause", vkEscape}, {"print", vkSnapshot},
    {"menu", vkQ},
};

// Needs the whole word to be a number: from_chars reads 12 from "12x", but ptr then stops short of
// last. Value may have changed even when the answer is false.
template <typename T>
bool ParseNumber(const std::string& Token, T& Value) {
  const char* first = Token.data();
  const char* last = first + Token.size();
  auto [ptr, ec] = std::from_chars(first, last, Value);
  return ec == std::errc() && ptr == last;
}

// Adds one key per name, or none for "-". An empty name, as in "left,,fire", is an unknown
// control.
bool ParseControls(const std::string& Token, std::vector<int>& Keys, std::string& Error) {
  if (Token == "-") return true;
  size_t start = 0;
  while (true) {
    size_t comma = Token.find(',', start);
    std::string name = Token.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    // 0 stands for "not found", so no entry of kControls may use it as its key.
    int vk = 0;
    for (const auto& c : kControls)
      if (name == c.Name) vk = c.Vk;
    if (vk == 0) {
      Error = "unknown control \"" + name + "\" (expected - or a comma list of left, right, jump, down, fire, reload, pause, print, menu)";
      return false;
    }
    Keys.push_back(vk);
    if (comma == std::string::npos) return true;
    start = comma + 1;
  }
}

}  // namespace

LineResult ParseScriptLine(const std::string& Line, int LineNo, const std::string& FileName,
                           TPoint& Mouse, ScriptStep& Step, std::string& Error) {
  auto fail = [&](const std::string& Why) {
    Error = FileName + ":" + std::to_string(LineNo) + ": " + Why;
    return LineResult::Bad;
  };
  std::string text = Line.substr(0, Line.find('#'));
  std::istringstream words(text);
  std::vector<std::string> tokens;
  for (std::string w; words >> w;) tokens.push_back(w);
  if (tokens.empty()) return LineResult::Empty;

  Step = ScriptStep{};
  if (!ParseNumber(tokens[0], Step.Count) || Step.Count < 1)
    return fail("the tick count \"" + tokens[0] + "\" is not a positive integer");
  if (tokens.size() < 2) return fail("controls missing after the tick count (use - for none)");
  std::string why;
  if (!ParseControls(tokens[1], Step.Keys, why)) return fail(why);

  // Works on a copy, so "mouse 5 x" fails without changing the caller's position.
  TPoint mouse = Mouse;
  bool haveMouse = false, haveWheel = false;
  for (size_t i = 2; i < tokens.size();) {
    // A second "mouse" fails this test and ends in the error branch; "wheel" works the same way.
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
      return fail("unexpected \"" + tokens[i] +
                  "\" (after the controls only mouse X Y and wheel W may follow, once each)");
    }
  }
  Mouse = mouse;
  Step.MouseX = mouse.X;
  Step.MouseY = mouse.Y;
  return LineResult::Step;
}

bool ParseInputScript(const std::string& Text, const std::string& FileName,
                      std::vector<ScriptStep>& Steps, std::string& Error) {
  std::istringstream in(Text);
  TPoint mouse;
  int lineNo = 0;
  int64_t total = 0;
  for (std::string line; std::getline(in, line);) {
    ScriptStep step;
    // Empty lines are counted too, so the numbers in messages match the file.
    switch (ParseScriptLine(line, ++lineNo, FileName, mouse, step, Error)) {
      case LineResult::Bad: return false;
      case LineResult::Step:
        // The runner adds the counts up to know how long to run.
        if (__builtin_add_overflow(total, step.Count, &total)) {
          Error = FileName + ":" + std::to_string(lineNo) + ": the tick counts add up to more than " +
                  std::to_string(INT64_MAX);
          return false;
        }
        Steps.push_back(std::move(step));
        break;
      case LineResult::Empty: break;
    }
  }
  return true;
}
