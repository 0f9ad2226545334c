#include "game/HitBox.h"

#include "game/Level.h"

namespace {

// Division truncating toward zero, as the cell rows are counted.
int32_t CellOf(int32_t v) { return v / 32; }

}  // namespace

bool THitPoint::isHit() const {
  TPoint c = XY();
  TWallsTypeSet types = WallTypes;
  // A platform holds a body only from the row above it: a probe in the feet's own row, or
  // one told to ignore platforms, passes through.
  if (CellOf(c.Y) == CellOf(MasterPosition.Y) || IgnorePlatform) types = WithoutType(types, liPlatform);
  return Level.isCollide(c, types);
}

THitBox THitBox::Create(int32_t AWidth, int32_t AHeight) {
  THitBox b;
  b.FWidth = AWidth;
  b.FHeight = AHeight;
  b.Position = TPoint{0, 0};
  const int32_t w2 = AWidth / 2;
  const int32_t h2 = AHeight / 2;
  const int32_t H = AHeight;
  const TPoint deltas[10] = {
      {-w2, -H - 1},     {+w2, -H - 1},      // Up_Left, Up_Right
      {-w2 - 1, -H},     {+w2 + 1, -H},      // Left_Hi, Right_Hi
      {-w2 - 1, -h2},    {+w2 + 1, -h2},     // Left_Med, Right_Med
      {-w2 - 1, 0},      {+w2 + 1, 0},       // Left_Low, Right_Low
      {-w2, 1},          {+w2, 1},           // Down_Left, Down_Right
  };
  for (int i = 0; i < 10; ++i) b.HitPoints[i].Delta = deltas[i];
  return b;
}

THitPoint THitBox::GetHit(int32_t I) {
  if (I < 0 || I > 9) return THitPoint{};
  THitPoint& p = HitPoints[I];
  p.WallTypes = WallTypes;
  p.MasterPosition = Position;
  p.IgnorePlatform = (I == Down_Left || I == Down_Right) ? IgnorePlatform : true;
  return p;
}
