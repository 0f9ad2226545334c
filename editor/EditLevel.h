#pragma once
// The editor's document: one level file held as the game reads it, edited in place and
// written back byte for byte where nothing was edited. Grid rows are kept as bytes (every
// character, known or not); the lines after the grid keep their order and unknown lines stay
// untouched. Texts are code page 1251, as the file holds them.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/Language.h"
#include "engine/Values.h"

class TStorage;

// A placed decor: the `DecorN=Name@(x,y)` lines after the grid.
struct TEditDecor {
  std::string Name;
  int32_t X = 0, Y = 0;
  friend bool operator==(const TEditDecor&, const TEditDecor&) = default;
};

enum TThemeColorKey : uint8_t { tcBackWall = 0, tcSideWall = 1, tcPlatform = 2 };

// What the editor needs to put a cell back exactly as it was, padding of a short row included.
struct TCellUndo {
  char Old = ' ';
  int64_t OldRowLength = -1;  // -1: the row did not exist
  size_t OldRowCount = 0;
};

class TEditLevel {
 public:
  TEditLevel();

  // Reads a level file's bytes (code page 1251, or UTF-8 / UTF-16 with a byte-order mark).
  // False, with Error and the document unchanged, only for a grid beyond the game's limits;
  // everything else loads as far as the game's loader reads it and lands in ReadProblems.
  bool Load(const std::string& ABytes, std::string& Error);
  // Level ANumber as the game would read it (an override, the mod folder, then the pack). A
  // mod file the game passes over is still the one opened: False with Error (naming the file)
  // when it cannot be read or its grid is beyond the limits, as when there is no such level.
  bool LoadFromStorage(TStorage& AStorage, int32_t ANumber, std::string& Error);
  // A new level of that size: rock around the edge, back wall inside, the default theme.
  static TEditLevel NewLevel(int32_t AWidth, int32_t AHeight);
  // The file's bytes: code page 1251, lines ending in CR LF.
  std::string Save() const;
  // The file's lines as the game splits them (what LevelProblems reads).
  std::vector<std::string> Lines() const;

  int32_t Width() const { return FWidth; }
  // The number of grid rows: Height as the file said it at load, or as the last resize set
  // it. (An edit of a grid row that is also the Height line does not move the grid.)
  int32_t Height() const { return FHeight; }
  // The byte at (x, y) as the game reads it: past a short row or a missing row, " ".
  char Cell(int32_t x, int32_t y) const;
  bool InGrid(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < FWidth && y < FHeight; }
  // Sets a cell inside the grid (a short row is padded with back wall first); returns what
  // UndoCell needs to restore the exact bytes.
  TCellUndo SetCell(int32_t x, int32_t y, char ACell);
  void UndoCell(int32_t x, int32_t y, const TCellUndo& AUndo);

  // The value of a key as the game finds it (first line whose text before "=" is AKey,
  // case-blind), empty when missing.
  std::string Key(const std::string& AKey) const;
  bool HasKey(const std::string& AKey) const;
  // Changes the key's line in place, or adds it in the shipped levels' key order. Width and
  // Height change through TResizeLevel, which moves the grid with them. Line breaks in AValue
  // are dropped: they would split the line into lines the game reads otherwise.
  void SetKey(const std::string& AKey, const std::string& AValue);

  std::string ThemeColorText(TThemeColorKey AKey) const;
  // As the game parses it: white for a missing or empty text.
  TRGBA ThemeColor(TThemeColorKey AKey) const;
  static const char* ThemeColorKeyName(TThemeColorKey AKey);
  // "(r,g,b)", the shipped levels' form; the alpha only when it is not 255.
  static std::string ColorText(const TRGBA& AColor);
  bool KillEmAll() const;
  // The trigger word of the cells marked with ADigit (1..9), untrimmed; empty when missing.
  std::string Trigger(int32_t ADigit) const;
  bool HasTrigger(int32_t ADigit) const;

  const std::vector<TEditDecor>& Decors() const { return FDecors; }
  // Rewrite every decor line as Decor1..DecorN in list order (line breaks in names dropped).
  void SetDecors(const std::vector<TEditDecor>& ADecors);

  // The grid bytes the palette offers, in order: every known kind (the triggers only where the
  // level has that Trig key, or all of them in the menu level), then every unknown byte the
  // grid holds.
  std::vector<char> PaletteCells(bool AMenuLevel) const;

  // What the game could not read: each a short text in that language (code page 1251, quoting
  // the file), in file order.
  std::vector<std::string> ReadProblems(TLanguage ALanguage = lnEnglish) const;

  // Empty when a grid of that size can be edited, otherwise why not.
  static std::string SizeProblem(int64_t AWidth, int64_t AHeight, TLanguage ALanguage = lnEnglish);

  // The raw parts, for the commands that restore them exactly.
  const std::vector<std::string>& Rows() const { return FRows; }
  const std::vector<std::string>& Tail() const { return FTail; }
  void SetTail(const std::vector<std::string>& ATail);
  std::vector<std::string>& MutableRows() { return FRows; }
  // Call after changing rows through MutableRows.
  void RowsChanged() { Refresh(); }
  // For TResizeLevel, which writes the Height key with it.
  void SetGridHeight(int32_t AHeight) { FHeight = AHeight; }

 private:
  std::vector<std::string> FRows;  // the first Height lines (fewer when the file is short)
  std::vector<std::string> FTail;  // every line after them
  bool FFinalLineEnd = true;
  int32_t FWidth = 0, FHeight = 0;
  std::vector<TEditDecor> FDecors;
  // What reading the file found, as texts with their values: worded in either language later.
  std::vector<std::pair<const TFixedText*, std::vector<std::string>>> FReadProblems;

  void Refresh();
  void CollectReadProblems();
  // Where a new line of a key of that rank (KeyRank) goes in the tail.
  size_t InsertionPoint(int ARank) const;
};
