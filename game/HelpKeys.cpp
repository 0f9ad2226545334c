/*
 * Puts the names of the bound keys into help lines in place of controls in braces, then resizes
 * the dots that follow so the descriptions line up. HelpColumn finds the shared column from the
 * whole text first, and its result is passed to FillHelpKeys for each line. LeaderEnd does the
 * search for the dots for both.
 */
#include "game/HelpKeys.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

#include "engine/Text.h"

namespace {

std::optional<TControl> ControlNamed(const std::string& AName) {
  for (uint8_t c = 0; c < ctCount; ++c)
    if (AName == ControlSettingName(static_cast<TControl>(c))) return static_cast<TControl>(c);
  return std::nullopt;
}

std::string Upper(std::string AText) {
  // The cast keeps letters above 127 from reaching toupper as negative numbers, for which it is
  // undefined.
  for (char& ch : AText) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return AText;
}

// Where the description after the first leader at or past AFrom starts; npos without one.
size_t LeaderEnd(const std::string& ALine, size_t AFrom, size_t& ALeader) {
  ALeader = ALine.find(" .", AFrom);
  if (ALeader == std::string::npos) return ALeader;
  // In "Jump .... Leap" ALeader is 4 and the answer 10. Dots that end the line or run straight
  // into a word give npos.
  const size_t after = ALine.find_first_not_of('.', ALeader + 1);
  return after != std::string::npos && ALine[after] == ' ' ? after + 1 : std::string::npos;
}

}  // namespace

size_t HelpColumn(const std::vector<std::string>& ALines) {
  size_t leader = 0;
  for (const std::string& line : ALines) {
    if (line.find('{') != std::string::npos) continue;
    const size_t end = LeaderEnd(line, 0, leader);
    if (end != std::string::npos) return end;
  }
  return 0;
}

std::string HelpKeyNames(const TKeyBindings& ABindings, TControl AControl, TLanguage ALanguage) {
  std::vector<std::string> names;
  for (int key : ABindings.Keys(AControl))
    if (key != 0) names.push_back(Upper(TKeyBindings::KeyName(key)));
  static const TFixedText cOr(" или ", " or ");
  std::string text;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += i + 1 == names.size() ? cOr.Text(ALanguage) : ", ";
    text += names[i];
  }
  return text;
}

std::string FillHelpKeys(const std::string& ALine, const TKeyBindings& ABindings, TLanguage ALanguage,
                         size_t AColumn) {
  std::string out;
  size_t at = 0;
  bool filled = false;
  for (size_t open; (open = ALine.find('{', at)) != std::string::npos;) {
    const size_t close = ALine.find('}', open);
    // An unclosed brace ends the search, and the rest of the line is copied as it stands.
    if (close == std::string::npos) break;
    out += ALine.substr(at, open - at);
    const std::optional<TControl> control = ControlNamed(ALine.substr(open + 1, close - open - 1));
    // A name that matches no control keeps its braces.
    out += control ? HelpKeyNames(ABindings, *control, ALanguage) : ALine.substr(open, close - open + 1);
    filled = filled || control.has_value();
    at = close + 1;
  }
  if (!filled) return ALine;
  // The first leader after the keys: its length follows theirs, at least two dots.
  size_t leader = 0;
  const size_t end = LeaderEnd(ALine, at, leader);
  if (end == std::string::npos) return out + ALine.substr(at);
  out += ALine.substr(at, leader - at);
  // The 2 counts the spaces on either side of the dots. With 10 bytes in out and column 20, 8 dots
  // put the description at 10 + 1 + 8 + 1 = 20. Testing used against column first keeps the
  // unsigned subtraction from wrapping.
  const size_t column = AColumn > 0 ? AColumn : end, used = out.size() + 2;
  return out + " " + std::string(used < column ? std::max<size_t>(column - used, 2) : 2, '.') + ALine.substr(end - 1);
}
