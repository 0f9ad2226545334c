/*
 * Checks walking, jumping, falling, platforms and the ways the hero dies, mostly by exact pixel
 * positions. Position is the point at his feet, y grows downward and a cell is 32 pixels, so a
 * hero standing in row 3 has y = 127. Some tests call a single operation such as doLeft or
 * CheckForHit, which leaves the rest of the tick out of the result. Others run whole ticks, where
 * the keys given to Hold stay down until the next Hold. Tests that depend on particular animation
 * frames replace the sequence with a short one of their own.
 */
#include <gtest/gtest.h>

#include "engine/Input.h"
#include "LevelWorld.h"
#include "game/GameWorld.h"
#include "game/UMain.h"
#include "support/TestSupport.h"

namespace {

using game_world::Hold;
using game_world::Room;
using game_world::Start;
using game_world::Tick;

class PlayerMoveTest : public game_world::WorldTest {};

// The sign is dropped and one pixel is added, so doLeft(-3) goes 4 pixels left, not right. Zero is
// the exception and moves nothing.
TEST_F(PlayerMoveTest, StepsMoveOnePixelMoreThanAskedAndIgnoreTheSign) {
  Start(Room);
  struct Case {
    const char* what;
    void (*step)();
    int32_t dx, dy;
    bool moved;
  } cases[] = {
      {"doLeft(1)", [] { Player.doLeft(1); }, -2, 0, true},
      {"doLeft(0)", [] { Player.doLeft(0); }, 0, 0, false},
      {"doLeft(-3)", [] { Player.doLeft(-3); }, -4, 0, true},
      {"doRight(1)", [] { Player.doRight(1); }, 2, 0, true},
      {"doRight(-3)", [] { Player.doRight(-3); }, 4, 0, true},
      {"doUp(2)", [] { Player.doUp(2); }, 0, -3, true},
      {"doUp(-1)", [] { Player.doUp(-1); }, 0, -2, true},
      {"doDown(3) on rock", [] { Player.doDown(3); }, 0, 0, false},
  };
  for (const Case& c : cases) {
    Player.Position = TPoint{144, 127};
    c.step();
    EXPECT_EQ(Player.Position, (TPoint{144 + c.dx, 127 + c.dy})) << c.what;
  }
  // The result tells whether the hero moved, so both a zero step and a blocked one give false.
  Player.Position = TPoint{144, 127};
  EXPECT_FALSE(Player.doUp(0));
  EXPECT_TRUE(Player.doUp(1));
  Player.Position = TPoint{144, 127};
  EXPECT_FALSE(Player.doDown(1));
}

TEST_F(PlayerMoveTest, SideStepsStopWhereAProbeTouchesRock) {
  Start(Room);
  // The left probes lie 11 pixels left of the feet; column 0 ends at x = 31.
  Player.Position = TPoint{45, 127};
  // A free step of 5 would end at x = 39. The hero stops at 42, where the probe at 42 - 11 = 31
  // first meets the rock.
  Player.doLeft(5);
  EXPECT_EQ(Player.Position.X, 42);
  // The right probes: column 9 starts at x = 288.
  Player.Position = TPoint{274, 127};
  // Mirrors the left side: the probe at 277 + 11 = 288 is on the first pixel of column 9.
  Player.doRight(5);
  EXPECT_EQ(Player.Position.X, 277);
}

TEST_F(PlayerMoveTest, WalksTwoPixelsATickOnTheGroundAndThreeInTheAir) {
  Start(Room);
  for (int i = 0; i < 3; ++i) {
    Hold({vkD});
    Tick();
  }
  EXPECT_EQ(Player.Position, (TPoint{150, 127}));
  EXPECT_EQ(Player.VStatus, msLanded);

  Hold({vkA});
  Tick();
  EXPECT_EQ(Player.Position.X, 148);

  // The jump starts after the sideways step, so the first tick is still a ground step.
  Hold({vkW, vkD});
  Tick();
  EXPECT_EQ(Player.Position.X, 150);
  EXPECT_EQ(Player.VStatus, msJumping);
  Hold({vkD});
  Tick();
  EXPECT_EQ(Player.Position.X, 153);
  // Direction can be reversed in the air at the full three pixels.
  Hold({vkA});
  Tick();
  EXPECT_EQ(Player.Position.X, 150);
}

TEST_F(PlayerMoveTest, JumpFollowsTheJumpingFramesAndThenFalls) {
  Start(Room);
  Hold({vkW});
  std::vector<int32_t> heights;
  std::vector<TVStatus> status;
  for (int i = 0; i < 9; ++i) {
    Tick();
    // W is released after the first tick, which shows that the height of a jump does not depend on
    // how long the key is held.
    Hold({});
    heights.push_back(Player.Position.Y);
    status.push_back(Player.VStatus);
  }
  // Each frame lasts two ticks; the last jumping frame is never applied.
  EXPECT_EQ(heights, (std::vector<int32_t>{121, 115, 110, 105, 101, 97, 99, 101, 104}));
  EXPECT_EQ(status[4], msJumping);
  // On the sixth tick the hero still rises 4 pixels, from 101 to 97, but the status already says
  // falling. The drop begins on the seventh.
  EXPECT_EQ(status[5], msFalling);
  EXPECT_FALSE(Player.seqJumping.Active);
  for (int i = 0; i < 20; ++i) Tick();
  EXPECT_EQ(Player.Position.Y, 127);
  EXPECT_EQ(Player.VStatus, msLanded);
}

TEST_F(PlayerMoveTest, JumpUnderACeilingEndsOnTheFirstTickThatCannotRise) {
  // Rock down to y = 63; the hero's top probes are 45 pixels above his feet.
  Start({"#######", "#######", "#.....#", "#..@..#", "#######"},
        {level_world::Lines("Jumping.seq",
                              {"Count=5", "SpeedForward=1", "Frame1_Y=10", "Frame2_Y=10", "Frame3_Y=10", "Frame4_Y=10", "Frame5_Y=10"})});
  ASSERT_EQ(Player.Position.Y, 127);
  Hold({vkW});
  Tick();
  EXPECT_EQ(Player.Position.Y, 116);
  Hold({});
  Tick();
  // Each tick tries to rise 11 pixels, but only 8 fit here: at y = 108 the top probes are at 63,
  // the last row of rock. A shortened rise still counts as jumping.
  EXPECT_EQ(Player.Position.Y, 108);
  EXPECT_EQ(Player.VStatus, msJumping);
  Tick();
  EXPECT_EQ(Player.Position.Y, 108);
  // This tick could not rise at all, so the jump is reset and falling is set up at frame 1. The
  // first drop, of 2 pixels, comes a tick later.
  EXPECT_EQ(Player.VStatus, msFalling);
  EXPECT_EQ(Player.seqJumping.Frame, 0);
  EXPECT_EQ(Player.seqFalling.Frame, 1);
  Tick();
  EXPECT_EQ(Player.Position.Y, 110);
}

TEST_F(PlayerMoveTest, AFallingFrameWithoutDistanceLandsAndTheNextTickFallsAgain) {
  // The zero in the middle frame shows that a landing means a fall step that moved nothing,
  // whether or not there is ground below.
  Start(Room, {level_world::Lines("Falling.seq",
                                    {"Count=3", "SpeedForward=1", "Looped=1", "Frame1_Y=1", "Frame2_Y=0", "Frame3_Y=1"})});
  Player.Position = TPoint{144, 80};
  Tick();  // ground test: nothing below, a fall starts
  EXPECT_EQ(Player.Position.Y, 82);
  EXPECT_EQ(Player.VStatus, msFalling);
  Tick();  // frame 1 falls 2 on each of its two ticks
  Tick();
  EXPECT_EQ(Player.Position.Y, 86);
  EXPECT_EQ(Player.VStatus, msFalling);
  Tick();  // frame 2 moves nothing: a landing in mid-air
  EXPECT_EQ(Player.Position.Y, 86);
  EXPECT_EQ(Player.VStatus, msLanded);
  // The ground test finds nothing underneath and starts a new fall from frame 1, not from where
  // the last one stopped.
  Tick();
  EXPECT_EQ(Player.Position.Y, 88);
  EXPECT_EQ(Player.VStatus, msFalling);
  EXPECT_EQ(Player.seqFalling.Frame, 1);
}

// Platforms in rows 3 and 5 hold the hero on the last pixel row above them.
const std::vector<std::string> Platforms = {
    "##########",
    "#........#",
    "#...@....#",
    "#--------#",
    "#........#",
    "#--------#",
    "#........#",
    "##########",
};

TEST_F(PlayerMoveTest, DownDropsThroughOnePlatformOrEveryPlatformWhileHeld) {
  Start(Platforms);
  ASSERT_EQ(Player.Position.Y, 95);
  Tick();
  EXPECT_EQ(Player.Position.Y, 95) << "a platform holds a standing hero";

  Hold({vkS});
  Tick();
  // The platform's top edge is at y = 96. Once his feet are past it he keeps falling with Down
  // released, until the platform at y = 160 stops him at 159.
  EXPECT_EQ(Player.Position.Y, 97);
  EXPECT_EQ(Player.VStatus, msFalling);
  Hold({});
  for (int i = 0; i < 40; ++i) Tick();
  EXPECT_EQ(Player.Position.Y, 159) << "the next platform down holds him again";
  EXPECT_EQ(Player.VStatus, msLanded);

  Player.Position = TPoint{144, 95};
  Hold({vkS});
  for (int i = 0; i < 60; ++i) Tick();
  EXPECT_EQ(Player.Position.Y, 223) << "holding Down he falls through both platforms";
}

TEST_F(PlayerMoveTest, DownDoesNothingWhileRising) {
  Start(Platforms);
  // Down stays held through both ticks, so neither the start of the jump nor the rise after it may
  // switch platforms off.
  Hold({vkW, vkS});
  Tick();
  EXPECT_EQ(Player.VStatus, msJumping);
  EXPECT_FALSE(Player.HitBox.IgnorePlatform);
  Tick();
  EXPECT_FALSE(Player.HitBox.IgnorePlatform);
  EXPECT_LT(Player.Position.Y, 95);
}

// The test point is 16 pixels above the feet, so a hero whose feet are 15 pixels below the surface
// row, at y = 111, survives. At 112 the point reaches y = 96 and he dies.
TEST_F(PlayerMoveTest, LavaAndAcidKillSixteenPixelsAboveTheFeetOnly) {
  // Lava fills row 3 (y 96..127), acid row 3 of the right half.
  const std::vector<std::string> pool = {
      "##########",
      "#........#",
      "#...@....#",
      "#~~~~====#",
      "##########",
  };
  struct Case {
    TPoint feet;
    bool dies;
  } cases[] = {
      {{80, 95}, false},    // lava exactly under the feet
      {{80, 111}, false},   // 16 above the feet is y 95
      {{80, 112}, true},    // 16 above the feet is in the lava
      {{240, 112}, true},   // acid
      {{240, 111}, false},
  };
  for (const Case& c : cases) {
    Start(pool);
    Player.Position = c.feet;
    // Called without a tick, because gravity would move the feet off the exact pixel under test.
    Player.CheckForHit();
    EXPECT_EQ(Player.State() == psDiyng, c.dies) << c.feet.X << "," << c.feet.Y;
  }
}

// Each kind has its own reach, and the cases sit on its edges. A skeleton kills up to 19 pixels
// sideways and 34 up or down, but not at 20 or 35. A spider level with the feet is harmless and
// one pixel higher is deadly. A ghost reaches 29 pixels sideways and from 44 above the feet to 4
// below.
TEST_F(PlayerMoveTest, EnemiesKillByKindOnContactEvenWhileDying) {
  struct Case {
    TEnemyType kind;
    TPoint offset;  // enemy position minus hero position
    bool kills;
  } cases[] = {
      {enmSkeleton, {19, 34}, true},   {enmSkeleton, {19, -34}, true}, {enmSkeleton, {19, 35}, false},
      {enmSkeleton, {20, 0}, false},   {enmSpider, {-19, -1}, true},   {enmSpider, {-19, -40}, false},
      {enmSpider, {0, 0}, false},      {enmGhost, {29, -44}, true},    {enmGhost, {30, -20}, false},
      {enmGhost, {-29, 4}, true},      {enmGhost, {0, 5}, false},
  };
  for (const Case& c : cases) {
    for (bool dying : {false, true}) {
      Start(Room);
      Enemies.Add(c.kind, game_world::Cell(1, 1), false);
      TEnemy& e = Enemies.Items.back();
      // The enemy is moved after being added, since a cell cannot express these pixel offsets.
      e.Position = TPoint{Player.Position.X + c.offset.X, Player.Position.Y + c.offset.Y};
      if (dying) e.GetDamage(100);
      Player.CheckForHit();
      EXPECT_EQ(Player.State() == psDiyng, c.kills)
          << "kind " << int(c.kind) << " at " << c.offset.X << "," << c.offset.Y << (dying ? " dying" : "");
    }
  }
}

// Kind does not matter: buckshot, which the hero fires himself, kills him like a bone. The hit
// area ends 9 pixels to the side, and offsets of 0 and -40 in height are already outside.
TEST_F(PlayerMoveTest, AnyProjectileNearTheBodyKills) {
  struct Case {
    TPoint offset;
    TShotItemType kind;
    bool kills;
  } cases[] = {
      {{9, -20}, stBone, true},  {{10, -20}, stBone, false}, {{-9, -39}, stBuckshot, true},
      {{0, -40}, stBone, false}, {{0, 0}, stBuckshot, false},
  };
  for (const Case& c : cases) {
    Start(Room);
    Shots.Add(c.kind, Player.Position.X + c.offset.X, Player.Position.Y + c.offset.Y, 0, 10, 1, 1, colorWhite);
    Player.CheckForHit();
    EXPECT_EQ(Player.State() == psDiyng, c.kills) << c.offset.X << "," << c.offset.Y;
  }
}

TEST_F(PlayerMoveTest, NothingKillsWhileTheLevelIsNotInPlay) {
  Start(Room);
  Level.State = lsPause;
  // Cell (4, 3) is the one the hero stands in, so contact exists from the start and only the
  // level's state decides whether it kills.
  Enemies.Add(enmSkeleton, game_world::Cell(4, 3), false);
  Player.CheckForHit();
  EXPECT_EQ(Player.State(), psReady);
  EXPECT_TRUE(Player.Enabled);
  Level.State = lsPlay;
  Player.CheckForHit();
  EXPECT_EQ(Player.State(), psDiyng);
  EXPECT_FALSE(Player.Enabled);
}

TEST_F(PlayerMoveTest, DeathFreezesTheHeroAndRespawnReloadsTheLevelInTheSameTick) {
  // Respawn cell (4, 2) stands over open space: the hero falls from it.
  Start({"##########", "#........#", "#...@....#", "#.....s..#", "##########"});
  // The enemy is damaged and a shot is put in flight so that the reload has something visible to
  // undo.
  ASSERT_EQ(Enemies.Count(), 1);
  Enemies.Items[0].GetDamage(100);
  Shots.Add(stBone, 50, 50, 0, 100, 1, -1, colorWhite);
  Player.Hearts = 2;
  Player.Position = TPoint{100, 70};
  Player.doDie();
  EXPECT_EQ(Player.Hearts, 0);
  // D is held to show that a dying hero ignores keys. The mouse at x = 20 is left of the respawn
  // cell, which makes the later change of facing observable.
  Hold({vkD}, TPoint{20, 40});
  for (int i = 0; i < 3; ++i) {
    Tick();
    EXPECT_EQ(Player.State(), psDiyng);
    EXPECT_EQ(Player.Position, (TPoint{100, 70})) << "a dying hero hangs where he died";
  }
  EXPECT_EQ(Shots.Count(), 1);
  // The fourth tick does everything at once: the animation ends, the level reloads, and the new
  // hero aims and falls. D is still down, yet he stays at RespX because walking is not enabled.
  Tick();  // the death animation ends
  EXPECT_EQ(Player.State(), psPrepare);
  EXPECT_EQ(Level.State, lsPrepare);
  EXPECT_EQ(Shots.Count(), 0);
  ASSERT_EQ(Enemies.Count(), 1);
  EXPECT_EQ(Enemies.Items[0].State, ensWaiting) << "the enemies are made anew";
  EXPECT_EQ(Player.Direction, -1) << "aiming ran in the respawn tick";
  EXPECT_EQ(Player.Position, (TPoint{Level.RespX, Level.RespY + 2})) << "and so did the vertical step";
  EXPECT_EQ(Player.VStatus, msFalling);
  EXPECT_FALSE(Player.Enabled);
}

TEST_F(PlayerMoveTest, LegsRunBackwardsWhenWalkingAwayFromTheMouse) {
  Start(Room, {level_world::Lines("Walking.seq", {"Count=3", "SpeedForward=1", "SpeedBackward=1", "Looped=1"})});
  std::vector<int32_t> frames;
  for (int i = 0; i < 3; ++i) {
    Hold({vkA});  // the mouse stays to the right
    Tick();
    frames.push_back(Player.seqWalking.Frame);
  }
  // Going back from frame 1 wraps round to 3. Backwards the frame changes on every tick, while
  // forwards frame 2 is seen on two ticks in a row.
  EXPECT_EQ(frames, (std::vector<int32_t>{3, 2, 1}));
  // Standing still keeps the legs on their current frame, so the forward walk below continues from
  // 1.
  Hold({});
  Tick();
  EXPECT_EQ(Player.seqWalking.Frame, 1);
  frames.clear();
  for (int i = 0; i < 3; ++i) {
    Hold({vkD});
    Tick();
    frames.push_back(Player.seqWalking.Frame);
  }
  EXPECT_EQ(frames, (std::vector<int32_t>{1, 2, 2}));
}

TEST_F(PlayerMoveTest, BeforeTheGameStartsTheHeroStandsStill) {
  Start(Room);
  Player.Position = TPoint{144, 80};  // in mid-air
  Player.SetState(psInit);
  // These keys stay down for the whole test, so walking, jumping and firing are all being refused,
  // and gravity is off as well.
  Hold({vkD, vkW, vkLButton});
  Tick();
  EXPECT_EQ(Player.Position, (TPoint{144, 80}));
  EXPECT_EQ(Shots.Count(), 0);

  Player.SetState(psPrepare);
  // Set to falling on purpose: the next tick must turn it into landed without moving him, although
  // he hangs in mid-air.
  Player.VStatus = msFalling;
  Player.doGetReady();
  Tick();
  EXPECT_EQ(Player.Position, (TPoint{144, 80}));
  EXPECT_EQ(Player.VStatus, msLanded);
  Tick();
  EXPECT_EQ(Player.sqGetReady.Frame, 2) << "the get-ready animation runs";
  EXPECT_EQ(Shots.Count(), 0);
}

}  // namespace
