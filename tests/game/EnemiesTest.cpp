/*
 * Places enemies in small grid rooms, moves the clock by hand and compares positions, states,
 * shots and random draws with exact numbers. Each test calls Start, which builds a new world with
 * its own Enemies and Shots lists, then puts enemies or the hero where the case needs them. Run
 * advances the enemies alone, while pellets move only when a test calls Shots.Update, so either
 * side can be checked without the other having moved. The expected numbers depend on the 32-pixel
 * cells and on the short sequences of the shared test pack.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Random.h"
#include "game/GameWorld.h"
#include "game/UMain.h"
#include "support/TestSupport.h"

namespace {

using game_world::Cell;
using game_world::Start;

class EnemiesTest : public ::testing::Test {
 protected:
  void TearDown() override { testing_support::StopServices(); }

  // Enemy updates on consecutive game ticks, as the level runs them.
  static void Run(int Ticks) {
    for (int i = 0; i < Ticks; ++i) {
      ++TheGame.GameTicks;
      Enemies.Update();
    }
  }
};

const std::vector<std::string> Box = {
    "##########",
    "#........#",
    "#........#",
    "#@.......#",
    "##########",
};

// The generator's draw of range 2, written out: the top bit of the next state.
struct PairDraws {
  uint32_t s;
  // The unsigned product wraps modulo 2^32, which is part of the sequence. From state 1 the next
  // state is 134775814, whose top bit is 0, so Next(-1, 1) gives -1. The state advances even when
  // both arguments are equal.
  int32_t Next(int32_t First, int32_t Second) {
    s = s * 134775813u + 1u;
    return (s >> 31) == 0 ? First : Second;
  }
};

TEST_F(EnemiesTest, CreationTakesTheConstantsOfItsKindAndDrawsInOrder) {
  Start(Box);
  for (uint32_t seed : {1u, 99u, 123456u, 4000000000u}) {
    // One stream runs through all four creations below without being seeded again, so a draw too
    // many or too few in one enemy also upsets the checks of those after it.
    PairDraws d{seed};
    Rng.Seed(seed);
    const TEnemy skeleton = TEnemy::Create(enmSkeleton, TPoint{70, 100}, false);
    EXPECT_EQ(skeleton.Direction, d.Next(-1, 1));
    // The braces matter: a braced list is evaluated from left to right, so red, green and blue
    // take their draws in that order. Function arguments would have no fixed order.
    EXPECT_EQ(skeleton.Color, (TRGBA{uint8_t(d.Next(128, 155)), uint8_t(d.Next(128, 155)), uint8_t(d.Next(128, 155)), 255}));
    // The point (70, 100) lies in cell (2, 3), whose corner is (64, 96). A skeleton stands at the
    // middle of the bottom edge, (64 + 16, 96 + 31). The ghost below goes to the centre, 96 + 16 =
    // 112, and the spider to the top edge, 96.
    EXPECT_EQ(skeleton.SpawnPoint, (TPoint{80, 127}));
    EXPECT_EQ(skeleton.Position, skeleton.SpawnPoint);
    EXPECT_EQ(skeleton.SustDamage, 7);
    EXPECT_EQ(skeleton.State, ensWaiting);
    EXPECT_TRUE(skeleton.seqWaiting.Active);
    EXPECT_FALSE(skeleton.seqAttack.Active);
    EXPECT_EQ(Rng.State(), d.s);

    const TEnemy angry = TEnemy::Create(enmSkeleton, TPoint{70, 100}, true);
    const int32_t dir = d.Next(-1, 1);
    for (int i = 0; i < 3; ++i) d.Next(0, 0);  // the ordinary tint, overwritten
    EXPECT_EQ(angry.Direction, dir);
    EXPECT_EQ(angry.Color, (TRGBA{uint8_t(d.Next(200, 220)), uint8_t(d.Next(100, 127)), uint8_t(d.Next(100, 127)), 255}));
    EXPECT_EQ(angry.SustDamage, 4);
    EXPECT_TRUE(angry.Agressive);

    const TEnemy ghost = TEnemy::Create(enmGhost, TPoint{70, 100}, true);
    EXPECT_EQ(ghost.Direction, d.Next(-1, 1));
    EXPECT_EQ(ghost.Color, (TRGBA{uint8_t(d.Next(240, 255)), uint8_t(d.Next(240, 255)), uint8_t(d.Next(240, 255)), 100}));
    EXPECT_EQ(ghost.SpawnPoint, (TPoint{80, 112}));
    EXPECT_EQ(ghost.SustDamage, 8);
    // The ghost was created with the aggressive flag set, yet it keeps neither the flag nor a
    // changed hit count; the flag only matters for skeletons here.
    EXPECT_FALSE(ghost.Agressive);

    const TEnemy spider = TEnemy::Create(enmSpider, TPoint{70, 100}, true);
    EXPECT_EQ(Rng.State(), d.s) << "spiders draw nothing";
    EXPECT_EQ(spider.SpawnPoint, (TPoint{80, 96}));
    EXPECT_EQ(spider.Color, colorWhite);
    EXPECT_EQ(spider.SustDamage, 1);
    EXPECT_EQ(spider.Direction, 0);
    EXPECT_TRUE(spider.seqAttack.Active);
  }
}

TEST_F(EnemiesTest, TheListHitsOnlyTheFirstEnemyUnderAPoint) {
  Start(Box);
  Enemies.Init();
  EXPECT_EQ(Enemies.Add(enmGhost, Cell(3, 1), false), 0);
  EXPECT_EQ(Enemies.Add(enmGhost, Cell(3, 1), false), 1);
  // The ghosts share the centre (112, 48). A point 7 pixels off on both axes still hits, and the
  // damage of 3 takes the first from 8 to 5 while the second keeps its 8. At 8 pixels to the right
  // both are missed.
  EXPECT_TRUE(Enemies.IsHit(TPoint{112 + 7, 48 - 7}, 3));
  EXPECT_EQ(Enemies.Items[0].SustDamage, 5);
  EXPECT_EQ(Enemies.Items[1].SustDamage, 8);
  EXPECT_FALSE(Enemies.IsHit(TPoint{112 + 8, 48}, 3));
  EXPECT_EQ(Enemies.Count(), 2);
}

TEST_F(EnemiesTest, PelletsKillEachKindAfterItsHitPoints) {
  struct Case {
    const char* what;
    TEnemyType kind;
    bool aggressive;
    int32_t pellets;
    int32_t aimY;  // a height inside the body
  } cases[] = {
      {"spider", enmSpider, false, 1, 32},
      {"skeleton", enmSkeleton, false, 7, 107},
      {"aggressive skeleton", enmSkeleton, true, 4, 107},
      {"ghost", enmGhost, false, 8, 48},
  };
  for (const Case& c : cases) {
    // A new world for each kind, so that Items[0] is the enemy under test and no pellets are left
    // from the case before.
    Start(Box);
    // Skeletons need the floor under row 3. The aim of 107 is then 20 pixels above the feet at y
    // 127, while the spider and the ghost hang in row 1 and are hit at their own y.
    const int32_t row = c.kind == enmSkeleton ? 3 : 1;
    Enemies.Add(c.kind, Cell(5, row), c.aggressive);
    // One pellet fewer than needed, all landing in the same tick. For the spider that is none, so
    // the check after the update sees its starting hit point.
    for (int i = 0; i < c.pellets - 1; ++i) Shots.Add(stBuckshot, 140, c.aimY, 0, 340, 34, 1, colorWhite);
    Shots.Update();
    EXPECT_EQ(Enemies.Items[0].SustDamage, 1) << c.what;
    EXPECT_NE(Enemies.Items[0].State, ensDeath) << c.what;
    Shots.Add(stBuckshot, 140, c.aimY, 0, 340, 34, 1, colorWhite);
    Shots.Update();
    EXPECT_EQ(Enemies.Items[0].State, ensDeath) << c.what;
    // A TTL of -1 marks a pellet as spent, so none flies on through the enemy it killed.
    for (const TShotItem& pellet : Shots.Items) EXPECT_EQ(pellet.TTL, -1) << c.what;
    // The death sequence starts on frame 1 and moves on every two ticks: frame 2 after two ticks
    // and frame 3, its last, after four. That is why the enemy is still listed after three.
    Run(3);
    EXPECT_EQ(Enemies.Count(), 1) << c.what << ": dying";
    Run(1);
    EXPECT_EQ(Enemies.Count(), 0) << c.what << ": removed on the death animation's last frame";
  }
}

TEST_F(EnemiesTest, ADyingSpiderStillStopsPelletsAndEachHitRestartsItsDeath) {
  Start(Box);
  Enemies.Add(enmSpider, Cell(5, 1), false);
  Shots.Add(stBuckshot, 140, 32, 0, 340, 34, 1, colorWhite);
  Shots.Add(stBuckshot, 140, 32, 0, 340, 34, 1, colorWhite);
  Shots.Update();
  EXPECT_EQ(Shots.Items[1].TTL, -1) << "the second pellet of the tick is stopped by the dying spider";
  // A dying enemy goes on losing hit points: 1 - 1 - 1 = -1. The count may therefore fall below
  // zero.
  EXPECT_EQ(Enemies.Items[0].SustDamage, -1);
  Run(2);
  EXPECT_EQ(Enemies.Items[0].seqDeath.Frame, 2);
  Shots.Add(stBuckshot, 140, 32, 0, 340, 34, 1, colorWhite);
  Shots.Update();
  EXPECT_EQ(Enemies.Items[0].seqDeath.Frame, 1);
  // These make five enemy ticks since the first hit. Without the restart the spider would have
  // been removed on the fourth.
  Run(3);
  EXPECT_EQ(Enemies.Count(), 1);
}

// A spider in cell (4, 1) hangs at (144, 32); the floor is row 5 (y 160).
std::vector<std::string> SpiderShaft(char Between) {
  std::vector<std::string> rows = {
      "##########",
      "#...w....#",
      "#........#",
      "#........#",
      "#@.......#",
      "##########",
  };
  // The row index comes first, so this is cell (4, 2), directly under the spider.
  rows[2][4] = Between;
  return rows;
}

TEST_F(EnemiesTest, ASpiderDropsOnAHeroBelowItsOpenColumn) {
  struct Case {
    const char* what;
    char between;
    int32_t heroX;
    bool drops;
  } cases[] = {
      {"open column", '.', 144, true},     {"31 pixels aside", '.', 175, true},
      {"32 pixels aside", '.', 176, false}, {"platform between", '-', 130, true},
      {"rock between", '#', 144, false},    {"invisible wall between", '|', 144, false},
  };
  // The reach is 31 pixels to the side: 175 - 144 = 31 triggers a drop and 176 does not. A
  // platform in the column does not block the spider's view, but rock and an invisible wall do.
  for (const Case& c : cases) {
    Start(SpiderShaft(c.between));
    Player.Position = TPoint{c.heroX, 159};
    Run(1);
    EXPECT_EQ(Enemies.Items[0].State == ensAttacking, c.drops) << c.what;
    // Seeing the hero only changes the state; the first tick does not move the spider yet.
    EXPECT_EQ(Enemies.Items[0].Position.Y, 32) << c.what;
  }
}

TEST_F(EnemiesTest, ASpiderFallsToTheFloorClimbsBackAndWaits) {
  Start(SpiderShaft('.'));
  Player.Position = TPoint{144, 159};
  Run(1);
  ASSERT_EQ(Enemies.Items[0].State, ensAttacking);
  // The hero steps 96 pixels aside, out of reach. The fall must go on without him, and the spider
  // must not drop again once it is home.
  Player.Position = TPoint{48, 159};
  // Falling covers 4 pixels a tick: 32 + 26 * 4 = 136.
  Run(26);
  EXPECT_EQ(Enemies.Items[0].Position.Y, 136);
  EXPECT_EQ(Enemies.Items[0].State, ensAttacking);
  Run(1);  // 20 pixels below it is the floor: it turns and climbs in the same tick
  // The fall reaches 140, where 140 + 20 meets the floor at y 160, and the first climbing step of
  // 2 pixels brings it to 138.
  EXPECT_EQ(Enemies.Items[0].Position.Y, 138);
  EXPECT_EQ(Enemies.Items[0].State, ensReturning);
  // Climbing runs at half the falling speed: 138 - 52 * 2 = 34. One more step reaches the spawn
  // height, 32, and ends the return.
  Run(52);
  EXPECT_EQ(Enemies.Items[0].Position.Y, 34);
  EXPECT_EQ(Enemies.Items[0].State, ensReturning);
  Run(1);
  EXPECT_EQ(Enemies.Items[0].Position.Y, 32);
  EXPECT_EQ(Enemies.Items[0].State, ensWaiting);
}

// Floor under columns 0..5 (x < 192); a gap beyond; the left wall ends at x = 31.
const std::vector<std::string> Ledge = {
    "##########",
    "#........#",
    "#........#",
    "#..s.....#",
    "######...#",
    "##########",
};

TEST_F(EnemiesTest, SkeletonsTurnAtWallsAndOneStepBeforeALedge) {
  Start(Ledge);
  TEnemy& skeleton = Enemies.Items[0];
  ASSERT_EQ(skeleton.Position, (TPoint{112, 127}));
  // Skeletons step on ticks divisible by three. The clock stays at 3 during both loops, so
  // repeated calls can keep moving it.
  TheGame.GameTicks = 3;
  // MoveRight and MoveLeft return true when the way is blocked, so the loops count free steps. At
  // 2 pixels a step the trip from 112 to 178 takes 33 and the way back to 46 takes 66; the limits
  // only stop a loop that would never be blocked.
  int calls = 0;
  while (!skeleton.MoveRight(1) && calls < 100) ++calls;
  EXPECT_EQ(skeleton.Position.X, 178) << "its right corner probe at x 192 finds no floor";
  while (!skeleton.MoveLeft(1) && calls < 200) ++calls;
  EXPECT_EQ(skeleton.Position.X, 46) << "its left probes at x 31 touch the wall";

  // The skeleton still stands at the left wall and is sent into it with steps left, so the turn
  // can only come from the wall and not from a finished walk.
  skeleton.State = ensWalking;
  skeleton.Direction = -1;
  skeleton.MoveSteps = 10;
  TheGame.GameTicks = 5;
  Run(1);  // tick 6
  EXPECT_EQ(skeleton.Direction, 1) << "blocked: turned about";
  EXPECT_EQ(skeleton.State, ensWalking);
}

TEST_F(EnemiesTest, SkeletonsMoveOnlyOnEveryThirdTick) {
  Start(Ledge);
  // Taken after Start, which replaces the whole Enemies object; an earlier reference would not
  // survive it.
  TEnemy& skeleton = Enemies.Items[0];
  skeleton.State = ensWalking;
  skeleton.Direction = 1;
  skeleton.MoveSteps = 5;
  std::vector<int32_t> xs, steps;
  TheGame.GameTicks = 0;
  for (int i = 0; i < 6; ++i) {
    Run(1);
    xs.push_back(skeleton.Position.X);
    steps.push_back(skeleton.MoveSteps);
  }
  // The samples are for ticks 1 to 6. Ticks 3 and 6 each move 2 pixels and use up one step; the
  // ticks between change neither value.
  EXPECT_EQ(xs, (std::vector<int32_t>{112, 112, 114, 114, 114, 116}));
  EXPECT_EQ(steps, (std::vector<int32_t>{5, 5, 4, 4, 4, 3}));
  EXPECT_EQ(skeleton.State, ensWalking);

  // A gated tick with the walk used up still ends the walk.
  skeleton.MoveSteps = 0;
  // Run makes this tick 7, which is not divisible by three. The walk still ends, but the position
  // stays at 116.
  TheGame.GameTicks = 6;
  Run(1);
  EXPECT_EQ(skeleton.State, ensWaiting);
  EXPECT_EQ(skeleton.Position.X, 116);
  // The next walk's length is drawn at random from two values, so either is accepted.
  EXPECT_TRUE(skeleton.MoveSteps == 32 || skeleton.MoveSteps == 96);
}

const std::vector<std::string> Guardroom = {
    "##########",
    "#........#",
    "#........#",
    "#..S.....#",
    "##########",
};

TEST_F(EnemiesTest, AnAggressiveSkeletonTurnsToANearbyHeroAndThrowsABone) {
  struct Case {
    const char* what;
    int32_t heroY;
    bool attacks;
  } cases[] = {{"same floor", 127, true}, {"39 above", 88, true}, {"40 above", 87, false}};
  for (const Case& c : cases) {
    Start(Guardroom);
    TEnemy& skeleton = Enemies.Items[0];
    ASSERT_TRUE(skeleton.Agressive);
    skeleton.Direction = -1;  // facing away from the hero
    Player.Position = TPoint{250, c.heroY};
    // Two waiting frames of 16 ticks make 32, so the skeleton decides on tick 32 and must still be
    // waiting after 31.
    Run(31);  // an aggressive skeleton holds each waiting frame for 16 ticks
    EXPECT_EQ(skeleton.State, ensWaiting) << c.what;
    Run(1);
    EXPECT_EQ(skeleton.State == ensAttacking, c.attacks) << c.what;
    if (!c.attacks) {
      // Its first walk ends at once (no steps yet) and it waits again.
      EXPECT_EQ(skeleton.State, ensWaiting) << c.what;
      EXPECT_TRUE(skeleton.MoveSteps == 32 || skeleton.MoveSteps == 96) << c.what;
      // An attack would have thrown its bone one tick after it began, so ten quiet ticks are
      // enough to rule one out.
      Run(10);
      EXPECT_EQ(Shots.Count(), 0) << c.what;
      continue;
    }
    EXPECT_EQ(skeleton.Direction, 1) << c.what;
    Run(1);
    ASSERT_EQ(Shots.Count(), 1) << c.what << ": thrown on the attack frame that carries a sound";
    const TShotItem& bone = Shots.Items[0];
    EXPECT_EQ(bone.FType, stBone);
    EXPECT_EQ(bone.TTL, 600);
    EXPECT_EQ(bone.Speed, 1);
    EXPECT_EQ(bone.Dmg, -1);
    EXPECT_EQ(bone.Color, skeleton.Color);
    // The bone leaves 10 pixels ahead of the skeleton on the side it faces, 36 pixels above its
    // feet.
    EXPECT_EQ((TPoint{bone.X(), bone.Y()}), (TPoint{112 + 10, 127 - 36}));
    // The aim is taken from the skeleton's own position to the hero's, not from the point where
    // the bone starts.
    EXPECT_FLOAT_EQ(bone.Angle, GetAngle(skeleton.Position, Player.Position) - 90);
    // The deciding tick was the first of the attack's six, so these four finish it. The throwing
    // frame lasts longer than one tick, yet there must still be just one bone.
    Run(4);
    EXPECT_EQ(Shots.Count(), 1);
    EXPECT_EQ(skeleton.State, ensWalking) << c.what << ": the attack is over";
  }
}

TEST_F(EnemiesTest, AGhostDriftsThroughRockAndReaimsAboveTheHerosFeet) {
  Start({
      "##########",
      "#g...#...#",
      "#....#...#",
      "#....#..@#",
      "##########",
  });
  TEnemy& ghost = Enemies.Items[0];
  ASSERT_EQ(ghost.Position, (TPoint{48, 48}));
  const TPoint target{Player.Position.X, Player.Position.Y - 20};
  // The hero's feet are at (272, 127), so the target is (272, 107) and the distance about 231.6.
  // That gives 231 steps, of which the first tick uses one, leaving 230.
  const double dist = std::hypot(target.X - 48, target.Y - 48);
  Run(1);
  EXPECT_EQ(ghost.State, ensWalking);
  EXPECT_EQ(ghost.MoveSteps, static_cast<int32_t>(dist) - 1);
  EXPECT_NEAR(ghost.dX, 0.6 * (target.X - 48) / dist, 1e-4);
  EXPECT_NEAR(ghost.dY, 0.6 * (target.Y - 48) / dist, 1e-4);

  Run(static_cast<int32_t>(dist) - 1);
  EXPECT_EQ(ghost.State, ensWaiting) << "the drift is over after as many ticks as the distance";
  // At 0.6 pixels a tick the 231 ticks cover 138.6 pixels, so the drift ends well short of the
  // hero, near (182, 83). That is inside the rock of column 5. The tolerance of 1 below allows for
  // whole-pixel positions.
  const double covered = 0.6 * static_cast<int32_t>(dist);
  EXPECT_NEAR(ghost.Position.X, 48 + covered * (target.X - 48) / dist, 1);
  EXPECT_NEAR(ghost.Position.Y, 48 + covered * (target.Y - 48) / dist, 1);
  EXPECT_TRUE(Level.isCollide(ghost.Position, WallsSet({liSolid}))) << "it is inside the rock";

  Player.Position = TPoint{100, 127};
  // A copy, because ghost is a reference and the next tick moves the ghost before the new
  // direction is checked.
  const TPoint from = ghost.Position;
  Run(1);
  const double dist2 = std::hypot(100 - from.X, 107 - from.Y);
  EXPECT_NEAR(ghost.dX, 0.6 * (100 - from.X) / dist2, 1e-4);
  EXPECT_NEAR(ghost.dY, 0.6 * (107 - from.Y) / dist2, 1e-4);
  EXPECT_EQ(ghost.MoveSteps, static_cast<int32_t>(dist2) - 1);
}

}  // namespace
