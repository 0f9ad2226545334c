/*
 * Grows or shrinks a level at one edge, moving cells and decors when that edge is the left or the
 * top. The first Do computes the result and keeps the state before and after; Undo and later calls
 * of Do only put those states back. They replace rows and tail whole, so they must run on the
 * level as this command left or found it.
 */
#include "editor/ResizeAtEdge.h"

#include <algorithm>

#include "editor/EditLevel.h"
#include "editor/ResizeLevel.h"
#include "engine/Language.h"

// Sizes are 64-bit so that the sum cannot overflow before SizeProblem judges it.
void TResizeAtEdge::NewSize(const TEditLevel& ALevel, TLevelEdge AEdge, int32_t ACells, int64_t& AWidth,
                            int64_t& AHeight) {
  AWidth = ALevel.Width();
  AHeight = ALevel.Height();
  if (AEdge == leLeft || AEdge == leRight) AWidth += ACells;
  else AHeight += ACells;
}

TResizeAtEdge::TState TResizeAtEdge::Take(const TEditLevel& ALevel) {
  // The height is stored apart because the number of rows need not equal it; Do has to even them
  // out first.
  return TState{ALevel.Rows(), ALevel.Tail(), ALevel.Height()};
}

void TResizeAtEdge::Put(TEditLevel& ALevel, const TState& AState) {
  ALevel.MutableRows() = AState.Rows;
  ALevel.SetGridHeight(AState.Height);
  ALevel.SetTail(AState.Tail);
}

void TResizeAtEdge::Do(TEditLevel& ALevel) {
  if (FDone) {
    if (!FEmpty) Put(ALevel, FAfter);
    return;
  }
  FDone = true;
  int64_t w64 = 0, h64 = 0;
  NewSize(ALevel, FEdge, FCells, w64, h64);
  // Decided before anything is touched: a zero or refused resize leaves the level alone and counts
  // as empty from then on.
  if (FCells == 0 || !TEditLevel::SizeProblem(w64, h64).empty()) {
    FEmpty = true;
    return;
  }
  FBefore = Take(ALevel);
  const int32_t oldW = ALevel.Width(), oldH = ALevel.Height();
  const int32_t w = static_cast<int32_t>(w64), h = static_cast<int32_t>(h64);
  // Content moves right or down by this much (negative: left or up).
  const int32_t dx = FEdge == leLeft ? FCells : 0, dy = FEdge == leTop ? FCells : 0;
  std::vector<std::string>& rows = ALevel.MutableRows();
  // Every row as the game reads it, so that a short row moves as its cells do.
  rows.resize(static_cast<size_t>(oldH));
  for (std::string& row : rows) row.resize(static_cast<size_t>(oldW), ' ');
  // Only one of dx and dy can be nonzero, so new top rows at the old width are already right.
  if (dy > 0) rows.insert(rows.begin(), static_cast<size_t>(dy), std::string(static_cast<size_t>(oldW), ' '));
  if (dy < 0) rows.erase(rows.begin(), rows.begin() + std::min<ptrdiff_t>(-dy, static_cast<ptrdiff_t>(rows.size())));
  for (std::string& row : rows) {
    if (dx > 0) row.insert(0, static_cast<size_t>(dx), ' ');
    if (dx < 0) row.erase(0, std::min(static_cast<size_t>(-dx), row.size()));
  }
  // The size keys and the far edges as the plain resize writes them.
  TResizeLevel resize(w, h);
  resize.Do(ALevel);
  // Which cells are new: those the old grid did not cover once moved.
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      // Maps a cell back to its old place. Growing a width of 10 by 2 on the left makes columns 0
      // and 1 new, since ox is -2 and -1; column 2 maps to 0 and keeps its content. New cells on
      // the border become '#', others '.'. After a shrink every cell maps inside the old grid, and
      // this loop writes nothing.
      const int32_t ox = x - dx, oy = y - dy;
      if (ox >= 0 && oy >= 0 && ox < oldW && oy < oldH) continue;
      const bool outer = x == 0 || y == 0 || x == w - 1 || y == h - 1;
      rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = outer ? '#' : '.';
    }
  ALevel.RowsChanged();
  if (dx != 0 || dy != 0) {
    std::vector<TEditDecor> decors = ALevel.Decors();
    for (TEditDecor& d : decors) {
      // Decors are placed in pixels, 32 to a cell, so 2 columns added on the left move them by 64.
      d.X += 32 * dx;
      d.Y += 32 * dy;
    }
    ALevel.SetDecors(decors);
  }
  FAfter = Take(ALevel);
  // A resize that changed nothing counts as empty, so Undo and a repeated Do skip it.
  FEmpty = FAfter.Rows == FBefore.Rows && FAfter.Tail == FBefore.Tail && FAfter.Height == FBefore.Height;
}

void TResizeAtEdge::Undo(TEditLevel& ALevel) {
  if (FDone && !FEmpty) Put(ALevel, FBefore);
}

std::string TResizeAtEdge::Description(TLanguage ALanguage) const {
  // Indexed by FEdge, so the order must match the values of TLevelEdge.
  static const TFixedText cEdges[] = {{"слева", "left"}, {"сверху", "top"}, {"справа", "right"}, {"снизу", "bottom"}};
  static const TFixedText cGrow("больше на %1 %2", "grow by %1 at the %2");
  static const TFixedText cShrink("меньше на %1 %2", "shrink by %1 at the %2");
  const int32_t n = FCells < 0 ? -FCells : FCells;
  return (FCells > 0 ? cGrow : cShrink).Fill(ALanguage, {std::to_string(n), cEdges[FEdge].Text(ALanguage)});
}
