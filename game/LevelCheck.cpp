#include "game/LevelCheck.h"

#include <algorithm>
#include <set>

#include "engine/LevelFile.h"
#include "engine/Text.h"
#include "game/CellKinds.h"

namespace {

std::string CellText(int32_t x, int32_t y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

}  // namespace

std::vector<TLevelProblem> LevelProblems(const std::vector<std::string>& ALines, int32_t ANumber,
                                         TLanguage ALanguage) {
  std::vector<TLevelProblem> problems;
  const bool en = ALanguage == lnEnglish;
  auto say = [&problems](const std::string& AMessage, int32_t x = -1, int32_t y = -1) {
    problems.push_back(TLevelProblem{AMessage, x, y});
  };
  const int32_t width = StrToIntDef(KeyValueDef(ALines, "Width"), 0);
  const int32_t height = StrToIntDef(KeyValueDef(ALines, "Height"), 0);
  if (width <= 0 || height <= 0) {
    const std::string size = std::to_string(width) + " x " + std::to_string(height);
    say(en ? "needs Width and Height above 0 (has " + size + ")"
           : "Width и Height должны быть больше 0 (сейчас " + size + ")");
    return problems;
  }
  const std::string size = GridSizeProblem(width, height, ALanguage);
  if (!size.empty()) {
    say(en ? "has " + size + ": the game refuses it" : size + ": игра его не примет");
    return problems;
  }
  if (ALines.size() < static_cast<size_t>(height))
    say(en ? "has " + std::to_string(ALines.size()) + " lines but Height says " + std::to_string(height) + " grid rows"
           : "строк в файле " + std::to_string(ALines.size()) + ", а по Height рядов сетки " + std::to_string(height));

  // The grid as the loader reads it: past a short row or a missing row, open space.
  auto cell = [&ALines](int32_t x, int32_t y) -> char {
    if (static_cast<size_t>(y) >= ALines.size()) return ' ';
    const std::string& row = ALines[static_cast<size_t>(y)];
    return static_cast<size_t>(x) < row.size() ? row[static_cast<size_t>(x)] : ' ';
  };
  std::vector<std::pair<int32_t, int32_t>> spawns, exits, hearts;
  std::set<char> digits;
  for (int32_t y = 0; y < height; ++y) {
    if (static_cast<size_t>(y) < ALines.size() && ALines[static_cast<size_t>(y)].size() < static_cast<size_t>(width))
      say(en ? "grid row " + std::to_string(y) + " has " + std::to_string(ALines[static_cast<size_t>(y)].size()) +
                   " cells but Width says " + std::to_string(width)
             : "в ряду сетки " + std::to_string(y) + " клеток " +
                   std::to_string(ALines[static_cast<size_t>(y)].size()) + ", а по Width " + std::to_string(width),
          static_cast<int32_t>(ALines[static_cast<size_t>(y)].size()), y);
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
  if (spawns.empty()) say(en ? "has no respawn point \"@\" in its grid" : "в сетке нет точки появления \"@\"");
  if (spawns.size() > 1) {
    const std::string count = std::to_string(spawns.size()), last = CellText(spawns.back().first, spawns.back().second);
    say(en ? "has " + count + " respawn points \"@\"; the game starts at the last one, " + last
           : "точек появления \"@\": " + count + "; игра начнёт с последней, " + last,
        spawns.front().first, spawns.front().second);
  }
  if (exits.empty()) {
    if (ANumber == 0) say(en ? "has no exit \"x\": the menu cannot quit" : "нет выхода \"x\": из меню не выйти");
    else say(en ? "has no exit \"x\": it cannot be finished" : "нет выхода \"x\": уровень не пройти");
  }
  for (char d : digits)
    if (Trim(KeyValueDef(ALines, std::string("Trig") + d)).empty())
      say(en ? std::string("marks cells with \"") + d + "\" but has no Trig" + d + " key"
             : std::string("клетки помечены \"") + d + "\", но ключа Trig" + d + " нет");
  // A body walks or falls out of the level through an open cell of its outer rows and columns;
  // lava and acid kill before it leaves. Each open run of an edge is one problem.
  auto closed = [&cell](int32_t x, int32_t y) {
    const TCellKind* kind = FindCellKind(cell(x, y));
    return kind && (kind->Solid || kind->Type == liLava || kind->Type == liAcid);
  };
  auto edgeRuns = [&](int32_t x0, int32_t y0, int32_t dx, int32_t dy, int32_t length) {
    for (int32_t i = 0; i < length;) {
      if (closed(x0 + dx * i, y0 + dy * i)) {
        ++i;
        continue;
      }
      int32_t run = 1;
      while (i + run < length && !closed(x0 + dx * (i + run), y0 + dy * (i + run))) ++run;
      const int32_t x = x0 + dx * i, y = y0 + dy * i;
      const std::string from = CellText(x, y);
      const std::string where = run == 1 ? "cell " + from : "cells " + from + " to " +
                                                               CellText(x + dx * (run - 1), y + dy * (run - 1));
      const std::string whereRu = run == 1 ? "в клетке " + from : "в клетках от " + from + " до " +
                                                                      CellText(x + dx * (run - 1), y + dy * (run - 1));
      say(en ? "is open at its edge, " + where + ": a body can walk or fall out of the level there"
             : "край уровня открыт " + whereRu + ": через него можно выйти или выпасть из уровня",
          x, y);
      problems.back().Width = dx != 0 ? run : 1;
      problems.back().Height = dy != 0 ? run : 1;
      i += run;
    }
  };
  edgeRuns(0, 0, 1, 0, width);
  if (height > 1) edgeRuns(0, height - 1, 1, 0, width);
  if (height > 2) {
    edgeRuns(0, 1, 0, 1, height - 2);
    if (width > 1) edgeRuns(width - 1, 1, 0, 1, height - 2);
  }
  // The hero is taller than a cell: where he must stand (his start, a heart he takes, the exit he
  // walks into) the cell above has to be open, or he is inside the rock there.
  auto solid = [&cell, width](int32_t x, int32_t y) {
    if (x < 0 || y < 0 || x >= width) return true;
    const TCellKind* kind = FindCellKind(cell(x, y));
    return kind && kind->Solid;
  };
  auto insideRock = [&](const std::vector<std::pair<int32_t, int32_t>>& ACells, const char* AEn, const char* ARu) {
    for (const auto& [x, y] : ACells)
      if (solid(x, y - 1))
        say(en ? std::string("has ") + AEn + " at cell " + CellText(x, y) +
                     " inside rock: the cell above it is solid and the hero is taller than a cell"
               : std::string(ARu) + " в клетке " + CellText(x, y) +
                     " внутри скалы: клетка сверху сплошная, а герой выше одной клетки",
            x, y);
  };
  insideRock(spawns, "its respawn point \"@\"", "точка появления \"@\"");
  insideRock(exits, "an exit \"x\"", "выход \"x\"");
  insideRock(hearts, "a heart \"*\"", "сердце \"*\"");
  if (spawns.empty()) return problems;

  // Walkable: every cell a body can be in, so all but rock and invisible walls. Gravity and
  // the jump's height are left out: a place this fill cannot reach is surely out of reach,
  // but one it reaches may still need a jump the hero cannot make.
  auto walkable = [&cell](int32_t x, int32_t y) {
    const TCellKind* kind = FindCellKind(cell(x, y));
    return !kind || !kind->Solid;
  };
  std::vector<uint8_t> reached(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  auto at = [width](int32_t x, int32_t y) {
    return static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
  };
  std::vector<std::pair<int32_t, int32_t>> todo{spawns.back()};
  reached[at(spawns.back().first, spawns.back().second)] = 1;
  while (!todo.empty()) {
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
      say(en ? "has a heart \"*\" at cell " + CellText(x, y) + " that the respawn point cannot reach"
             : "до сердца \"*\" в клетке " + CellText(x, y) + " не добраться от точки появления",
          x, y);
  if (!exits.empty() &&
      std::none_of(exits.begin(), exits.end(), [&](const auto& E) { return reached[at(E.first, E.second)]; }))
    say(en ? "has no exit \"x\" that the respawn point can reach (" +
                 CellText(exits.front().first, exits.front().second) + ")"
           : "ни до одного выхода \"x\" не добраться от точки появления (" +
                 CellText(exits.front().first, exits.front().second) + ")",
        exits.front().first, exits.front().second);
  return problems;
}
