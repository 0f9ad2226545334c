/*
 * Builds lists of cell changes for the painting tools and applies them to the level as one command
 * that can be undone, redone and merged. The first Do drops changes that alter nothing, records
 * each old byte, then adjusts decors and pool surfaces. The level's tail is kept from before and
 * after that work, so Undo and a later Do put it back instead of computing it again.
 */
#include "editor/PaintCells.h"

#include <algorithm>
#include <cstdlib>

#include "editor/PoolSurface.h"
#include "engine/Language.h"

// Integer line stepping with both ends included; equal ends give one cell. A pass may move along
// both axes, so neighbours can touch by a corner only. From (0,0) to (3,1) err starts at 2 and the
// cells are (0,0), (1,0), (2,1), (3,1).
std::vector<TPoint> CellLine(TPoint A, TPoint B) {
  std::vector<TPoint> cells;
  const int32_t dx = std::abs(B.X - A.X), dy = -std::abs(B.Y - A.Y);
  const int32_t sx = A.X < B.X ? 1 : -1, sy = A.Y < B.Y ? 1 : -1;
  int32_t err = dx + dy;
  for (TPoint p = A;;) {
    cells.push_back(p);
    if (p == B) break;
    const int32_t e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      p.X += sx;
    }
    if (e2 <= dx) {
      err += dx;
      p.Y += sy;
    }
  }
  return cells;
}

TPaintCells::TPaintCells(int32_t x, int32_t y, char ACell) { Add(x, y, ACell); }

TPaintCells TPaintCells::Rectangle(int32_t x0, int32_t y0, int32_t x1, int32_t y1, char ACell,
                                   const TEditLevel& ALevel) {
  TPaintCells paint;
  // The corners may come in any order and are clipped to the grid: x from 2 to -3 covers 0 to 2. A
  // rectangle wholly outside leaves the loops empty.
  const int32_t left = std::max(0, std::min(x0, x1)), right = std::min(ALevel.Width() - 1, std::max(x0, x1));
  const int32_t top = std::max(0, std::min(y0, y1)), bottom = std::min(ALevel.Height() - 1, std::max(y0, y1));
  for (int32_t y = top; y <= bottom; ++y)
    for (int32_t x = left; x <= right; ++x) paint.Add(x, y, ACell);
  return paint;
}

TPaintCells TPaintCells::Line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, char ACell) {
  TPaintCells paint;
  for (const TPoint& p : CellLine(TPoint{x0, y0}, TPoint{x1, y1})) paint.Add(p.X, p.Y, ACell);
  static const TFixedText cLine("линия", "draw a line");
  paint.Describe(cLine);
  return paint;
}

TPaintCells TPaintCells::Fill(int32_t x, int32_t y, char ACell, const TEditLevel& ALevel) {
  TPaintCells paint;
  static const TFixedText cFill("заливка", "fill");
  paint.Describe(cFill);
  if (!ALevel.InGrid(x, y)) return paint;
  const char kind = ALevel.Cell(x, y);
  if (kind == ACell) return paint;
  const size_t w = static_cast<size_t>(ALevel.Width());
  std::vector<uint8_t> seen(w * static_cast<size_t>(ALevel.Height()), 0);
  std::vector<TPoint> todo{TPoint{x, y}};
  // A cell is marked when it is queued, not when it is taken out, so one reached from several
  // neighbours is still added once.
  seen[static_cast<size_t>(y) * w + static_cast<size_t>(x)] = 1;
  while (!todo.empty()) {
    const TPoint p = todo.back();
    todo.pop_back();
    paint.Add(p.X, p.Y, ACell);
    for (const TPoint n : {TPoint{p.X + 1, p.Y}, TPoint{p.X - 1, p.Y}, TPoint{p.X, p.Y + 1}, TPoint{p.X, p.Y - 1}}) {
      if (!ALevel.InGrid(n.X, n.Y) || ALevel.Cell(n.X, n.Y) != kind) continue;
      uint8_t& s = seen[static_cast<size_t>(n.Y) * w + static_cast<size_t>(n.X)];
      if (s) continue;
      s = 1;
      todo.push_back(n);
    }
  }
  // Row by row, so that the surface decors of a filled pool go in reading order.
  std::sort(paint.FChanges.begin(), paint.FChanges.end(),
            [](const TChange& A, const TChange& B) { return A.Y != B.Y ? A.Y < B.Y : A.X < B.X; });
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
  // A redo: FChanges was already filtered by the first run, and the saved tail stands in for the
  // decor and pool steps.
  if (FDone) {
    for (TChange& change : FChanges) change.Before = ALevel.SetCell(change.X, change.Y, change.New);
    ALevel.SetTail(FTailAfter);
    return;
  }
  FTailBefore = ALevel.Tail();
  // Cells outside the grid and cells that already hold the byte are no edit.
  std::vector<TPoint> touched;
  // The test reads the level as it changes, so a repeated cell with the same byte is kept once.
  std::vector<TChange> kept;
  for (TChange& change : FChanges) {
    if (!ALevel.InGrid(change.X, change.Y) || ALevel.Cell(change.X, change.Y) == change.New) continue;
    change.Before = ALevel.SetCell(change.X, change.Y, change.New);
    touched.push_back(TPoint{change.X, change.Y});
    kept.push_back(change);
  }
  FChanges = std::move(kept);
  if (FRemoveIn || !FAdded.empty()) {
    std::vector<TEditDecor> decors = ALevel.Decors();
    if (FRemoveIn) {
      const TRect r = *FRemoveIn;
      std::erase_if(decors, [&r](const TEditDecor& D) {
        return D.X >= r.Left && D.X < r.Right && D.Y >= r.Top && D.Y < r.Bottom;
      });
    }
    decors.insert(decors.end(), FAdded.begin(), FAdded.end());
    if (decors != ALevel.Decors()) ALevel.SetDecors(decors);
  }
  // Runs after the cells and decors are in place and before the tail is saved, so redo brings its
  // result back too.
  KeepPoolSurfaces(ALevel, touched);
  FTailAfter = ALevel.Tail();
  FDone = true;
}

void TPaintCells::Undo(TEditLevel& ALevel) {
  // Backwards, because a merged command can hold one cell twice: painted a to b, then b to c, it
  // must return to b and then to a.
  for (auto it = FChanges.rbegin(); it != FChanges.rend(); ++it) ALevel.UndoCell(it->X, it->Y, it->Before);
  if (FTailBefore != ALevel.Tail()) ALevel.SetTail(FTailBefore);
}

std::string TPaintCells::Description(TLanguage ALanguage) const {
  static const TFixedText cOne("клетка", "paint a cell"), cMany("клетки: %1", "paint %1 cells");
  if (FWords) return FWords->Text(ALanguage);
  return FChanges.size() == 1 ? cOne.Text(ALanguage) : cMany.Fill(ALanguage, {std::to_string(FChanges.size())});
}

// ANext must already have been done on top of this command, since its old bytes and FTailAfter are
// taken as they are. This command's own FTailBefore stays, so one Undo goes back to before both.
bool TPaintCells::Merge(TEditCommand& ANext) {
  auto* next = dynamic_cast<TPaintCells*>(&ANext);
  if (!next) return false;
  FChanges.insert(FChanges.end(), next->FChanges.begin(), next->FChanges.end());
  FTailAfter = next->FTailAfter;
  return true;
}
