/*
 * Checks how the mouse position becomes the hero's facing, aim, muzzle point, shots and recoil,
 * and how firing and reloading are paced. The geometry tests set the mouse through AimAt and read
 * the results from the global Player without running a tick. The pacing tests alternate Hold and
 * Tick and count ticks, because shots, dry clicks and reloads wait for animations to end. Start
 * sets up the room anew, so tick counts and expected ammunition begin from there.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Input.h"
#include "engine/Random.h"
#include "game/GameWorld.h"
#include "game/UMain.h"
#include "support/TestSupport.h"

namespace {

using game_world::Hold;
using game_world::Room;
using game_world::Start;
using game_world::Tick;

// This is 31 pixels above the hero's feet, which stand at (144, 127) after Start(Room). The mouse
// points below are chosen relative to it.
const TPoint Shoulder{144, 96};

class PlayerAimTest : public game_world::WorldTest {
 protected:
  // Calling CalcDirection directly keeps gravity, walking and firing out of the result.
  static void AimAt(TPoint Mouse) {
    Hold({}, Mouse);
    Player.CalcDirection();
  }
};

// Angles grow clockwise on the screen, so up is negative when facing right. Facing left, the aim
// is the torso angle minus 180: a torso of -45 gives -225 and 45 gives -135. A mouse with the same
// x as the shoulder counts as right.
TEST_F(PlayerAimTest, TheMouseSideChoosesTheFacingAndTheAimIsClampedTo45Degrees) {
  Start(Room);
  struct Case {
    const char* what;
    TPoint mouse;
    int32_t direction;
    float aim, torso;
  } cases[] = {
      {"on the shoulder", Shoulder, 1, -45, -45},
      {"straight up", {144, 40}, 1, -45, -45},
      {"straight down", {144, 150}, 1, 45, 45},
      {"level right", {244, 96}, 1, 0, 0},
      {"level left", {44, 96}, -1, -180, 0},
      {"down left at 45", {94, 146}, -1, -225, -45},
      {"steep up left", {134, -100}, -1, -135, 45},
  };
  for (const Case& c : cases) {
    AimAt(c.mouse);
    EXPECT_EQ(Player.Direction, c.direction) << c.what;
    EXPECT_FLOAT_EQ(Player.AimAngle, c.aim) << c.what;
    EXPECT_FLOAT_EQ(Player.TorsoAngle, c.torso) << c.what;
    EXPECT_EQ(Player.TargetPoint, c.mouse) << c.what;
    EXPECT_EQ(Player.FlipDirection(), c.direction < 0 ? TFlip(flHoriz) : TFlip(0)) << c.what;
  }
}

TEST_F(PlayerAimTest, AimPointLiesAtTheMouseDistanceAlongTheClampedAim) {
  Start(Room);
  AimAt(Shoulder);
  EXPECT_EQ(Player.AimPoint, Shoulder);
  EXPECT_EQ(Player.MissAim(), 0);

  AimAt(TPoint{244, 96});
  EXPECT_EQ(Player.AimPoint, (TPoint{244, 96}));

  // Far above at a steep angle: the aim point is on the 45-degree line, as far away as the mouse.
  const TPoint mouse{164, -200};
  AimAt(mouse);
  const double dist = std::hypot(mouse.X - Shoulder.X, mouse.Y - Shoulder.Y);
  // The distance is hypot(20, 296), about 296.7, and its share on each axis at 45 degrees is 209.
  // The aim point is therefore near (353, -113), and MissAim is the larger axis gap, about 189.
  const int32_t along = static_cast<int32_t>(dist * std::sqrt(0.5));
  EXPECT_NEAR(Player.AimPoint.X, Shoulder.X + along, 1);
  EXPECT_NEAR(Player.AimPoint.Y, Shoulder.Y - along, 1);
  EXPECT_EQ(Player.MissAim(), std::max(std::abs(mouse.X - Player.AimPoint.X), std::abs(mouse.Y - Player.AimPoint.Y)));
  EXPECT_GE(Player.MissAim(), 8);
}

TEST_F(PlayerAimTest, MuzzleIs25PixelsOutAndTurned15DegreesUp) {
  Start(Room);
  AimAt(TPoint{244, 96});
  // 15 degrees above the level aim, from 8 pixels below the shoulder, truncated toward zero.
  EXPECT_EQ(Player.MuzzlePoint, (TPoint{168, 97}));
  // The offset is 25 * cos 15, about 24.15. On the left, 144 - 24.15 = 119.85 is cut to 119, so
  // the muzzle is 25 pixels out here but 24 on the right.
  AimAt(TPoint{44, 96});
  EXPECT_EQ(Player.MuzzlePoint, (TPoint{119, 97}));
}

// The expected offsets fit a push of 3 against the aim, since a step moves one pixel more than
// asked: level, 3 becomes 4. At 45 degrees each axis gets 2.12, cut to 2, and moves 3.
TEST_F(PlayerAimTest, RecoilPushesTheHeroBackThroughTheStepOperations) {
  struct Case {
    const char* what;
    TPoint mouse;
    TPoint push;
  } cases[] = {
      {"level right", {244, 96}, {-4, 0}},
      {"level left", {44, 96}, {4, 0}},
      {"45 degrees down", {244, 196}, {-3, -3}},
      {"45 degrees up, floor below", {244, -4}, {-3, 0}},
  };
  for (const Case& c : cases) {
    // A shot moves the hero, spends a shell and leaves pellets behind, so each case needs a new
    // start.
    Start(Room);
    AimAt(c.mouse);
    Player.doShot();
    EXPECT_EQ(Player.Position, (TPoint{144 + c.push.X, 127 + c.push.Y})) << c.what;
    EXPECT_EQ(Shots.Count(), 5) << c.what;
    EXPECT_EQ(Player.AmmoCount, 7) << c.what;
  }
}

TEST_F(PlayerAimTest, EachPelletDrawsItsSpreadThenItsSpeed) {
  Start(Room);
  AimAt(TPoint{244, 60});
  // Muzzle and aim are saved before the shot because recoil moves the hero.
  const TPoint muzzle = Player.MuzzlePoint;
  const float aim = Player.AimAngle;
  Rng.Seed(777);
  Player.doShot();
  ASSERT_EQ(Shots.Count(), 5);
  uint32_t s = 777;
  // Repeats the generator's arithmetic: s wraps at 32 bits, and the high half of s * n is a number
  // from 0 to n - 1. From seed 777 the first draw(100) is 38, so r is -12 and the first pellet
  // turns by -1.2 degrees. Drawing speed before spread would change both values.
  auto draw = [&s](int32_t n) {
    s = s * 134775813u + 1u;
    return static_cast<int32_t>((static_cast<uint64_t>(s) * static_cast<uint64_t>(n)) >> 32);
  };
  for (const TShotItem& pellet : Shots.Items) {
    const int32_t r = -50 + draw(100);
    const int32_t speed = 25 + draw(10);
    EXPECT_EQ(pellet.FType, stBuckshot);
    EXPECT_FLOAT_EQ(pellet.Angle, static_cast<float>(aim + r / 10.0));
    EXPECT_EQ(pellet.Speed, speed);
    EXPECT_EQ(pellet.TTL, 340);
    EXPECT_EQ(pellet.Dmg, 1);
    EXPECT_EQ((TPoint{pellet.X(), pellet.Y()}), muzzle);
  }
}

TEST_F(PlayerAimTest, AMuzzleInsideRockNeitherShootsNorClicksAndHidesTheAimSight) {
  Start(Room);
  // Pressed against the left wall, aiming into it.
  Player.Position = TPoint{42, 127};
  // The muzzle comes out at x = 17, inside column 0, which ends at x = 31.
  Hold({vkLButton}, TPoint{0, 96});
  Tick();
  ASSERT_EQ(Player.Direction, -1);
  EXPECT_FALSE(Player.IsAllowToShot());
  EXPECT_FALSE(Player.AimSightVisible());
  EXPECT_EQ(Shots.Count(), 0);
  EXPECT_EQ(Player.AmmoCount, 8);
  EXPECT_FALSE(Player.sqShot.Active);

  Player.AmmoCount = 0;
  Hold({vkLButton}, TPoint{0, 96});
  Tick();
  EXPECT_FALSE(Player.sqDryfire.Active) << "no click either";

  // Turning away from the wall frees the muzzle, and the empty magazine can now click.
  Hold({vkLButton}, TPoint{300, 96});
  Tick();
  EXPECT_TRUE(Player.AimSightVisible());
  EXPECT_TRUE(Player.sqDryfire.Active);
}

TEST_F(PlayerAimTest, FireHeldWithOneShellShootsOnceThenClicksAfterEachAnimation) {
  Start(Room);
  Player.AmmoCount = 1;
  std::vector<bool> clicks;
  for (int tick = 1; tick <= 9; ++tick) {
    Hold({vkLButton});
    Tick();
    if (tick == 1) {
      EXPECT_EQ(Shots.Count(), 5);
      EXPECT_EQ(Player.AmmoCount, 0);
      for (const TShotItem& pellet : Shots.Items) EXPECT_LT(pellet.TTL, 340) << "pellets fly in their first tick";
    }
    // isNewFrame tells a click that starts on this tick from one still running, so tick 8 records
    // false although fire is held.
    clicks.push_back(Player.sqDryfire.Active && Player.sqDryfire.isNewFrame());
  }
  // The shot animation lasts six ticks, the dry click two.
  EXPECT_EQ(clicks, (std::vector<bool>{false, false, false, false, false, false, true, false, true}));
  EXPECT_EQ(Player.AmmoCount, 0);
}

// Takes two ticks, and the reload is triggered by the second, when R is seen released.
void ReleaseReload() {
  Hold({vkR});
  Tick();
  Hold({});
  Tick();
}

void Idle(int Ticks) {
  for (int i = 0; i < Ticks; ++i) {
    Hold({});
    Tick();
  }
}

TEST_F(PlayerAimTest, ReloadReleasedDuringAReloadIsIgnoredWithoutSpendingTheGuard) {
  Start(Room);
  Player.doReload();  // as the menu level starts one
  EXPECT_EQ(Player.AmmoCount, 0);
  Idle(1);
  // R is released on tick 3 of the reload. A restart there would push the end beyond tick 6, where
  // the magazine is expected to be full.
  ReleaseReload();  // would restart the six-tick animation
  Idle(2);
  EXPECT_EQ(Player.AmmoCount, 0);
  EXPECT_TRUE(Player.sqReload.Active);
  Idle(1);
  EXPECT_EQ(Player.AmmoCount, 8) << "the magazine fills on the tick the animation ends";
  EXPECT_FALSE(Player.sqReload.Active);
  ReleaseReload();
  EXPECT_EQ(Player.AmmoCount, 0) << "the ignored release did not start the 60-tick guard";
}

TEST_F(PlayerAimTest, AReloadReleasedWithin60TicksOfTheLastAcceptedOneIsLost) {
  Start(Room);
  Player.AmmoCount = 3;
  // Accepting a reload empties the magazine at once, so the three remaining shells are gone until
  // the animation ends.
  ReleaseReload();  // accepted on tick 2
  EXPECT_EQ(Player.AmmoCount, 0);
  Idle(6);
  EXPECT_EQ(Player.AmmoCount, 8);
  ReleaseReload();  // ticks 9 and 10
  EXPECT_EQ(Player.AmmoCount, 8);
  EXPECT_FALSE(Player.sqReload.Active);
  Idle(51);
  ReleaseReload();  // ticks 62 and 63: the guard has run out
  EXPECT_EQ(Player.AmmoCount, 0);
  EXPECT_TRUE(Player.sqReload.Active);
}

}  // namespace
