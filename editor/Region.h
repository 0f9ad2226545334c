#pragma once
// A rectangle of cells lifted out of the level with the decors placed on it, for copy, cut and
// paste. A pasted region replaces the cells and decors under it; what would land past the
// level's edge is cut off.
#include <cstdint>
#include <string>
#include <vector>

#include "editor/EditLevel.h"
#include "editor/PaintCells.h"
#include "engine/Values.h"

struct TRegion {
  int32_t Width = 0, Height = 0;
  std::vector<std::string> Rows;   // Height rows of Width cells
  std::vector<TEditDecor> Decors;  // positions from the region's top-left pixel
  bool Empty() const { return Width <= 0 || Height <= 0; }
};

// The cells ACells (corners included, cut to the grid) and the decors placed on them.
TRegion CopyRegion(const TEditLevel& ALevel, const TRect& ACells);
// ACells emptied to back wall, their decors gone.
TPaintCells CutRegion(const TEditLevel& ALevel, const TRect& ACells);
// ARegion put down with its top-left cell at ATopLeft.
TPaintCells PasteRegion(const TEditLevel& ALevel, const TRegion& ARegion, TPoint ATopLeft);
// The cells a region of that size covers with its top-left at ATopLeft, cut to the grid;
// empty (Right < Left) when none is inside.
TRect PastedCells(const TEditLevel& ALevel, const TRegion& ARegion, TPoint ATopLeft);
// The corners in order and cut to the grid.
TRect CellsInGrid(const TEditLevel& ALevel, const TRect& ACells);
