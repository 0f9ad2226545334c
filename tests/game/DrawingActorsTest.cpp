/*
 * Draws the hero, enemies, shots, counters and ghost with the real renderer and checks single
 * pixels of the result. A test starts a one-screen level whose atlas holds plain coloured
 * rectangles, sets the global game objects directly, renders just the part it is about and calls
 * Grab before reading colours. Since only that part is drawn on a black screen, a black pixel
 * means nothing was drawn there, and neighbouring pixels inside and outside a sprite fix its
 * position and size exactly.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "LevelWorld.h"
#include "engine/Input.h"
#include "game/GameWorld.h"
#include "game/Hud.h"
#include "game/TimeTrialView.h"
#include "game/UMain.h"
#include "render/uOGL.h"
#include "support/DrawingFixture.h"
#include "support/TestPng.h"
#include "support/TestSupport.h"

namespace {

using level_world::Lines;
using testing_support::Rgb;

// Every sprite is a plain rectangle of one colour; entry 0 stays unused (id 0 draws nothing).
struct AtlasSprite {
  const char* Name;
  int W, H;
  Rgb Color;
};
const AtlasSprite AtlasSprites[] = {
    {"Unused", 1, 1, {0, 0, 0}},       {"Top", 40, 20, {255, 128, 0}},  {"Sight1", 15, 15, {255, 255, 255}},
    {"Sight2", 15, 15, {0, 255, 0}},   {"Mag", 60, 20, {0, 0, 255}},    {"Shell", 5, 12, {255, 0, 0}},
    {"Gizmo", 3, 3, {255, 255, 255}},  {"Death", 64, 64, {255, 0, 255}}, {"Skel", 28, 48, {255, 255, 255}},
    {"Impact", 20, 20, {255, 255, 255}}, {"Heart01", 16, 16, {255, 0, 0}}, {"HudSkull", 16, 16, {0, 255, 0}},
};

// Lays the sprites side by side along the top edge with a transparent column after each: "Top"
// starts at x 2, "Sight1" at 2 + 40 + 1 = 43. The row now takes 295 of the 512 pixels. A longer
// table must still fit, because pixels past the right edge would land in the next row.
std::vector<TPackEntry> AtlasEntries() {
  constexpr int side = 512;
  std::vector<uint8_t> px(side * side * 4, 0);
  std::vector<testing_support::AtlasRect> rects;
  int s = 0;
  for (const AtlasSprite& sprite : AtlasSprites) {
    for (int y = 0; y < sprite.H; ++y)
      for (int x = 0; x < sprite.W; ++x) {
        uint8_t* p = &px[(static_cast<size_t>(y) * side + s + x) * 4];
        p[0] = static_cast<uint8_t>(sprite.Color.R);
        p[1] = static_cast<uint8_t>(sprite.Color.G);
        p[2] = static_cast<uint8_t>(sprite.Color.B);
        p[3] = 255;
      }
    rects.emplace_back(sprite.Name, sprite.W, sprite.H, s, 0);
    s += sprite.W + 1;
  }
  return {{"MegaTex.png", testing_support::EncodeRgbaPng(side, side, px)},
          {"MegaTex.atl", testing_support::AtlasIndexBytes(rects)}};
}

// One screen, so level pixels are screen pixels; the hero stands at (336, 447).
std::vector<std::string> Screen() {
  // 20 by 15 cells of 32 pixels make 640 x 480. The hero's cell (10, 13) has its middle at x 10 *
  // 32 + 16 = 336 and its last pixel row at 14 * 32 - 1 = 447, where the feet are.
  std::vector<std::string> rows(15, "#" + std::string(18, '.') + "#");
  rows.front() = rows.back() = std::string(20, '#');
  rows[13][10] = '@';
  return rows;
}

class DrawingActors : public testing_support::DrawingFixture {
 protected:
  // The level world of the logic tests, then the renderer on the hidden window.
  void StartDrawing(std::vector<TPackEntry> Extra = {}) {
    for (TPackEntry& e : AtlasEntries()) Extra.push_back(e);
    game_world::Start(Screen(), Extra);
    // The tests use level coordinates as screen pixels, which holds only with the view at the
    // origin.
    ASSERT_EQ(Camera.GetUpperLeft(), (TPoint{0, 0}));
    AttachRenderer();
    Clear();
  }

  void Clear() {
    OGL->Clear();
    OGL->Blend(blNone);
  }

  bool IsBlack(int x, int y) const {
    const Rgb c = At(x, y);
    return c.R == 0 && c.G == 0 && c.B == 0;
  }
};

TEST_F(DrawingActors, TheAmmunitionDisplayShowsTheMagazineAndOneShellPerRound) {
  StartDrawing();
  Player.AmmoCount = 3;
  Player.Render();
  Grab();
  for (int i = 0; i < 3; ++i) {
    // Shells are 5 wide and 7 apart from x 8, so this samples their middles at x 10, 17 and 24.
    // The place of a fourth, x 31, must show the blue magazine.
    const Rgb shell = At(8 + 7 * i + 2, 466);
    EXPECT_GT(shell.R, 120) << "shell " << i << " " << shell;
    EXPECT_LT(shell.B, 100) << "shell " << i << " " << shell;
  }
  const Rgb gap = At(8 + 7 * 3 + 2, 466);
  EXPECT_EQ(gap.R, 0) << "no fourth shell: " << gap;
  EXPECT_GT(gap.B, 120) << "the magazine shows through: " << gap;
  EXPECT_TRUE(IsBlack(4, 466)) << "the magazine starts at x 5";
  EXPECT_TRUE(IsBlack(30, 456)) << "the magazine starts at y 457";
}

TEST_F(DrawingActors, TheCountersSitBesideTheMagazineInGameLevelsOnly) {
  struct Case {
    const char* what;
    TGameState state;
    int32_t hearts;
    bool killEmAll;
    bool shown;
    bool heart, skull;
  } cases[] = {
      {"hearts and enemies to kill", gsGame, 3, true, true, true, true},
      {"enemies to kill, no hearts", gsGame, 0, true, true, false, true},
      {"nothing to count", gsGame, 0, false, true, false, false},
      {"the menu", gsMenu, 3, true, true, false, false},
      {"hidden for levelshot", gsGame, 3, true, false, false, false},
  };
  for (const Case& c : cases) {
    StartDrawing();
    TheGame.FGameState = c.state;
    Level.HeartCount = c.hearts;
    Level.KillEmAll = c.killEmAll;
    ShowHud = c.shown;
    Level.Render();
    // ShowHud is global, so it is restored before the next case or test.
    ShowHud = true;
    Grab();
    // The first counter's icon lies 4 pixels into its panel at x 70; a second panel follows 5
    // pixels after the first's 60.
    const Rgb first = At(80, 466), second = At(145, 466);
    EXPECT_EQ(first.R > 200, c.heart) << c.what << " " << first;
    EXPECT_EQ((c.heart ? second : first).G > 200, c.skull) << c.what;
    EXPECT_EQ(At(30, 458).B > 100, c.shown) << c.what << ": the magazine frame";
  }
}

TEST_F(DrawingActors, TheAimSightShowsOnlyWhileTheMuzzleIsOutOfRock) {
  struct Case {
    const char* what;
    int32_t heroX;
    int32_t ammo;
    int minGreen, maxGreen;
  } cases[] = {
      {"free muzzle, rounds left", 560, 8, 110, 145},
      {"free muzzle, empty magazine", 560, 0, 35, 70},
      {"muzzle in the right wall", 596, 8, 0, 0},
  };
  for (const Case& c : cases) {
    StartDrawing();
    // The right wall begins at x 19 * 32 = 608. From 560 the aim point lies at 585, in the open;
    // from 596 it lies at 621, inside the rock. The level itself is not drawn, so a hidden sight
    // leaves pure black.
    Player.Position = TPoint{c.heroX, 447};
    Player.AmmoCount = c.ammo;
    // Steeply up and right: the aim is clamped to 45 degrees, the aim point 25 pixels to each side.
    game_world::Hold({}, TPoint{c.heroX + 4, 380});
    Player.CalcDirection();
    ASSERT_EQ(Player.AimPoint, (TPoint{c.heroX + 25, 390})) << c.what;
    Player.Render();
    Grab();
    const Rgb sight = At(Player.AimPoint.X, Player.AimPoint.Y);
    EXPECT_GE(sight.G, c.minGreen) << c.what << " " << sight;
    EXPECT_LE(sight.G, c.maxGreen) << c.what << " " << sight;
    EXPECT_EQ(sight.R, 0) << c.what << " " << sight;
  }
}

TEST_F(DrawingActors, TheDeathAnimationIsDrawnFromItsTopLeftCorner) {
  StartDrawing({Lines("BunchDeath.seq", {"Count=2", "SpeedForward=1", "Frame1_Spr=Death", "Frame2_Spr=Death"})});
  Player.doDie();
  ASSERT_EQ(Player.State(), psDiyng);
  Player.Render();
  Grab();
  // The 64 x 64 sprite is centred across the hero but starts 40 above his feet, at (304, 407). The
  // pixels just left of and just above this corner must stay black.
  const Rgb corner = At(336 - 32, 447 - 40);
  EXPECT_EQ(corner.R, 255) << corner;
  EXPECT_EQ(corner.B, 255) << corner;
  EXPECT_TRUE(IsBlack(336 - 33, 447 - 40));
  EXPECT_TRUE(IsBlack(336 - 32, 447 - 41));
}

TEST_F(DrawingActors, SkeletonsAreTintedAndTurnRedWhileDying) {
  StartDrawing({Lines("SkeletonWalking.seq", {"Count=1", "Frame1_Spr=Skel"})});
  Enemies.Add(enmSkeleton, game_world::Cell(4, 13), false);
  const TEnemy& skeleton = Enemies.Items[0];
  ASSERT_EQ(skeleton.Position, (TPoint{144, 447}));
  Enemies.Render();
  Grab();
  // The sprite hangs from 48 pixels above the feet, centred; the shadow lies 2 pixels right.
  const Rgb body = At(144 - 10, 447 - 40);
  // The sprite is white, so the pixel shows the tint itself.
  EXPECT_NEAR(body.R, skeleton.Color.R, 2) << body;
  EXPECT_NEAR(body.G, skeleton.Color.G, 2) << body;
  EXPECT_TRUE(IsBlack(144, 447 - 49));
  EXPECT_FALSE(IsBlack(144, 447 - 48));

  Enemies.Items[0].GetDamage(100);
  Clear();
  Enemies.Render();
  Grab();
  const Rgb dying = At(144 - 10, 447 - 40);
  EXPECT_GT(dying.R, 200) << dying;
  EXPECT_EQ(dying.G, 0) << dying;
}

TEST_F(DrawingActors, ABoneImpactIsDrawnHalfAgainAsLargeAsAPelletImpact) {
  StartDrawing({Lines("Impact.seq", {"Count=1", "SpeedForward=1", "Frame1_Spr=Impact"})});
  for (auto [kind, half] : {std::tuple{stBuckshot, 10}, std::tuple{stBone, 15}}) {
    // Empties the list, so that Items[0] below is the shot just added and not the one from the
    // previous round.
    Shots.Init();
    Shots.Add(kind, 200, 200, 0, 10, 1, -1, colorWhite);
    // Puts the shot straight into its impact phase without flying it there. The 20 pixel sprite
    // then covers x 190..209 for a pellet and, at 30 pixels, 185..214 for a bone.
    Shots.Items[0].TTL = -1;
    Shots.Items[0].seqImpact.Reset(1);
    Clear();
    Shots.Render();
    Grab();
    EXPECT_FALSE(IsBlack(200 - half, 200)) << int(kind);
    EXPECT_FALSE(IsBlack(200 + half - 1, 200)) << int(kind);
    EXPECT_TRUE(IsBlack(200 - half - 1, 200)) << int(kind);
    EXPECT_TRUE(IsBlack(200 + half, 200)) << int(kind);
  }
}

}  // namespace

TEST_F(DrawingActors, TheGhostIsASeeThroughHeroWhereTheBestRunWasAtThisTick) {
  StartDrawing();
  TGhostTrack track;
  TGhostPose pose;
  pose.X = 200;
  pose.Y = 447;
  pose.Direction = -1;
  track.Add(pose);
  TimeTrial.GhostOn = true;
  TimeTrial.Ghost = &track;
  TimeTrial.Timer.Level = 1;
  // The track holds a single pose, which belongs to tick 1. Ticks 0 and 2 have none, so no ghost
  // may appear.
  for (int64_t ticks : {0, 1, 2}) {
    Clear();
    TimeTrial.Timer.LevelTicks = ticks;
    RenderGhost();
    Grab();
    // The torso (an orange 40 x 20 block) centred 2 pixels to the side it faces, 9 below the
    // shoulder, which the legs' frame puts 31 above the feet.
    const Rgb torso = At(200 - 2, 447 - 31 + 9);
    if (ticks != 1) {
      EXPECT_TRUE(IsBlack(200 - 2, 447 - 31 + 9)) << "tick " << ticks << ": " << torso;
      continue;
    }
    EXPECT_GT(torso.R, 40) << torso;
    // An opaque torso would show its full red of 255.
    EXPECT_LT(torso.R, 160) << "see-through: " << torso;
    EXPECT_TRUE(IsBlack(200 - 2 - 21, 447 - 31 + 9)) << "the torso is 40 wide";
  }
  // The track is local to this test, so the global pointer to it must be cleared before it goes
  // out of scope.
  TimeTrial.Ghost = nullptr;
}
