#include "game/Level.h"

#include "engine/Random.h"
#include "render/Camera.h"

bool TLevel::IsValidItem(int32_t x, int32_t y) const {
  return x >= 0 && y >= 0 && x < Width && y < Height && static_cast<size_t>(x) < Items.size() &&
         static_cast<size_t>(y) < Items[static_cast<size_t>(x)].size();
}

TPoint TLevel::XYtoCell(TPoint DeltaXY) const {
  // C++ division truncates toward zero, so -31..-1 still map to column and row 0.
  return TPoint{DeltaXY.X / 32, DeltaXY.Y / 32};
}

bool TLevel::isCollide(TPoint ACoord, TWallsTypeSet WallTypes) const {
  const TPoint c = XYtoCell(ACoord);
  // Outside the grid everything blocks, so no body can leave it.
  if (!IsValidItem(c.X, c.Y)) return true;
  return InSet(WallTypes, Items[static_cast<size_t>(c.X)][static_cast<size_t>(c.Y)].Type_Id);
}

std::string TLevel::GetTrigByCoord(TPoint ACoord) const {
  const TPoint c = XYtoCell(ACoord);
  if (!IsValidItem(c.X, c.Y)) return std::string();
  return Items[static_cast<size_t>(c.X)][static_cast<size_t>(c.Y)].Trigger;
}

float TLevel::GetPan(int32_t aX) const {
  return static_cast<float>((static_cast<double>(aX) - 320.0 - Camera.UpperLeft().X) / 320.0);
}

int32_t TLevel::RandomIdByCoord(int32_t x, int32_t y, int32_t AnId, int32_t ACount) {
  const int32_t r = Rng.Random(ACount);
  // A set missing from the atlas stays "no sprite" instead of naming its neighbours; the
  // draw is still taken so that every later choice stays the same.
  return AnId < 0 ? AnId : AnId + r;
}

uint64_t NewLayout() {
  static uint64_t last = 0;
  return ++last;
}

void TLevel::UpdateWalls() {
  // A fixed seed makes a level file look the same on every load.
  Rng.Seed(123456);
  for (int32_t y = 0; y < Height; ++y)
    for (int32_t x = 0; x < Width; ++x) {
      TLevelItem& cell = Items[static_cast<size_t>(x)][static_cast<size_t>(y)];
      switch (cell.Type_Id) {
        case liNone: cell.RenderBack_Id = 0; break;
        case liSolid: cell.RenderBack_Id = Solid.Id; break;
        case liBackWall:
        case liInvWall: cell.RenderBack_Id = RandomIdByCoord(x, y, Back.Id, Back.Count); break;
        case liPlatform:
          cell.RenderBack_Id = RandomIdByCoord(x, y, Back.Id, Back.Count);
          cell.RenderFront_Id = Plat.Id;
          break;
        case liLava:
        case liAcid:
          cell.RenderBack_Id = RandomIdByCoord(x, y, Back.Id, Back.Count);
          cell.RenderFront_Id = SolidWhite.Id;
          break;
        case liEmpty: break;
      }
    }
  for (int32_t y = 0; y < Height; ++y)
    for (int32_t x = 0; x < Width; ++x)
      if (Items[static_cast<size_t>(x)][static_cast<size_t>(y)].RenderBack_Id == Solid.Id) CheckForWalls(x, y);
  Layout = NewLayout();
}

void TLevel::CheckForWalls(int32_t x, int32_t y) {
  // Rock means "drawn with the solid tile"; every other neighbour inside the grid is open.
  auto open = [this](int32_t nx, int32_t ny) {
    return IsValidItem(nx, ny) && Items[static_cast<size_t>(nx)][static_cast<size_t>(ny)].RenderBack_Id != Solid.Id;
  };
  TLevelItem& cell = Items[static_cast<size_t>(x)][static_cast<size_t>(y)];
  if (open(x, y - 1)) cell.WallU = RandomIdByCoord(x, y, WallU.Id, WallU.Count);
  if (open(x, y + 1)) cell.WallD = RandomIdByCoord(x, y, WallD.Id, WallD.Count);
  if (open(x - 1, y)) cell.WallL = RandomIdByCoord(x, y, WallL.Id, WallL.Count);
  if (open(x + 1, y)) cell.WallR = RandomIdByCoord(x, y, WallR.Id, WallR.Count);
}
