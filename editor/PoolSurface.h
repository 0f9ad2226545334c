#pragma once
// Lava and acid show their rolling surface through a decor on the top cell of every column of
// a pool: "LavaSurface.dec" or "AcidSurface.dec" at the cell's top-left. A cell is a pool's top
// when the cell above it is not the same liquid. Painting keeps these decors in step with the
// cells, so that a pool drawn in the editor looks like the shipped ones.
#include <cstdint>
#include <string>
#include <vector>

#include "editor/EditLevel.h"
#include "engine/Values.h"

extern const char* const cLavaSurfaceDecor;
extern const char* const cAcidSurfaceDecor;

// The surface decor cell (x, y) of AGrid wants, or null for none.
const char* PoolSurfaceOf(const TEditLevel& ALevel, int32_t x, int32_t y);
// Every surface decor the level's pools want, row by row, left to right.
std::vector<TEditDecor> PoolSurfaceDecors(const TEditLevel& ALevel);
// True for a decor the rule places (a surface decor at a cell's top-left).
bool IsPoolSurfaceDecor(const TEditDecor& ADecor);
// Brings the surface decors of the cells ACells changed (and of the cells below them, whose
// top may have moved) in line with the rule: wrong or unwanted ones go, missing ones are added
// at the end of the list in the order of ACells. Other decors are not touched.
void KeepPoolSurfaces(TEditLevel& ALevel, const std::vector<TPoint>& ACells);
