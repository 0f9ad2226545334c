#include "tools/grimhollow-sim/InputScript.h"

#include <charconv>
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
};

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
      Error = "unknown control \"" + name + "\" (expected - or a comma list of left, right, jump, down, fire, reload, pause, print)";
      return false;
    }
    Keys.push_back(vk);
    if (comma == std::string::npos) return true;
    start = comma + 1;
  }
}

}  // namespace

bool ParseInputScript(const std::string& Text, const std::string& FileName,
                      std::vector<ScriptStep>& Steps, std::string& Error) {
  std::istringstream in(Text);
  std::string line;
  int lineNo = 0;
  int32_t mouseX = 0, mouseY = 0;
  auto fail = [&](const std::string& Why) {
    Error = FileName + ":" + std::to_string(lineNo) + ": " + Why;
    return false;
  };
  while (std::getline(in, line)) {
    ++lineNo;
    if (size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::vector<std::string> tokens;
    for (std::string w; words >> w;) tokens.push_back(w);
    if (tokens.empty()) continue;

    ScriptStep step;
    if (!ParseNumber(tokens[0], step.Count) || step.Count < 1)
      return fail("the tick count \"" + tokens[0] + "\" is not a positive integer");
    if (tokens.size() < 2) return fail("controls missing after the tick count (use - for none)");
    std::string why;
    if (!ParseControls(tokens[1], step.Keys, why)) return fail(why);

    bool haveMouse = false, haveWheel = false;
    for (size_t i = 2; i < tokens.size();) {
      if (tokens[i] == "mouse" && !haveMouse) {
        if (i + 2 >= tokens.size() || !ParseNumber(tokens[i + 1], mouseX) || !ParseNumber(tokens[i + 2], mouseY))
          return fail("\"mouse\" needs two integers X Y");
        haveMouse = true;
        i += 3;
      } else if (tokens[i] == "wheel" && !haveWheel) {
        if (i + 1 >= tokens.size() || !ParseNumber(tokens[i + 1], step.Wheel))
          return fail("\"wheel\" needs one integer");
        haveWheel = true;
        i += 2;
      } else {
        return fail("unexpected \"" + tokens[i] + "\" (after the controls only mouse X Y and wheel W may follow, once each)");
      }
    }
    step.MouseX = mouseX;
    step.MouseY = mouseY;
    Steps.push_back(std::move(step));
  }
  return true;
}
