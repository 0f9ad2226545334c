/*
 * Cuts a radio line into speaker and text, and the text into pieces at each bar.
 */
#include "game/RadioLine.h"

#include <algorithm>

#include "engine/Text.h"

TRadioLine::TRadioLine(const std::string& ALine)
    : Speaker(Trim(ALine.substr(0, std::min<size_t>(7, ALine.size())))),
      Text(ALine.size() > 8 ? ALine.substr(8) : std::string()) {}

std::vector<std::string> RadioPieces(const std::string& AText) {
  std::vector<std::string> pieces;
  size_t start = 0;
  for (;;) {
    const size_t bar = AText.find('|', start);
    // Empty pieces are kept: "a||b" gives three, and an empty text gives one empty piece.
    pieces.push_back(AText.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) return pieces;
    start = bar + 1;
  }
}
