/*
 * Decides which cells need a lava or acid surface decor and brings the level's decor list in line
 * with that. PoolSurfaceOf holds the rule; PoolSurfaceDecors applies it to the whole grid,
 * KeepPoolSurfaces only around changed cells. KeepPoolSurfaces reads the cells as they stand, so
 * it has to run after they are written.
 */
#include "editor/PoolSurface.h"

#include <set>
#include <utility>

#include "engine/Text.h"

const char* const cLavaSurfaceDecor = "LavaSurface.dec";
const char* const cAcidSurfaceDecor = "AcidSurface.dec";

namespace {

constexpr int32_t cCell = 32;

const char* SurfaceOfLiquid(char ACell) {
  if (ACell == '~') return cLavaSurfaceDecor;
  if (ACell == '=') return cAcidSurfaceDecor;
  return nullptr;
}

}  // namespace

const char* PoolSurfaceOf(const TEditLevel& ALevel, int32_t x, int32_t y) {
  if (!ALevel.InGrid(x, y)) return nullptr;
  const char cell = ALevel.Cell(x, y);
  const char* surface = SurfaceOfLiquid(cell);
  if (!surface) return nullptr;
  // Only the same liquid above hides a surface, and row 0 has nothing above it. A column '.', '=',
  // '~', '~' from the top wants acid at row 1, lava at row 2 and nothing at row 3.
  if (y > 0 && ALevel.Cell(x, y - 1) == cell) return nullptr;
  return surface;
}

std::vector<TEditDecor> PoolSurfaceDecors(const TEditLevel& ALevel) {
  std::vector<TEditDecor> decors;
  for (int32_t y = 0; y < ALevel.Height(); ++y)
    for (int32_t x = 0; x < ALevel.Width(); ++x)
      if (const char* surface = PoolSurfaceOf(ALevel, x, y)) decors.push_back({surface, cCell * x, cCell * y});
  return decors;
}

bool IsPoolSurfaceDecor(const TEditDecor& ADecor) {
  return (SameText(ADecor.Name, cLavaSurfaceDecor) || SameText(ADecor.Name, cAcidSurfaceDecor)) &&
         ADecor.X % cCell == 0 && ADecor.Y % cCell == 0;
}

void KeepPoolSurfaces(TEditLevel& ALevel, const std::vector<TPoint>& ACells) {
  // Each changed cell and the one below it, once each, in the order first met.
  std::vector<TPoint> cells;
  std::set<std::pair<int32_t, int32_t>> seen;
  for (const TPoint& c : ACells)
    for (const TPoint p : {c, TPoint{c.X, c.Y + 1}})
      if (ALevel.InGrid(p.X, p.Y) && seen.insert({p.X, p.Y}).second) cells.push_back(p);
  if (cells.empty()) return;
  std::vector<TEditDecor> decors = ALevel.Decors();
  bool changed = false;
  // Cells that already have their right decor. A failed insert marks a duplicate for removal, and
  // the loop below adds decors only to cells missing from this set.
  std::set<std::pair<int32_t, int32_t>> kept;
  std::erase_if(decors, [&](const TEditDecor& D) {
    if (!IsPoolSurfaceDecor(D)) return false;
    const std::pair<int32_t, int32_t> at{D.X / cCell, D.Y / cCell};
    if (!seen.count(at)) return false;
    const char* wanted = PoolSurfaceOf(ALevel, at.first, at.second);
    // One decor of the right liquid stays; a second one at the same place is a leftover.
    if (wanted && SameText(D.Name, wanted) && kept.insert(at).second) return false;
    changed = true;
    return true;
  });
  for (const TPoint& p : cells)
    if (const char* wanted = PoolSurfaceOf(ALevel, p.X, p.Y); wanted && !kept.count({p.X, p.Y})) {
      decors.push_back({wanted, cCell * p.X, cCell * p.Y});
      changed = true;
    }
  if (changed) ALevel.SetDecors(decors);
}
