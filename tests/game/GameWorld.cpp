/*
 * Builds a one-level world with known numbers and steps it by hand for the hero, shot and enemy
 * tests. Start must run first: it brings up the services, replaces the global camera, shots and
 * enemies, loads the level and places the hero. After that a test alternates Hold, which sets keys
 * and mouse, with Tick, which moves the hero, then the enemies and shots.
 */
#include "game/GameWorld.h"

#include "LevelWorld.h"
#include "engine/Input.h"
#include "engine/Random.h"
#include "game/UMain.h"
#include "render/Camera.h"

namespace game_world {

using level_world::Lines;

// A frame lasts one tick more than its SpeedForward: Shot has 3 frames of 2 ticks, so 6 in all,
// and SkeletonWaiting has 2 frames of 3. Tests count on these lengths, so a changed number here
// shifts their expected ticks.
std::vector<TPackEntry> BasePack() {
  return {
      Lines("Jumping.seq", {"Count=4", "SpeedForward=1", "Frame1_Y=5", "Frame2_Y=4", "Frame3_Y=3", "Frame4_Y=2"}),
      Lines("Falling.seq", {"Count=2", "SpeedForward=1", "Looped=1", "Frame1_Y=1", "Frame1_Skip=1", "Frame2_Y=2"}),
      Lines("Walking.seq", {"Count=2", "SpeedForward=3", "Looped=1"}),
      Lines("BunchDeath.seq", {"Count=2", "SpeedForward=1"}),
      Lines("Shot.seq", {"Count=3", "SpeedForward=1", "Frame1_Y=4", "Frame2_Y=2"}),
      Lines("Dryfire.seq", {"Count=1", "SpeedForward=1"}),
      Lines("Reload.seq", {"Count=3", "SpeedForward=1"}),
      Lines("GetReady.seq", {"Count=2", "SpeedForward=1"}),
      Lines("BuckShot.seq", {"Count=1"}),
      Lines("Bone.seq", {"Count=2", "SpeedForward=1", "Looped=1"}),
      Lines("Impact.seq", {"Count=1", "SpeedForward=1"}),
      Lines("EnemyDeath.seq", {"Count=3", "SpeedForward=1", "Frame1_Y=100", "Frame2_Y=60", "Frame3_Y=20"}),
      Lines("SpiderAttack.seq",
            {"Count=2", "SpeedForward=3", "SpeedBackward=3", "Looped=1", "Frame1_Y=100", "Frame2_Y=80"}),
      Lines("SkeletonWaiting.seq", {"Count=2", "SpeedForward=2", "Frame1_X=1", "Frame2_X=1"}),
      Lines("SkeletonWalking.seq", {"Count=2", "SpeedForward=5", "Looped=1"}),
      Lines("SkeletonAttack.seq", {"Count=3", "SpeedForward=1", "Frame2_Snd=Throw"}),
      Lines("GhostMove.seq", {"Count=1", "Frame1_X=12", "Frame1_Y=12"}),
      // The sound table gets a slot for every ".wav" of the pack, whether or not it decodes.
      Lines("Throw.wav", {"not a real sample"}),
  };
}

void Start(const std::vector<std::string>& Rows, const std::vector<TPackEntry>& Extra, unsigned Seed) {
  std::vector<TPackEntry> entries = BasePack();
  // A later entry replaces an earlier one of the same name, so the test's own files must come
  // after the base pack, and the level made from Rows comes last.
  entries.insert(entries.end(), Extra.begin(), Extra.end());
  entries.push_back(level_world::LevelEntry(1, Rows));
  level_world::StartLevelOnly(entries);
  // Seeded before Level.Load, because enemies placed by the grid draw from the generator while the
  // level loads.
  Rng.Seed(Seed);

  Camera = TCamera{};
  Shots = TShots::Create();
  // The empty lists must be in place before the load, which adds the grid's enemies; creating them
  // later would throw those away.
  Enemies = TEnemies::Create();
  Level.Load(1);
  Level.State = lsPlay;

  // The respawn point is known only once the level is loaded.
  Player.Position = TPoint{Level.RespX, Level.RespY};
  Player.seqWalking.Reset(1);
  Player.AmmoCount = 8;
  Player.SetState(psReady);
  Player.Enabled = true;
  Player.Direction = 1;
  // Comes last because the default mouse point is worked out from the hero's position.
  Hold({});
}

void Hold(std::initializer_list<int> Keys, TPoint Mouse) {
  // The level pixel shown at the screen's corner. Subtracting it turns a level point into a screen
  // point: with the corner at (64, 0), level x 244 becomes screen x 180. If the camera moves
  // later, the same screen point means another level point.
  const TPoint origin = Camera.CameraToLevel(TPoint{0, 0});
  level_world::Hold(std::set<int>(Keys), TPoint{Mouse.X - origin.X, Mouse.Y - origin.Y});
}

void Hold(std::initializer_list<int> Keys) {
  // The shoulder is 31 pixels above the feet, so the mouse is level with it and the aim is
  // horizontal.
  Hold(Keys, TPoint{Player.Position.X + 100, Player.Position.Y - 31});
}

void Tick() {
  ++TheGame.GameTicks;
  Player.Update();
  // Checked after the hero's update, so enemies and shots already stand still on the tick in which
  // he starts to die.
  if (Player.State() != psDiyng) {
    Enemies.Update();
    Shots.Update();
  }
}

}  // namespace game_world
