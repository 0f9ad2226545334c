/*
 * Centres the view on a target point, pushes it back inside the level and turns screen points into
 * level points. Update reads the target, level size and box, so Init stores them first.
 */
#include "render/Camera.h"

TCamera Camera;

void TCamera::Init(int32_t AWidth, int32_t AHeight, TPoint TargetPoint) {
  SetTargetPoint(TargetPoint);
  Width = AWidth;
  Height = AHeight;
  DeadZone = TRect{-32, -24, 32, 16};
  CurrentPoint = TargetPoint;
  HitBox = TRect{-320, -240, 320, 240};
  Update();
}

void TCamera::SetTargetPoint(TPoint Value) {
  FTargetPoint1 = Value;
  FTargetPoint2 = Value;
}

void TCamera::SetTargetPoint(TPoint Value1, TPoint Value2) {
  FTargetPoint1 = Value1;
  FTargetPoint2 = Value2;
}

void TCamera::Update() {
  CurrentPoint = FTargetPoint1;
  // Right and bottom come last: a level smaller than the screen sits at the right and bottom.
  if (WorldLeft() < 0) CurrentPoint.X = -HitBox.Left;
  // In a level 1000 wide, a target at X 900 puts the right edge at 1220, so the centre moves back
  // to 680.
  if (WorldRight() > Width) CurrentPoint.X = Width - HitBox.Right;
  if (WorldTop() < 0) CurrentPoint.Y = -HitBox.Top;
  if (WorldBottom() > Height) CurrentPoint.Y = Height - HitBox.Bottom;
}

TPoint TCamera::CameraToLevel(TPoint APoint) const {
  // The sum is made in 64 bits so that it cannot overflow before it is clamped. With the centre at
  // 680, screen X 0 is level X 360.
  return TPoint{ClampCoordinate(int64_t{APoint.X} + CurrentPoint.X - 320),
                ClampCoordinate(int64_t{APoint.Y} + CurrentPoint.Y - 240)};
}
