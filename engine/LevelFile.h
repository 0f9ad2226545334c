#pragma once
// The level resources' names and the grid sizes the game loads: shared by the level loader,
// the mod folder's checks, the tools and the editor.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Language.h"

class TStorage;

// A grid this large is a broken file, not a level: the loader refuses it before allocating.
inline constexpr int32_t csMaxGridSide = 4096;
inline constexpr int64_t csMaxGridCells = 1048576;

// "Level" followed by the number in decimal: Level0 is the menu.
std::string LevelResName(int32_t ANumber);
// True for "Level" (any letter case) followed by 1 to 10 decimal digits that fit a level
// number; Number (when given) gets it.
bool IsLevelResName(const std::string& AName, int32_t* Number = nullptr);
// Empty for a grid the game loads, otherwise why not ("a grid of W x H cells; ...").
std::string GridSizeProblem(int64_t AWidth, int64_t AHeight, TLanguage ALanguage = lnEnglish);
// The grid size problem of a level file's bytes (its Width and Height keys); empty when none.
// Read line by line, so that a huge file is judged without a copy of its text.
std::string LevelTextSizeProblem(std::string_view ABytes);

// A level file's line after the grid read as a decor: Decor when the text before its first "="
// begins with "Decor" (any letter case) and the value holds an "@"; NoAt when such a line has
// none (the game skips it); None for every other line. Key gets the text before the "=", Name
// and Position the trimmed texts before and after the first "@".
enum class TDecorLine { None, NoAt, Decor };
TDecorLine SplitDecorLine(const std::string& ALine, std::string& Key, std::string& Name, std::string& Position);

// How many levels the game plays in a row from level 1: levels 1..N all exist, in the
// mod folder or in the pack, and level N + 1 does not.
int32_t LevelCount(TStorage& AStorage);
// LevelCount kept between calls and counted again only when the storage's answers changed (the
// mod folder read again, an override): for what asks every frame.
class TLevelCount {
 public:
  int32_t Of(TStorage& AStorage);

 private:
  uint64_t FStamp = 0;
  int32_t FCount = 0;
};
