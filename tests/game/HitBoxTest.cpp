#include <gtest/gtest.h>

#include "LevelWorld.h"
#include "game/UMain.h"

using namespace level_world;

TEST(HitBox, ProbeDeltasOfTheHeroBox) {
  for (int32_t width : {20, 21}) {  // an odd width truncates like the even one below it
    THitBox box = THitBox::Create(width, 44);
    const TPoint expected[10] = {{-10, -45}, {10, -45}, {-11, -44}, {11, -44}, {-11, -22},
                                 {11, -22},  {-11, 0},  {11, 0},    {-10, 1},   {10, 1}};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(box.HitPoints[i].Delta, expected[i]) << "width " << width << " probe " << i;
    EXPECT_EQ(box.Width(), width);
    EXPECT_EQ(box.Height(), 44);
    EXPECT_EQ(box.WallTypes, 0);
    EXPECT_FALSE(box.IgnorePlatform);
  }
}

TEST(HitBox, GetHitStampsTheBoxState) {
  THitBox box = THitBox::Create(28, 40);
  box.WallTypes = cSetPlayerNoFall;
  box.IgnorePlatform = false;
  box.Position = {100, 200};
  const THitPoint a = box.GetHit(Down_Left);
  box.Position = {130, 210};
  box.IgnorePlatform = true;
  const THitPoint b = box.GetHit(Down_Left);
  EXPECT_EQ(a.Delta, b.Delta);
  EXPECT_EQ(a.MasterPosition, (TPoint{100, 200}));
  EXPECT_EQ(b.MasterPosition, (TPoint{130, 210}));
  EXPECT_FALSE(a.IgnorePlatform);
  EXPECT_TRUE(b.IgnorePlatform);
  EXPECT_EQ(b.XY(), (TPoint{130 - 14, 211}));
  EXPECT_EQ(b.WallTypes, cSetPlayerNoFall);
  box.IgnorePlatform = false;
  for (int i : {Up_Left, Up_Right, Left_Hi, Right_Hi, Left_Med, Right_Med, Left_Low, Right_Low})
    EXPECT_TRUE(box.GetHit(i).IgnorePlatform) << i;
  EXPECT_FALSE(box.Hits(Down_Right).IgnorePlatform);
}

TEST(HitBox, PlatformsHoldOnlyFromTheRowAbove) {
  StartLevelOnly({LevelEntry(1, {"....", "....", "----", "...."})});  // platform row: pixels 64..95
  ASSERT_TRUE(Level.Load(1));
  THitBox box = THitBox::Create(20, 44);
  box.WallTypes = cSetPlayerNoFall;
  auto standsAt = [&box](int32_t feetY, bool ignore) {
    box.Position = {50, feetY};
    box.IgnorePlatform = ignore;
    return box.GetHit(Down_Left).isHit() || box.GetHit(Down_Right).isHit();
  };
  EXPECT_TRUE(standsAt(63, false));   // feet on the last pixel row above the platform
  EXPECT_FALSE(standsAt(63, true));   // dropping through on purpose
  EXPECT_FALSE(standsAt(62, false));  // one pixel higher: the probes are in the feet's row
  EXPECT_FALSE(standsAt(64, false));  // inside the platform's row it never holds
  EXPECT_FALSE(standsAt(94, false));
  EXPECT_FALSE(standsAt(95, false));  // below it is open space

  // Sideways and upward probes pass through platforms even when the set names them.
  box.Position = {50, 80};
  box.IgnorePlatform = false;
  for (int i : {Left_Low, Right_Low, Left_Med, Right_Med}) EXPECT_FALSE(box.GetHit(i).isHit()) << i;
  box.Position = {50, 140};  // head one pixel below the platform row
  EXPECT_EQ(box.GetHit(Up_Left).XY().Y, 95);
  EXPECT_FALSE(box.GetHit(Up_Left).isHit());
}

TEST(HitBox, ProbesOutsideTheGridAlwaysHit) {
  StartLevelOnly({LevelEntry(1, {"...", "...", "..."})});
  ASSERT_TRUE(Level.Load(1));
  THitBox box = THitBox::Create(20, 44);
  box.WallTypes = 0;
  box.Position = {5, 90};  // the left probes at x = -6 still lie in column 0
  EXPECT_FALSE(box.GetHit(Left_Low).isHit());
  box.Position = {-25, 90};  // left probes at x = -36: outside
  EXPECT_TRUE(box.GetHit(Left_Low).isHit());
  box.Position = {50, 95};  // feet on the bottom row: the probes below leave the grid
  EXPECT_TRUE(box.GetHit(Down_Left).isHit());
}
