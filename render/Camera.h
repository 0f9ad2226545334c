/*
 * Holds the view as a centre point and a box of offsets around it; the edges are computed from
 * both when asked for, so moving the centre moves them together.
 */
#pragma once
// Which part of the level the 640 x 480 logical screen shows.
#include <cstdint>

#include "engine/Values.h"

struct TCamera {
  // Offsets from CurrentPoint, not level coordinates: after Init, Left and Top are negative.
  TRect HitBox;
  TPoint FTargetPoint1;
  TPoint FTargetPoint2;
  // The level's size, which Update holds the right and bottom edges against.
  int32_t Width = 0;
  int32_t Height = 0;
  TRect DeadZone;
  TPoint CurrentPoint;

  void Init(int32_t AWidth, int32_t AHeight, TPoint TargetPoint);
  void SetTargetPoint(TPoint Value);
  void SetTargetPoint(TPoint Value1, TPoint Value2);
  void Update();
  int32_t WorldLeft() const { return CurrentPoint.X + HitBox.Left; }
  int32_t WorldTop() const { return CurrentPoint.Y + HitBox.Top; }
  int32_t WorldRight() const { return CurrentPoint.X + HitBox.Right; }
  int32_t WorldBottom() const { return CurrentPoint.Y + HitBox.Bottom; }
  TPoint GetUpperLeft() const { return TPoint{WorldLeft(), WorldTop()}; }
  TPoint UpperLeft() const { return GetUpperLeft(); }
  TPoint CameraToLevel(TPoint APoint) const;
};

extern TCamera Camera;
