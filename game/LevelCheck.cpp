/*
 * Reads a level's text without loading it and lists what would stop it being played, each finding
 * as a translated message, with a cell where it has one. LevelProblems tests the size first and
 * returns at once if that fails, since all later steps walk the grid. One pass then collects
 * respawn points, exits, hearts and trigger digits; after the checks on these come the open edges,
 * the cells above where the hero must stand, and a flood fill from the respawn point. The texts
 * are templates whose %1, %2 and %3 are filled in as a finding is made.
 */
#include "game/LevelCheck.h"

#include <algorithm>
#include <set>

#include "engine/LevelFile.h"
#include "engine/Text.h"
#include "game/CellKinds.h"

namespace {

std::string CellText(int32_t x, int32_t y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

// In English each follows the level's name; in Russian each is a clause of its own.
const TFixedText cNoSize("Width и Height должны быть больше 0 (сейчас %1)", "needs Width and Height above 0 (has %1)");
const TFixedText cRefusedSize("%1: игра его не примет", "has %1: the game refuses it");
const TFixedText cFewLines("строк в файле %1, а по Height рядов сетки %2", "has %1 lines but Height says %2 grid rows");
const TFixedText cShortRow("в ряду сетки %1 клеток %2, а по Width %3", "grid row %1 has %2 cells but Width says %3");
const TFixedText cNoSpawn("в сетке нет точки появления \"@\"", "has no respawn point \"@\" in its grid");
const TFixedText cSpawns("точек появления \"@\": %1; игра начнёт с последней, %2",
                         "has %1 respawn points \"@\"; the game starts at the last one, %2");
const TFixedText cNoMenuExit("нет выхода \"x\": из меню не выйти", "has no exit \"x\": the menu cannot quit");
const TFixedText cNoExit("нет выхода \"x\": уровень не пройти", "has no exit \"x\": it cannot be finished");
// The digit fills both places: for 3 the text says that cells are marked 3 and the key Trig3 is
// missing.
const TFixedText cNoTrigger("клетки помечены \"%1\", но ключа Trig%1 нет",
                            "marks cells with \"%1\" but has no Trig%1 key");
const TFixedText cOpenEdge("край уровня открыт %1: через него можно выйти или выпасть из уровня",
                           "is open at its edge, %1: a body can walk or fall out of the level there");
// This and the next are not messages of their own: one of them becomes the %1 of cOpenEdge.
const TFixedText cOneCell("в клетке %1", "cell %1");
const TFixedText cCellRun("в клетках от %1 до %2", "cells %1 to %2");
const TFixedText cInsideRock(
    "%1 в клетке %2 внутри скалы: клетка сверху сплошная, а герой выше одной клетки",
    "has %1 at cell %2 inside rock: the cell above it is solid and the hero is taller than a cell");
const TFixedText cSpawnInRock("точка появления \"@\"", "its respawn point \"@\"");
const TFixedText cExitInRock("выход \"x\"", "an exit \"x\"");
const TFixedText cHeartInRock("сердце \"*\"", "a heart \"*\"");
const TFixedText cHeartOutOfReach("до сердца \"*\" в клетке %1 не добраться от точки появления",
                                  "has a heart \"*\" at cell %1 that the respawn point cannot reach");
const TFixedText cExitOutOfReach("ни до одного выхода \"x\" не добраться от точки появления (%1)",
                                 "has no exit \"x\" that the respawn point can reach (%1)");

}  // namespace

std::vector<TLevelProblem> LevelProblems(const std::vector<std::string>& ALines, int32_t ANumber,
                                         TLanguage ALanguage) {
  std::vector<TLevelProblem> problems;
  // Without a cell x and y stay -1. The new problem is put last, which edgeRuns relies on when it
  // widens problems.back().
  auto say = [&](const TFixedText& AText, std::vector<std::string> AValues, int32_t x = -1, int32_t y = -1) {
    problems.push_back(TLevelProblem{AText.FillUtf8(ALanguage, AValues), x, y});
  };
  const int32_t width = StrToIntDef(KeyValueDef(ALines, "Width"), 0);
  const int32_t height = StrToIntDef(KeyValueDef(ALines, "Height"), 0);
  // A missing key counts as 0, so a file with no Width and Height 15 is reported as 0 x 15.
  if (width <= 0 || height <= 0) {
    const std::string size = std::to_string(width) + " x " + std::to_string(height);
    say(cNoSize, {size});
    return problems;
  }
  const std::string size = GridSizeProblem(width, height, ALanguage);
  if (!size.empty()) {
    say(cRefusedSize, {size});
    return problems;
  }
  if (ALines.size() < static_cast<size_t>(height))
    say(cFewLines, {std::to_string(ALines.size()), std::to_string(height)});

  // The grid as the loader reads it: past a short row or a missing row, open space.
  auto cell = [&ALines](int32_t x, int32_t y) -> char {
    if (static_cast<size_t>(y) >= ALines.size()) return ' ';
    const std::string& row = ALines[static_cast<size_t>(y)];
    return static_cast<size_t>(x) < row.size() ? row[static_cast<size_t>(x)] : ' ';
  };
  // Filled row by row, so spawns.back() is the respawn point that the loader, too, ends up with.
  std::vector<std::pair<int32_t, int32_t>> spawns, exits, hearts;
  std::set<char> digits;
  for (int32_t y = 0; y < height; ++y) {
    const size_t cells = static_cast<size_t>(y) < ALines.size() ? ALines[static_cast<size_t>(y)].size() : 0;
    // A row missing altogether is left to cFewLines. The problem sits at the first missing cell:
    // with Width 20 a row of 18 cells gives x = 18.
    if (static_cast<size_t>(y) < ALines.size() && cells < static_cast<size_t>(width))
      say(cShortRow, {std::to_string(y), std::to_string(cells), std::to_string(width)}, static_cast<int32_t>(cells), y);
    for (int32_t x = 0; x < width; ++x) {
      const char c = cell(x, y);
      const TCellKind* kind = FindCellKind(c);
      const TCellThing thing = kind ? kind->Thing : ctNothing;
      if (thing == ctSpawn) spawns.emplace_back(x, y);
      else if (thing == ctExit) exits.emplace_back(x, y);
      else if (thing == ctHeart) hearts.emplace_back(x, y);
      else if (thing == ctTrigger) digits.insert(c);
    }
  }
  if (spawns.empty()) say(cNoSpawn, {});
  if (spawns.size() > 1) {
    const std::string count = std::to_string(spawns.size()), last = CellText(spawns.back().first, spawns.back().second);
    say(cSpawns, {count, last}, spawns.front().first, spawns.front().second);
  }
  if (exits.empty()) say(ANumber == 0 ? cNoMenuExit : cNoExit, {});
  for (char d : digits)
    if (Trim(KeyValueDef(ALines, std::string("Trig") + d)).empty())
      say(cNoTrigger, {std::string(1, d)});
  // A body walks or falls out of the level through an open cell of its outer rows and columns;
  // lava and acid kill before it leaves. Each open run of an edge is one problem.
  auto closed = [&cell](int32_t x, int32_t y) {
    const TCellKind* kind = FindCellKind(cell(x, y));
    return kind && (kind->Solid || kind->Type == liLava || kind->Type == liAcid);
  };
  // Walks length cells from (x0, y0) in steps of (dx, dy). With cells 4 to 6 of the top row open,
  // run grows to 3, the problem covers (4, 0) to (6, 0) and i goes on at 7.
  auto edgeRuns = [&](int32_t x0, int32_t y0, int32_t dx, int32_t dy, int32_t length) {
    for (int32_t i = 0; i < length;) {
      if (closed(x0 + dx * i, y0 + dy * i)) {
        ++i;
        continue;
      }
      int32_t run = 1;
      while (i + run < length && !closed(x0 + dx * (i + run), y0 + dy * (i + run))) ++run;
      const int32_t x = x0 + dx * i, y = y0 + dy * i;
      const std::string from = CellText(x, y), to = CellText(x + dx * (run - 1), y + dy * (run - 1));
      const std::string where =
          run == 1 ? cOneCell.FillUtf8(ALanguage, {from}) : cCellRun.FillUtf8(ALanguage, {from, to});
      say(cOpenEdge, {where}, x, y);
      problems.back().Width = dx != 0 ? run : 1;
      problems.back().Height = dy != 0 ? run : 1;
      i += run;
    }
  };
  edgeRuns(0, 0, 1, 0, width);
  // With a single row the top edge is also the bottom one and would be reported twice.
  if (height > 1) edgeRuns(0, height - 1, 1, 0, width);
  if (height > 2) {
    // The columns leave out the corners, which the two rows have covered: at height 15 they take
    // in rows 1 to 13.
    edgeRuns(0, 1, 0, 1, height - 2);
    if (width > 1) edgeRuns(width - 1, 1, 0, 1, height - 2);
  }
  // The hero is taller than a cell: where he must stand (his start, a heart he takes, the exit he
  // walks into) the cell above has to be open, or he is inside the rock there.
  auto solid = [&cell, width](int32_t x, int32_t y) {
    // Outside the grid counts as rock, so a respawn point in row 0 is reported. There is no test
    // against height because insideRock asks only for the cell above one inside the grid.
    if (x < 0 || y < 0 || x >= width) return true;
    const TCellKind* kind = FindCellKind(cell(x, y));
    return kind && kind->Solid;
  };
  auto insideRock = [&](const std::vector<std::pair<int32_t, int32_t>>& ACells, const TFixedText& AWhat) {
    for (const auto& [x, y] : ACells)
      if (solid(x, y - 1)) say(cInsideRock, {AWhat.FillUtf8(ALanguage, {}), CellText(x, y)}, x, y);
  };
  insideRock(spawns, cSpawnInRock);
  insideRock(exits, cExitInRock);
  insideRock(hearts, cHeartInRock);
  if (spawns.empty()) return problems;

  // Walkable: every cell a body can be in, so all but rock and invisible walls. Gravity and
  // the jump's height are left out: a place this fill cannot reach is surely out of reach,
  // but one it reaches may still need a jump the hero cannot make.
  auto walkable = [&cell](int32_t x, int32_t y) {
    const TCellKind* kind = FindCellKind(cell(x, y));
    return !kind || !kind->Solid;
  };
  std::vector<uint8_t> reached(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  // Rows lie one after another: at width 20 the cell (3, 2) has index 43.
  auto at = [width](int32_t x, int32_t y) {
    return static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
  };
  std::vector<std::pair<int32_t, int32_t>> todo{spawns.back()};
  reached[at(spawns.back().first, spawns.back().second)] = 1;
  while (!todo.empty()) {
    // A copy, not a reference, because pop_back destroys the element right after.
    const auto [x, y] = todo.back();
    todo.pop_back();
    const std::pair<int32_t, int32_t> next[] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
    for (const auto& [nx, ny] : next) {
      if (nx < 0 || ny < 0 || nx >= width || ny >= height || reached[at(nx, ny)] || !walkable(nx, ny)) continue;
      reached[at(nx, ny)] = 1;
      todo.emplace_back(nx, ny);
    }
  }
  for (const auto& [x, y] : hearts)
    if (!reached[at(x, y)])
      say(cHeartOutOfReach, {CellText(x, y)}, x, y);
  // One reachable exit is enough. Without exits none_of would be true, so the first test keeps
  // front() off an empty list.
  if (!exits.empty() &&
      std::none_of(exits.begin(), exits.end(), [&](const auto& E) { return reached[at(E.first, E.second)]; }))
    say(cExitOutOfReach, {CellText(exits.front().first, exits.front().second)}, exits.front().first,
        exits.front().second);
  return problems;
}
