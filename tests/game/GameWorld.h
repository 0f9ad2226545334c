#pragma once
// A tiny level world for the hero, shot and enemy tests: a pack with short sequences of
// known values, a level built from grid rows, and scripted keys and mouse.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/PackWriter.h"
#include "engine/Values.h"
#include "support/TestSupport.h"

namespace game_world {

// The sequences every test shares:
//   Jumping.seq   rises 6, 6, 5, 5, 4, 4 pixels on six ticks, then turns into a fall;
//   Falling.seq   falls 2, 2 pixels, then 3 a tick for ever (loops over its second frame);
//   Walking.seq   shoulder 31 pixels above the feet;
//   BunchDeath.seq ends after 4 ticks; Shot.seq after 6 (kicks 4, 4, 2, 2, 0, 0); Dryfire.seq
//   after 2; Reload.seq after 6;
//   Impact.seq ends after 2 ticks; EnemyDeath.seq reaches its last frame after 4 ticks;
//   SkeletonWaiting.seq ends after 6 ticks; SkeletonAttack.seq ends after 6 ticks and throws
//   on its second frame (the sound "Throw.wav").
std::vector<TPackEntry> BasePack();

// Starts the services with the level tests' pack, this base pack, then the entries of Extra
// (replacing earlier entries of the same name) and a "Level1" made of Rows; seeds the
// generator with Seed (the enemies of the grid draw from it), loads the level and puts it in
// play. The hero is created, placed at the respawn point with his legs on their first frame,
// ready, enabled, with a full magazine, facing right, and no keys are held.
void Start(const std::vector<std::string>& Rows, const std::vector<TPackEntry>& Extra = {}, unsigned Seed = 1);

// Holds exactly the given virtual keys and puts the mouse on the level pixel Mouse, then takes
// the input snapshot.
void Hold(std::initializer_list<int> Keys, TPoint Mouse);
// The same with the mouse 100 pixels right of the hero's shoulder.
void Hold(std::initializer_list<int> Keys);

// One level tick of the moving parts: the hero, then (unless he is dying) enemies and shots.
void Tick();

// The level pixel at the top-left of cell (cx, cy).
inline TPoint Cell(int32_t cx, int32_t cy) { return TPoint{cx * 32, cy * 32}; }

// A closed room with the respawn at cell (4, 3): the hero's feet at (144, 127) on the rock of
// row 4; with the walking frames' Y of 0 his shoulder is at (144, 96).
inline const std::vector<std::string> Room = {
    "##########",
    "#........#",
    "#........#",
    "#...@....#",
    "##########",
};

// Stops the services after every test.
class WorldTest : public ::testing::Test {
 protected:
  void TearDown() override { testing_support::StopServices(); }
};

}  // namespace game_world
