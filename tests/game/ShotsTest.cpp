/*
 * Checks how projectiles fly and end, by adding them to the global Shots list and updating it in a
 * small level. An update moves a projectile by Speed + 1 steps of one pixel, or by fewer if its
 * TTL runs out first, and each step takes one from the TTL. A pellet that hits something stays
 * listed with a TTL of -1 while its impact plays, whereas one that runs out is dropped at once.
 * Shots, Enemies and Player are shared state, so the fixture's tests call Start before they place
 * anything, and again for each case that needs a fresh world.
 */
#include <gtest/gtest.h>

#include "engine/Input.h"
#include "game/GameWorld.h"
#include "game/UMain.h"
#include "support/TestSupport.h"

namespace {

using game_world::Hold;
using game_world::Start;
using game_world::Tick;

// Rock around x 32..351, y 32..127. Row 2 (y 64..95) holds an invisible wall, a platform,
// lava and acid in columns 5 to 8 (x 160..287).
const std::vector<std::string> Hall = {
    "############",
    "#..........#",
    "#....|-~=..#",
    "#@.........#",
    "############",
};

class ShotsTest : public ::testing::Test {
 protected:
  void TearDown() override { testing_support::StopServices(); }
};

TEST_F(ShotsTest, PelletsFromTheHerosUpdateAlreadyFlyInThatTick) {
  Start(Hall);
  Hold({vkLButton});
  Tick();
  ASSERT_EQ(Shots.Count(), 5);
  for (const TShotItem& pellet : Shots.Items) {
    // Had the pellets waited for the next tick, their TTL would still be 340.
    EXPECT_EQ(pellet.TTL, 340 - (pellet.Speed + 1));
    EXPECT_GT(pellet.X(), Player.MuzzlePoint.X + 20);
  }
}

TEST_F(ShotsTest, APelletWithFewStepsLeftTestsOnlyThoseAndVanishesWithoutImpact) {
  struct Case {
    int32_t ghostX;
    bool hit;
  } cases[] = {{50, true}, {51, false}};
  for (const Case& c : cases) {
    Start(Hall);
    Enemies.Add(enmGhost, game_world::Cell(1, 1), false);
    Enemies.Items[0].Position = TPoint{c.ghostX, 80};
    Shots.Add(stBuckshot, 40, 80, 0, 500, 0, 1, colorWhite);  // keeps its place in the list
    // Speed 25 allows 26 steps, enough to reach the ghost in both cases, so only the TTL of 3 can
    // end the flight at x 43.
    Shots.Add(stBuckshot, 40, 80, 0, 3, 25, 1, colorWhite);
    Shots.Items[0].TTL = 0;  // a finished entry ahead of it
    Shots.Add(stBuckshot, 40, 100, 0, 500, 1, 1, colorWhite);
    Shots.Update();
    // The ghost's body reaches 7 pixels around its centre: the third step, x = 43, touches
    // a ghost at 50 only.
    EXPECT_EQ(Enemies.Items[0].SustDamage, c.hit ? 7 : 8) << c.ghostX;
    // The finished entry goes either way. A hit leaves the impact and the pellet at y 100, a miss
    // only the latter.
    ASSERT_EQ(Shots.Count(), c.hit ? 2 : 1) << c.ghostX;
    if (c.hit) {
      EXPECT_EQ(Shots.Items[0].TTL, -1);
      EXPECT_EQ(Shots.Items[0].X(), 43);
      EXPECT_TRUE(Shots.Items[0].seqImpact.Active);
    }
    EXPECT_EQ(Shots.Items.back().Y(), 100) << "later entries move down in order";
  }
}

TEST_F(ShotsTest, AFirstStepIntoRockImpactsOnePixelOutAndTheImpactEndsTheEntry) {
  Start(Hall);
  // Free space ends at x 351, so the very first step enters the rock at 352.
  Shots.Add(stBuckshot, 351, 80, 0, 340, 30, 1, colorWhite);
  Shots.Update();
  ASSERT_EQ(Shots.Count(), 1);
  EXPECT_EQ(Shots.Items[0].TTL, -1);
  EXPECT_EQ(Shots.Items[0].X(), 352);
  Shots.Update();
  EXPECT_EQ(Shots.Count(), 1) << "the impact plays for two ticks";
  Shots.Update();
  EXPECT_EQ(Shots.Count(), 0);
}

TEST_F(ShotsTest, InvisibleWallsPlatformsLavaAndAcidLetProjectilesThrough) {
  Start(Hall);
  Shots.Add(stBuckshot, 150, 80, 0, 200, 34, 1, colorWhite);
  Shots.Add(stBone, 150, 80, 0, 200, 34, -1, colorWhite);
  // Four updates of 35 steps make 140 pixels: from 150 to 290, just past the acid's last column at
  // 287, with 200 - 140 = 60 left of the TTL.
  for (int i = 0; i < 4; ++i) Shots.Update();
  ASSERT_EQ(Shots.Count(), 2);
  for (const TShotItem& shot : Shots.Items) {
    EXPECT_EQ(shot.TTL, 60);
    EXPECT_EQ(shot.X(), 290);
  }
}

TEST_F(ShotsTest, BonesStopFourPixelsShortOfRockAndSpinWithTheirFlight) {
  struct Case {
    const char* what;
    float angle;
    // Rock begins at 352 on the right and ends at 31 on the left and at the top, which gives 348
    // and 35.
    TPoint stop;
    float spin;
  } cases[] = {
      {"right", 0, {348, 80}, 15},
      {"left", 180, {35, 80}, -15},
      // The cosine of -90 degrees in the game's radians is a hair above zero.
      {"up", -90, {200, 35}, 15},
  };
  for (const Case& c : cases) {
    Start(Hall);
    Shots.Add(stBone, 200, 80, c.angle, 600, 1, -1, colorWhite);
    Shots.Update();
    EXPECT_FLOAT_EQ(Shots.Items[0].Angle, c.angle + c.spin) << c.what;
    // At two pixels an update the longest flight, 165 pixels to the left, takes 83 updates. The
    // bound of 200 keeps a bone that never stops from hanging the test.
    for (int i = 0; i < 200 && Shots.Items[0].TTL > 0; ++i) Shots.Update();
    EXPECT_EQ(Shots.Items[0].TTL, -1) << c.what;
    EXPECT_EQ((TPoint{Shots.Items[0].X(), Shots.Items[0].Y()}), c.stop) << c.what;
  }
}

TEST_F(ShotsTest, BonesPassThroughEnemiesAndPelletsStopAtThem) {
  Start(Hall);
  Enemies.Add(enmGhost, game_world::Cell(1, 1), false);
  Enemies.Items[0].Position = TPoint{100, 80};
  Shots.Add(stBone, 60, 80, 0, 600, 1, -1, colorWhite);
  for (int i = 0; i < 40; ++i) Shots.Update();
  // Forty updates of two steps carry the bone to 140, well beyond the ghost's far side at 107.
  EXPECT_GT(Shots.Items[0].X(), 110);
  EXPECT_EQ(Enemies.Items[0].SustDamage, 8);

  // Empties the list, so that the pellet added next is entry 0.
  Shots.Init();
  Shots.Add(stBuckshot, 60, 80, 0, 340, 34, 1, colorWhite);
  Shots.Update();
  EXPECT_EQ(Shots.Items[0].TTL, -1);
  // The ghost's near side is 100 - 7 = 93, reached after 33 of the 35 steps of this first update.
  EXPECT_EQ(Shots.Items[0].X(), 93);
  EXPECT_EQ(Enemies.Items[0].SustDamage, 7);
}

}  // namespace

// Ties tell the rounding modes apart: 2.5 gives 2 but 3.5 gives 4, where rounding halves away from
// zero would give 3 and 4. Storing the negated value in fY tests both signs in each case.
TEST(ShotsRounding, PositionsRoundToTheNearestPixelWithHalvesToEven) {
  const struct {
    float f;
    int32_t rounded;
  } cases[] = {{2.5f, 2}, {3.5f, 4}, {-2.5f, -2}, {-3.5f, -4}, {2.49f, 2}, {2.51f, 3}, {-0.5f, 0}};
  for (const auto& c : cases) {
    TShotItem shot;
    shot.fX = c.f;
    shot.fY = -c.f;
    EXPECT_EQ(shot.GetX(), c.rounded) << c.f;
    EXPECT_EQ(shot.GetY(), -c.rounded) << c.f;
    EXPECT_EQ(shot.X(), shot.GetX());
  }
}
