/*
 * Holds a level as its text lines and edits it while keeping the lines it does not understand.
 * Load splits the lines by Height into grid rows (FRows) and the key lines after them (FTail), and
 * Save joins both again. Width and the decor list are copies derived from those lines, so methods
 * that change keys end with Refresh. Cell edits work on FRows alone and return a record for
 * undoing them. CollectReadProblems runs at the end of Load and notes where the game would read
 * the file differently than its text suggests.
 */
#include "editor/EditLevel.h"

#include <algorithm>
#include <set>

#include "engine/LevelFile.h"
#include "engine/Storage.h"
#include "engine/Text.h"
#include "game/CellKinds.h"
#include "platform/Files.h"

namespace {

// A line break inside a value would become a new line at saving, and the next load would read it
// as a row or key of its own.
std::string WithoutLineBreaks(std::string S) {
  std::erase_if(S, [](char C) { return C == '\r' || C == '\n'; });
  return S;
}

// The text before a line's first "=", or nothing (false) for a line without one.
bool KeyName(const std::string& ALine, std::string& AName) {
  const size_t eq = ALine.find('=');
  if (eq == std::string::npos) return false;
  AName = ALine.substr(0, eq);
  return true;
}

bool IsDecorKey(const std::string& AName) { return AName.size() >= 5 && SameText(AName.substr(0, 5), "Decor"); }

// Where a key stands in the shipped levels' key order; -1 for a key outside it.
int KeyRank(const std::string& AName) {
  static const char* const order[] = {"Width", "Height", "KillEmAll", "BackWallColor", "SideWallColor",
                                      "PlatformColor"};
  for (int i = 0; i < 6; ++i)
    if (SameText(AName, order[i])) return i;
  // Trig1 takes rank 6 and Trig4 rank 9, since '4' - '1' is 3; the decors come after them at 15.
  if (AName.size() == 5 && SameText(AName.substr(0, 4), "Trig") && IsTriggerCell(AName[4]))
    return 6 + (AName[4] - '1');
  if (IsDecorKey(AName)) return 15;
  return -1;
}

// A decor line as the loader reads it.
bool ParseDecorLine(const std::string& ALine, TEditDecor& ADecor) {
  std::string key, position;
  if (SplitDecorLine(ALine, key, ADecor.Name, position) != TDecorLine::Decor) return false;
  const TPoint p = ClampCoordinate(PointFromString(position));
  ADecor.X = p.X;
  ADecor.Y = p.Y;
  return true;
}

}  // namespace

TEditLevel::TEditLevel() { Refresh(); }

bool TEditLevel::Load(const std::string& ABytes, std::string& Error) {
  // Judged before the text is copied: a grid beyond the limits, or more lines than the game
  // reads, may come with a huge file.
  if (ABytes.size() > csMaxTextBytes) {
    Error = "the level has " + std::to_string(ABytes.size()) + " bytes, more than the " +
            std::to_string(csMaxTextBytes >> 20) + " MiB a level may have";
    return false;
  }
  // Every refusal comes before the first member is assigned, so a failed Load leaves the document
  // as it was.
  std::string size = TextLinesProblem(ABytes);
  if (size.empty()) size = LevelTextSizeProblem(ABytes);
  if (!size.empty()) {
    Error = "the level has " + size;
    return false;
  }
  const std::string text = DecodeTextResource(ABytes);
  std::vector<std::string> lines = SplitLines(text);
  // Height decides where the grid ends: 30 lines with Height=24 give 24 rows and 6 tail lines.
  // With Height=40 all 30 lines become rows, keys included, and the tail is empty. A missing,
  // unreadable or negative Height counts as 0 and puts every line in the tail.
  const int32_t h = std::max(0, StrToIntDef(KeyValueDef(lines, "Height"), 0));
  const size_t rows = std::min(lines.size(), static_cast<size_t>(h));
  FRows.assign(lines.begin(), lines.begin() + static_cast<ptrdiff_t>(rows));
  FTail.assign(lines.begin() + static_cast<ptrdiff_t>(rows), lines.end());
  // Remembered for Save, which ends the last line only if the file did.
  FFinalLineEnd = !text.empty() && (text.back() == '\n' || text.back() == '\r');
  FHeight = h;
  Refresh();
  CollectReadProblems();
  return true;
}

bool TEditLevel::LoadFromStorage(TStorage& AStorage, int32_t ANumber, std::string& Error) {
  const std::string resName = LevelResName(ANumber);
  // The mod folder's own file, even one the game passes over for the pack's: editing the
  // pack's level instead would overwrite the file at the first save.
  TModFolder* mod = AStorage.ModFolder();
  if (!AStorage.HasOverride(resName) && mod && mod->Has(resName)) {
    const std::string path = mod->PathOf(resName);
    std::string bytes, why;
    if (platform::ReadWholeFile(path, TModFolder::csMaxFileSize, bytes, why) != platform::TFileRead::Read) {
      Error = "cannot read " + path + (why.empty() ? std::string() : ": " + why);
      return false;
    }
    if (Load(bytes, Error)) return true;
    Error = path + ": " + Error;
    return false;
  }
  TMemoryStream ms;
  if (!AStorage.GetRes(resName, ms)) {
    Error = "there is no level " + std::to_string(ANumber) + " in the mod folder or the pack";
    return false;
  }
  return Load(std::string(ms.Data.begin(), ms.Data.end()), Error);
}

// Makes a room of back wall framed by rock one cell thick. Both sides must be at least 1, which
// SizeProblem checks; the keys are listed in KeyRank order.
TEditLevel TEditLevel::NewLevel(int32_t AWidth, int32_t AHeight) {
  TEditLevel level;
  for (int32_t y = 0; y < AHeight; ++y) {
    std::string row(static_cast<size_t>(AWidth), '.');
    for (int32_t x = 0; x < AWidth; ++x)
      if (x == 0 || y == 0 || x == AWidth - 1 || y == AHeight - 1) row[static_cast<size_t>(x)] = '#';
    level.FRows.push_back(std::move(row));
  }
  level.FTail = {"Width=" + std::to_string(AWidth), "Height=" + std::to_string(AHeight), "KillEmAll=False",
                 "BackWallColor=(84,92,80)", "SideWallColor=(223,210,178)", "PlatformColor=(160,124,80)"};
  level.FHeight = AHeight;
  level.Refresh();
  return level;
}

// With keys in the tail, 20 rows and Height=24 get 4 empty lines before the keys. With no tail
// nothing follows the grid, so it stays short.
std::vector<std::string> TEditLevel::Lines() const {
  std::vector<std::string> lines = FRows;
  // Lines after a short grid would be read as its rows: missing rows are written empty.
  if (!FTail.empty() && lines.size() < static_cast<size_t>(FHeight)) lines.resize(static_cast<size_t>(FHeight));
  lines.insert(lines.end(), FTail.begin(), FTail.end());
  return lines;
}

std::string TEditLevel::Save() const {
  std::string out;
  const std::vector<std::string> lines = Lines();
  // Line ends are written as CR LF whatever the loaded file used.
  for (size_t i = 0; i < lines.size(); ++i) out += (i > 0 ? "\r\n" : "") + lines[i];
  if (!lines.empty() && FFinalLineEnd) out += "\r\n";
  return out;
}

// A space means that no cell is stored there, outside the grid or past the end of a short row; it
// is not the '.' of back wall.
char TEditLevel::Cell(int32_t x, int32_t y) const {
  if (x < 0 || y < 0 || static_cast<size_t>(y) >= FRows.size()) return ' ';
  const std::string& row = FRows[static_cast<size_t>(y)];
  return static_cast<size_t>(x) < row.size() ? row[static_cast<size_t>(x)] : ' ';
}

// Records the cell, the row count and the row's length before changing anything, with -1 for a row
// that does not exist yet. Outside the grid nothing changes, and undoing the record changes
// nothing either.
TCellUndo TEditLevel::SetCell(int32_t x, int32_t y, char ACell) {
  TCellUndo undo;
  undo.Old = Cell(x, y);
  undo.OldRowCount = FRows.size();
  undo.OldRowLength =
      static_cast<size_t>(y) < FRows.size() ? static_cast<int64_t>(FRows[static_cast<size_t>(y)].size()) : -1;
  if (!InGrid(x, y)) return undo;
  if (static_cast<size_t>(y) >= FRows.size()) FRows.resize(static_cast<size_t>(y) + 1);
  std::string& row = FRows[static_cast<size_t>(y)];
  // A short row is filled up with back wall: setting x = 14 in a row of 10 makes it 15 long, with
  // '.' at 10 to 13.
  if (static_cast<size_t>(x) >= row.size()) row.resize(static_cast<size_t>(x) + 1, '.');
  row[static_cast<size_t>(x)] = ACell;
  return undo;
}

// Several cells must be undone in the reverse order of their SetCell calls, because each record
// describes the rows just before its own call. Cutting the rows back to their old sizes removes
// the padding SetCell added, so the saved text is the same as before.
void TEditLevel::UndoCell(int32_t x, int32_t y, const TCellUndo& AUndo) {
  if (static_cast<size_t>(y) < FRows.size()) {
    std::string& row = FRows[static_cast<size_t>(y)];
    if (static_cast<size_t>(x) < row.size()) row[static_cast<size_t>(x)] = AUndo.Old;
    if (AUndo.OldRowLength >= 0) row.resize(static_cast<size_t>(AUndo.OldRowLength));
  }
  FRows.resize(AUndo.OldRowCount);
}

// The rows are searched too, since a file with too few lines has its keys counted as rows. An
// absent key and an empty value both give an empty string; HasKey tells them apart.
std::string TEditLevel::Key(const std::string& AKey) const {
  std::string value;
  if (FindKeyValue(FRows, AKey, value) || FindKeyValue(FTail, AKey, value)) return value;
  return std::string();
}

bool TEditLevel::HasKey(const std::string& AKey) const {
  std::string value;
  return FindKeyValue(FRows, AKey, value) || FindKeyValue(FTail, AKey, value);
}

void TEditLevel::SetKey(const std::string& AKey, const std::string& AValue) {
  const std::string value = WithoutLineBreaks(AValue);
  std::string name;
  for (std::vector<std::string>* lines : {&FRows, &FTail})
    for (std::string& line : *lines)
      if (KeyName(line, name) && SameText(name, AKey)) {
        // Keeps the key as the file spells it and leaves the line in its place.
        line = name + "=" + value;
        Refresh();
        return;
      }
  const size_t at = InsertionPoint(KeyRank(AKey));
  FTail.insert(FTail.begin() + static_cast<ptrdiff_t>(at), AKey + "=" + value);
  Refresh();
}

// With Width, Height and BackWallColor in the tail, KillEmAll has rank 2; the last key not ranked
// above it is Height at index 1, so it goes in at 2. A name without a rank goes to the end, and
// lines without one are passed over in the search.
size_t TEditLevel::InsertionPoint(int ARank) const {
  if (ARank < 0) return FTail.size();
  // After the last key that comes before it, else before the first that comes after it.
  ptrdiff_t after = -1, before = -1;
  std::string name;
  for (size_t i = 0; i < FTail.size(); ++i) {
    if (!KeyName(FTail[i], name)) continue;
    const int r = KeyRank(name);
    if (r < 0) continue;
    if (r <= ARank) after = static_cast<ptrdiff_t>(i);
    else if (before < 0) before = static_cast<ptrdiff_t>(i);
  }
  if (after >= 0) return static_cast<size_t>(after) + 1;
  if (before >= 0) return static_cast<size_t>(before);
  return FTail.size();
}

const char* TEditLevel::ThemeColorKeyName(TThemeColorKey AKey) {
  switch (AKey) {
    case tcBackWall: return "BackWallColor";
    case tcSideWall: return "SideWallColor";
    case tcPlatform: return "PlatformColor";
  }
  return "BackWallColor";
}

std::string TEditLevel::ThemeColorText(TThemeColorKey AKey) const { return Key(ThemeColorKeyName(AKey)); }

TRGBA TEditLevel::ThemeColor(TThemeColorKey AKey) const {
  TRGBA color = colorWhite;
  color.FromString(ThemeColorText(AKey));
  return color;
}

std::string TEditLevel::ColorText(const TRGBA& AColor) {
  std::string text = "(" + std::to_string(AColor.R) + "," + std::to_string(AColor.G) + "," + std::to_string(AColor.B);
  // Full opacity is left out: (84,92,80), but (84,92,80,128) for an alpha of 128.
  if (AColor.A != 255) text += "," + std::to_string(AColor.A);
  return text + ")";
}

bool TEditLevel::KillEmAll() const { return StrToBoolDef(Key("KillEmAll"), false); }

std::string TEditLevel::Trigger(int32_t ADigit) const { return Key("Trig" + std::to_string(ADigit)); }

bool TEditLevel::HasTrigger(int32_t ADigit) const { return HasKey("Trig" + std::to_string(ADigit)); }

// Replaces the decor lines with a numbered block where the first of them stood, leaving the other
// lines in order. A line that ParseDecorLine refuses, such as one without "@", is not a decor and
// stays. With two decors given, the lines Width, Decor3, Note, Decor7 become Width, Decor1,
// Decor2, Note.
void TEditLevel::SetDecors(const std::vector<TEditDecor>& ADecors) {
  std::vector<std::string> tail;
  ptrdiff_t at = -1;
  TEditDecor decor;
  for (const std::string& line : FTail) {
    if (ParseDecorLine(line, decor)) {
      if (at < 0) at = static_cast<ptrdiff_t>(tail.size());
      continue;
    }
    tail.push_back(line);
  }
  std::vector<std::string> block;
  for (size_t i = 0; i < ADecors.size(); ++i)
    block.push_back("Decor" + std::to_string(i + 1) + "=" + WithoutLineBreaks(ADecors[i].Name) + "@(" +
                    std::to_string(ADecors[i].X) + "," + std::to_string(ADecors[i].Y) + ")");
  // InsertionPoint reads FTail, so the stripped lines must be in place before it is asked.
  FTail = std::move(tail);
  if (at < 0) at = static_cast<ptrdiff_t>(InsertionPoint(KeyRank("Decor")));
  FTail.insert(FTail.begin() + at, block.begin(), block.end());
  Refresh();
}

std::vector<char> TEditLevel::PaletteCells(bool AMenuLevel) const {
  std::set<unsigned char> used;
  for (const std::string& row : FRows)
    for (size_t x = 0; x < row.size() && x < static_cast<size_t>(FWidth); ++x)
      used.insert(static_cast<unsigned char>(row[x]));
  std::vector<char> cells;
  // A trigger cell is offered once its key exists: '3' - '0' asks for Trig3.
  for (const TCellKind& kind : CellKinds())
    if (kind.InPalette || AMenuLevel || HasTrigger(kind.Cell - '0') ||
        used.count(static_cast<unsigned char>(kind.Cell)))
      cells.push_back(kind.Cell);
  // Characters the table does not know are offered as well if the level uses them, so they can
  // still be painted.
  for (unsigned char c : used)
    if (!FindCellKind(static_cast<char>(c))) cells.push_back(static_cast<char>(c));
  return cells;
}

std::string TEditLevel::SizeProblem(int64_t AWidth, int64_t AHeight, TLanguage ALanguage) {
  static const TFixedText cTooSmall("сетка %1 x %2 клеток; сторона должна быть не меньше 1",
                                    "a grid of %1 x %2 cells; a side must be at least 1");
  // UTF-8, as the grid's other size problem is.
  if (AWidth < 1 || AHeight < 1)
    return cTooSmall.FillUtf8(ALanguage, {std::to_string(AWidth), std::to_string(AHeight)});
  return GridSizeProblem(AWidth, AHeight, ALanguage);
}

// Problems are kept as a text and its values, so they can be put into words in any language after
// loading.
std::vector<std::string> TEditLevel::ReadProblems(TLanguage ALanguage) const {
  std::vector<std::string> texts;
  for (const auto& [text, values] : FReadProblems) texts.push_back(text->Fill(ALanguage, values));
  return texts;
}

void TEditLevel::SetTail(const std::vector<std::string>& ATail) {
  FTail = ATail;
  Refresh();
}

// Brings the derived fields in line with the text. Width may stand among the rows, so it is read
// through Key; decors are taken from the tail alone. FHeight is not derived here: Load and
// NewLevel set it.
void TEditLevel::Refresh() {
  FWidth = std::max(0, StrToIntDef(Key("Width"), 0));
  FDecors.clear();
  TEditDecor decor;
  for (const std::string& line : FTail)
    if (ParseDecorLine(line, decor)) FDecors.push_back(decor);
}

namespace {

const TFixedText cKeyMissing("нет ключа %1: игра читает 0", "%1 is missing: the game reads 0");
const TFixedText cKeyNotNumber("%1 не число (%2): игра читает 0", "%1 is not a number (%2): the game reads 0");
const TFixedText cRowIsKey("ряд сетки %1 читается и как ключ %2: в сетке не хватает строк",
                           "grid row %1 is also read as the key %2: the grid is missing lines");
const TFixedText cFewRows("рядов в сетке %1, а по Height %2: недостающие ряды будут задней стеной",
                          "the grid has %1 rows but Height says %2: the missing rows are back wall");
const TFixedText cShortRow("в ряду сетки %1 клеток %2, а по Width %3: недостающие клетки будут задней стеной",
                           "grid row %1 has %2 cells but Width says %3: the missing cells are back wall");
const TFixedText cBadKillEmAll("KillEmAll не True, не False и не число (%1): игра читает False",
                               "KillEmAll is not True, False or a number (%1): the game reads False");
const TFixedText cColourMissing("нет ключа %1: игра берёт белый", "%1 is missing: the game uses white");
const TFixedText cNotColour("%1 не цвет (r,g,b) от 0 до 255 (%2): игра читает %3",
                            "%1 is not a colour (r,g,b) of 0 to 255 (%2): the game reads %3");
const TFixedText cNoAt("в строке %1 (%2) нет \"@\": игра её пропускает",
                       "line %1 (%2) has no \"@\": the game skips it");
const TFixedText cBadPlace("в строке %1 (%2) место %3, а не (x,y)", "line %1 (%2) has the position %3, not (x,y)");

}  // namespace

void TEditLevel::CollectReadProblems() {
  FReadProblems.clear();
  // The values quote the file's own bytes.
  auto say = [this](const TFixedText& AText, std::vector<std::string> AValues) {
    // Only the address of the text is kept, so AText must outlive the document, as the constants
    // above do.
    FReadProblems.emplace_back(&AText, std::move(AValues));
  };
  for (const char* key : {"Width", "Height"}) {
    std::string value;
    int32_t n = 0;
    if (!HasKey(key)) say(cKeyMissing, {key});
    else if (!TryStrToInt(value = Key(key), n)) say(cKeyNotNumber, {key, QuoteToken(value)});
  }
  std::string rowKey;
  // Ranks 0 to 14 are reported; decor lines (15) and unknown names in a row are not.
  for (size_t y = 0; y < FRows.size(); ++y)
    if (KeyName(FRows[y], rowKey) && KeyRank(rowKey) >= 0 && KeyRank(rowKey) < 15)
      say(cRowIsKey, {std::to_string(y), rowKey});
  if (FRows.size() < static_cast<size_t>(FHeight))
    say(cFewRows, {std::to_string(FRows.size()), std::to_string(FHeight)});
  for (size_t y = 0; y < FRows.size(); ++y)
    if (FRows[y].size() < static_cast<size_t>(FWidth))
      say(cShortRow, {std::to_string(y), std::to_string(FRows[y].size()), std::to_string(FWidth)});
  if (HasKey("KillEmAll")) {
    const std::string value = Trim(Key("KillEmAll"));
    int32_t n = 0;
    if (!SameText(value, "True") && !SameText(value, "False") && !TryStrToInt(value, n))
      say(cBadKillEmAll, {QuoteToken(value)});
  }
  for (TThemeColorKey key : {tcBackWall, tcSideWall, tcPlatform}) {
    const std::string text = ThemeColorText(key), name = ThemeColorKeyName(key);
    if (!HasKey(name)) say(cColourMissing, {name});
    else if (!IsColorText(text)) say(cNotColour, {name, QuoteToken(text), ColorText(ThemeColor(key))});
  }
  std::string key, name, position;
  for (size_t i = 0; i < FTail.size(); ++i) {
    const TDecorLine kind = SplitDecorLine(FTail[i], key, name, position);
    const std::string line = std::to_string(FRows.size() + i + 1);
    if (kind == TDecorLine::NoAt) say(cNoAt, {line, key});
    else if (kind == TDecorLine::Decor && !IsPointText(position)) say(cBadPlace, {line, key, QuoteToken(position)});
  }
}
