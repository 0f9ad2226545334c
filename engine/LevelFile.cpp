/*
 * Makes and recognises level names, judges grid sizes, splits decor lines and counts levels.
 * LevelTextSizeProblem finds the two size keys in a file's bytes and leaves the verdict to
 * GridSizeProblem. TLevelCount wraps LevelCount with a stamp, so that the names are probed again
 * only after the storage's answers change.
 */
#include "engine/LevelFile.h"

#include <limits>
#include <optional>

#include "engine/Language.h"
#include "engine/Storage.h"
#include "engine/Text.h"

std::string LevelResName(int32_t ANumber) { return "Level" + std::to_string(ANumber); }

bool IsLevelResName(const std::string& AName, int32_t* Number) {
  constexpr size_t prefix = 5;
  // Ten digits are as many as 2147483647 has, so value cannot overflow its 64 bits;
  // "Level9999999999" gets through here and fails the range check below.
  if (AName.size() <= prefix || AName.size() > prefix + 10 || !SameText(AName.substr(0, prefix), "Level"))
    return false;
  int64_t value = 0;
  for (size_t i = prefix; i < AName.size(); ++i) {
    const char c = AName[i];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (value > std::numeric_limits<int32_t>::max()) return false;
  if (Number) *Number = static_cast<int32_t>(value);
  return true;
}

std::string GridSizeProblem(int64_t AWidth, int64_t AHeight, TLanguage ALanguage) {
  // The sides are tested first, which keeps the product small. 4096 x 256 is exactly the cell
  // limit and passes; 4096 x 257 does not.
  if (AWidth >= 0 && AHeight >= 0 && AWidth <= csMaxGridSide && AHeight <= csMaxGridSide &&
      AWidth * AHeight <= csMaxGridCells)
    return std::string();
  static const TFixedText cTooLarge("сетка %1 x %2 клеток; сторона должна быть от 0 до %3, а всего клеток не больше %4",
                                    "a grid of %1 x %2 cells; a side must be 0 to %3 and the grid at most %4 cells");
  return cTooLarge.FillUtf8(ALanguage, {std::to_string(AWidth), std::to_string(AHeight),
                                        std::to_string(csMaxGridSide), std::to_string(csMaxGridCells)});
}

std::string LevelTextSizeProblem(std::string_view ABytes) {
  // The first line of each key counts, as in the loader's key lookup.
  std::optional<std::string> width, height;
  ForEachTextLine(ABytes, [&](std::string_view ALine) {
    const size_t eq = ALine.find('=');
    if (eq == std::string_view::npos) return true;
    const std::string_view key = ALine.substr(0, eq);
    if (!width && SameText(key, "Width")) width = std::string(ALine.substr(eq + 1));
    else if (!height && SameText(key, "Height")) height = std::string(ALine.substr(eq + 1));
    // Turns false once both keys are found, since later lines cannot change the result.
    return !width || !height;
  });
  // A missing key counts as 0, which is an allowed side.
  return GridSizeProblem(StrToIntDef(width.value_or(""), 0), StrToIntDef(height.value_or(""), 0));
}

TDecorLine SplitDecorLine(const std::string& ALine, std::string& Key, std::string& Name, std::string& Position) {
  const size_t eq = ALine.find('=');
  // "Decor1=tree @ 5,6" gives "Decor1", "tree" and "5,6". With NoAt only Key is set, with None
  // nothing is.
  if (eq == std::string::npos || eq < 5 || !SameText(std::string_view(ALine).substr(0, 5), "Decor"))
    return TDecorLine::None;
  Key = ALine.substr(0, eq);
  const std::string value = ALine.substr(eq + 1);
  const size_t at = value.find('@');
  if (at == std::string::npos) return TDecorLine::NoAt;
  Name = Trim(value.substr(0, at));
  Position = Trim(value.substr(at + 1));
  return TDecorLine::Decor;
}

int32_t LevelCount(TStorage& AStorage) {
  // A gap ends the count: Level1, Level2 and Level4 give 2.
  int32_t n = 0;
  while (n < std::numeric_limits<int32_t>::max() && AStorage.HasRes(LevelResName(n + 1))) ++n;
  return n;
}

int32_t TLevelCount::Of(TStorage& AStorage) {
  // Stamps are never given twice, so a storage made anew is never taken for the one before.
  if (FStamp != AStorage.AnswersStamp()) {
    FCount = LevelCount(AStorage);
    FStamp = AStorage.AnswersStamp();
  }
  return FCount;
}
