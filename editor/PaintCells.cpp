#include "editor/PaintCells.h"

#include <algorithm>

#include "engine/Language.h"

TPaintCells::TPaintCells(int32_t x, int32_t y, char ACell) { Add(x, y, ACell); }

TPaintCells TPaintCells::Rectangle(int32_t x0, int32_t y0, int32_t x1, int32_t y1, char ACell,
                                   const TEditLevel& ALevel) {
  TPaintCells paint;
  const int32_t left = std::max(0, std::min(x0, x1)), right = std::min(ALevel.Width() - 1, std::max(x0, x1));
  const int32_t top = std::max(0, std::min(y0, y1)), bottom = std::min(ALevel.Height() - 1, std::max(y0, y1));
  for (int32_t y = top; y <= bottom; ++y)
    for (int32_t x = left; x <= right; ++x) paint.Add(x, y, ACell);
  return paint;
}

void TPaintCells::Add(int32_t x, int32_t y, char ACell) {
  TChange change;
  change.X = x;
  change.Y = y;
  change.New = ACell;
  FChanges.push_back(change);
}

void TPaintCells::Do(TEditLevel& ALevel) {
  if (!FDone) {
    // Cells outside the grid and cells that already hold the byte are no edit.
    std::erase_if(FChanges,
                  [&ALevel](const TChange& C) { return !ALevel.InGrid(C.X, C.Y) || ALevel.Cell(C.X, C.Y) == C.New; });
    FDone = true;
  }
  for (TChange& change : FChanges) change.Before = ALevel.SetCell(change.X, change.Y, change.New);
}

void TPaintCells::Undo(TEditLevel& ALevel) {
  for (auto it = FChanges.rbegin(); it != FChanges.rend(); ++it) ALevel.UndoCell(it->X, it->Y, it->Before);
}

std::string TPaintCells::Description() const {
  const std::string count = std::to_string(FChanges.size());
  if (CurrentLanguage() == lnRussian) return FChanges.size() == 1 ? std::string("клетка") : "клетки: " + count;
  return FChanges.size() == 1 ? std::string("paint a cell") : "paint " + count + " cells";
}

bool TPaintCells::Merge(TEditCommand& ANext) {
  auto* next = dynamic_cast<TPaintCells*>(&ANext);
  if (!next) return false;
  FChanges.insert(FChanges.end(), next->FChanges.begin(), next->FChanges.end());
  return true;
}
