#pragma once
// A line of the intro's radio dialogue ("Radio.txt"): the speaker's name fills the first 7
// characters (it names the face sprite too), the 8th separates it from the text, and the
// text's pieces, separated by "|", are drawn one under another beside the face. The line
// whose text mentions "4" cues the title.
#include <string>
#include <vector>

struct TRadioLine {
  std::string Speaker;
  std::string Text;

  explicit TRadioLine(const std::string& ALine);
  bool CuesTitle() const { return Text.find('4') != std::string::npos; }
};

// The pieces of a radio text, in drawing order.
std::vector<std::string> RadioPieces(const std::string& AText);
