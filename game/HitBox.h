#pragma once
// Collision probes of a moving body: ten points one pixel outside a Width x Height box whose
// bottom-centre is the body's position (its feet).
#include <cstdint>

#include "engine/Values.h"
#include "game/LevelTypes.h"

enum : int32_t {
  Up_Left = 0, Up_Right = 1, Left_Hi = 2, Right_Hi = 3, Left_Med = 4,
  Right_Med = 5, Left_Low = 6, Right_Low = 7, Down_Left = 8, Down_Right = 9
};

struct THitPoint {
  TPoint Delta;
  TWallsTypeSet WallTypes = 0;
  TPoint MasterPosition;
  bool IgnorePlatform = false;

  TPoint XY() const { return TPoint{MasterPosition.X + Delta.X, MasterPosition.Y + Delta.Y}; }
  bool isHit() const;
};

struct THitBox {
  THitPoint HitPoints[10];
  int32_t FWidth = 0;
  int32_t FHeight = 0;
  TWallsTypeSet WallTypes = 0;
  TPoint Position;
  bool IgnorePlatform = false;

  static THitBox Create(int32_t AWidth, int32_t AHeight);
  int32_t Width() const { return FWidth; }
  int32_t Height() const { return FHeight; }
  // Stamps probe I with the box's state and answers a copy of it.
  THitPoint GetHit(int32_t I);
  THitPoint Hits(int32_t I) { return GetHit(I); }
};
