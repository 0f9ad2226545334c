/*
 * Lifts rectangles of cells and decors out of a level and prepares commands that clear them or put
 * them down. Nothing here changes the level: CutRegion and PasteRegion return a TPaintCells that
 * does so when it is done. Cell rectangles include their right and bottom edges, while pixel
 * rectangles exclude them.
 */
#include "editor/Region.h"

#include <algorithm>

namespace {

constexpr int32_t cCell = 32;

// The + 1 takes in the whole last cell: columns 2 to 3 become pixels 64 to 128, where 127 is
// inside and 128 belongs to column 4.
TRect PixelsOf(const TRect& ACells) {
  return TRect{cCell * ACells.Left, cCell * ACells.Top, cCell * (ACells.Right + 1), cCell * (ACells.Bottom + 1)};
}

bool Inside(const TRect& APixels, int32_t x, int32_t y) {
  return x >= APixels.Left && x < APixels.Right && y >= APixels.Top && y < APixels.Bottom;
}

}  // namespace

TRect CellsInGrid(const TEditLevel& ALevel, const TRect& ACells) {
  // A rectangle wholly outside comes back with its ends crossed: columns 12 to 15 in a grid 10
  // wide give Left 12, Right 9. CopyRegion takes that as nothing to copy.
  return TRect{std::max(0, std::min(ACells.Left, ACells.Right)), std::max(0, std::min(ACells.Top, ACells.Bottom)),
               std::min(ALevel.Width() - 1, std::max(ACells.Left, ACells.Right)),
               std::min(ALevel.Height() - 1, std::max(ACells.Top, ACells.Bottom))};
}

TRegion CopyRegion(const TEditLevel& ALevel, const TRect& ACells) {
  TRegion region;
  const TRect r = CellsInGrid(ALevel, ACells);
  if (r.Right < r.Left || r.Bottom < r.Top) return region;
  region.Width = r.Right - r.Left + 1;
  region.Height = r.Bottom - r.Top + 1;
  for (int32_t y = r.Top; y <= r.Bottom; ++y) {
    std::string row;
    for (int32_t x = r.Left; x <= r.Right; ++x) row += ALevel.Cell(x, y);
    region.Rows.push_back(std::move(row));
  }
  const TRect px = PixelsOf(r);
  for (const TEditDecor& d : ALevel.Decors())
    if (Inside(px, d.X, d.Y)) region.Decors.push_back(TEditDecor{d.Name, d.X - px.Left, d.Y - px.Top});
  return region;
}

TPaintCells CutRegion(const TEditLevel& ALevel, const TRect& ACells) {
  const TRect r = CellsInGrid(ALevel, ACells);
  TPaintCells cut = TPaintCells::Rectangle(r.Left, r.Top, r.Right, r.Bottom, '.', ALevel);
  if (r.Right >= r.Left && r.Bottom >= r.Top) cut.RemoveDecorsIn(PixelsOf(r));
  // Static because Describe stores only the address, and the command outlives this call.
  static const TFixedText cCut("вырезано", "cut");
  cut.Describe(cCut);
  return cut;
}

TRect PastedCells(const TEditLevel& ALevel, const TRegion& ARegion, TPoint ATopLeft) {
  // A region 5 wide put at X = -2 covers columns 0 to 2, given a grid at least that wide.
  return TRect{std::max(0, ATopLeft.X), std::max(0, ATopLeft.Y),
               std::min(ALevel.Width() - 1, ATopLeft.X + ARegion.Width - 1),
               std::min(ALevel.Height() - 1, ATopLeft.Y + ARegion.Height - 1)};
}

TPaintCells PasteRegion(const TEditLevel& ALevel, const TRegion& ARegion, TPoint ATopLeft) {
  TPaintCells paste;
  static const TFixedText cPaste("вставлено", "paste");
  paste.Describe(cPaste);
  const TRect r = PastedCells(ALevel, ARegion, ATopLeft);
  if (ARegion.Empty() || r.Right < r.Left || r.Bottom < r.Top) return paste;
  // Region indices count from ATopLeft, not from the cut rectangle. With X = -2, column 0 takes
  // the region's column 2, so what is cut off on the left is skipped and the rest keeps its place.
  for (int32_t y = r.Top; y <= r.Bottom; ++y)
    for (int32_t x = r.Left; x <= r.Right; ++x)
      paste.Add(x, y, ARegion.Rows[static_cast<size_t>(y - ATopLeft.Y)][static_cast<size_t>(x - ATopLeft.X)]);
  const TRect px = PixelsOf(r);
  paste.RemoveDecorsIn(px);
  std::vector<TEditDecor> decors;
  for (const TEditDecor& d : ARegion.Decors) {
    const TEditDecor placed{d.Name, d.X + cCell * ATopLeft.X, d.Y + cCell * ATopLeft.Y};
    // A decor whose place falls past the edge goes with the cells cut off there.
    if (Inside(px, placed.X, placed.Y)) decors.push_back(placed);
  }
  paste.AddDecors(std::move(decors));
  return paste;
}
