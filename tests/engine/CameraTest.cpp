/*
 * Pins down how TCamera turns a target point into a view of 640 by 480 pixels and maps screen
 * positions into the level. Init places the view at once, while SetTargetPoint takes effect at the
 * next Update.
 */
#include <gtest/gtest.h>

#include "render/Camera.h"

namespace {

TEST(CameraTest, StartsAtZero) {
  TCamera cam;
  EXPECT_EQ(cam.GetUpperLeft(), (TPoint{0, 0}));
  EXPECT_EQ(cam.CurrentPoint, (TPoint{0, 0}));
}

TEST(CameraTest, FollowsAndClampsToTheLevel) {
  // The centre is kept from 320 to w - 320 and from 240 to h - 240, so target 1990,990 in a
  // 2000x1000 level gives 1680,760. In a level smaller than the view the upper bound wins: width
  // 320 gives centre 0 and left edge -320.
  struct Case {
    int32_t w, h;
    TPoint target, current, upperLeft;
  } cases[] = {
      {2000, 1000, {1000, 500}, {1000, 500}, {680, 260}},
      {2000, 1000, {100, 100}, {320, 240}, {0, 0}},
      {2000, 1000, {1990, 990}, {1680, 760}, {1360, 520}},
      {320, 480, {100, 100}, {0, 240}, {-320, 0}},
      {640, 300, {10, 10}, {320, 60}, {0, -180}},
      {640, 480, {-500, 5000}, {320, 240}, {0, 0}},
  };
  for (const Case& c : cases) {
    TCamera cam;
    cam.Init(c.w, c.h, c.target);
    EXPECT_EQ(cam.CurrentPoint, c.current) << c.w << "x" << c.h << " at " << c.target.X << "," << c.target.Y;
    EXPECT_EQ(cam.UpperLeft(), c.upperLeft) << c.w << "x" << c.h << " at " << c.target.X << "," << c.target.Y;
    EXPECT_EQ(cam.CameraToLevel(TPoint{320, 240}), cam.CurrentPoint);
    EXPECT_EQ(cam.CameraToLevel(TPoint{0, 0}), cam.GetUpperLeft());
  }
}

TEST(CameraTest, InitSetsTheBoxesAndUpdateJumpsToTheFirstTarget) {
  TCamera cam;
  cam.Init(2000, 1000, TPoint{1000, 500});
  EXPECT_EQ(cam.HitBox, (TRect{-320, -240, 320, 240}));
  EXPECT_EQ(cam.DeadZone, (TRect{-32, -24, 32, 16}));
  EXPECT_EQ(cam.FTargetPoint2, (TPoint{1000, 500}));
  cam.SetTargetPoint(TPoint{1200, 600}, TPoint{50, 50});
  EXPECT_EQ(cam.CurrentPoint, (TPoint{1000, 500}));  // only Update moves the view
  cam.Update();
  EXPECT_EQ(cam.CurrentPoint, (TPoint{1200, 600}));
  EXPECT_EQ(cam.FTargetPoint2, (TPoint{50, 50}));
  // The right edge is 1200 + 320 and the bottom 600 + 240.
  EXPECT_EQ(cam.WorldRight(), 1520);
  EXPECT_EQ(cam.WorldBottom(), 840);
  EXPECT_EQ(cam.CameraToLevel(TPoint{10, 20}), (TPoint{890, 380}));
}

}  // namespace

// The mouse may report anything; the level position it maps to stays within reach of 32-bit
// sums.
TEST(CameraTest, MousePositionsAtThe32BitLimitsMapToClampedLevelPositions) {
  TCamera c;
  // The view's left edge is 131072 - 640 = 130432, so adding INT32_MAX to it unclamped would
  // overflow.
  c.Init(4096 * 32, 4096 * 32, TPoint{4096 * 32, 4096 * 32});
  EXPECT_EQ(c.CameraToLevel(TPoint{INT32_MAX, INT32_MIN}), (TPoint{cMaxCoordinate, -cMaxCoordinate}));
  EXPECT_EQ(c.CameraToLevel(TPoint{INT32_MIN, INT32_MAX}), (TPoint{-cMaxCoordinate, cMaxCoordinate}));
  EXPECT_EQ(c.CameraToLevel(TPoint{320, 240}), c.CurrentPoint);
}
