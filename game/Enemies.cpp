/*
 * Runs three kinds of enemy as small state machines and draws them. Create builds an enemy in
 * ensWaiting; each tick TEnemies::Update runs the update of its kind, then erases whatever has
 * reached ensDead. A hit goes through TEnemies::IsHit, which lowers SustDamage and, at zero or
 * below, sets ensDeath, from where Dying plays the death sequence out. The states are tested by
 * consecutive ifs, so a state set early in an update can be acted on further down in the same
 * tick. Movement and aiming read the shared Level, Player and TheGame.
 */
#include "game/Enemies.h"

#include <cmath>
#include <cstdlib>

#include "engine/Random.h"
#include "engine/Settings.h"
#include "game/Game.h"
#include "game/Level.h"
#include "game/Player.h"
#include "game/PositionedSound.h"
#include "game/Shots.h"
#include "render/OGL.h"

TEnemies Enemies;

namespace {

// One draw of range 2 from the shared generator: 0 picks the first value, 1 the second.
int32_t Pick(int32_t AFirst, int32_t ASecond) { return Rng.Random(2) == 0 ? AFirst : ASecond; }

uint8_t PickByte(int32_t AFirst, int32_t ASecond) { return static_cast<uint8_t>(Pick(AFirst, ASecond)); }

}  // namespace

void TEnemy::InitWanderer(TPoint ASpawnPoint, int32_t ASustDamage, const char* AMoveSeq, int32_t AColorLow,
                          int32_t AColorHigh, uint8_t AAlpha) {
  SpawnPoint = ASpawnPoint;
  SustDamage = ASustDamage;
  HitBox = THitBox::Create(28, 40);
  Speed1 = 1;
  Speed1Mod = 3;
  Speed2 = 1;
  // The shared generator is drawn once for the facing and then once per colour channel; a change
  // in this order shifts what every later draw gets.
  Direction = Pick(-1, 1);
  Color.R = PickByte(AColorLow, AColorHigh);
  Color.G = PickByte(AColorLow, AColorHigh);
  Color.B = PickByte(AColorLow, AColorHigh);
  Color.A = AAlpha;
  State = ensWaiting;
  seqMove = TSequence::Create(AMoveSeq);
  seqMove.Reset(1);
}

TEnemy TEnemy::Create(TEnemyType aType, TPoint aSpawnPoint, bool Flag) {
  TEnemy e;
  e.EType = aType;
  e.SustDamage = 1;
  e.Color = colorWhite;
  // Integer division snaps the spawn point to its 32-pixel cell: X = 100 gives 100 / 32 * 32 = 96,
  // so the cell's centre is 112.
  const int32_t cellX = aSpawnPoint.X / 32 * 32;
  const int32_t cellY = aSpawnPoint.Y / 32 * 32;
  switch (aType) {
    case enmSpider:
      e.HitBox = THitBox::Create(24, 24);
      e.SpawnPoint = TPoint{cellX + 16, cellY};
      e.Speed1 = 4;
      e.Speed1Mod = 0;
      e.Speed2 = 2;
      e.Direction = 0;
      e.seqAttack = TSequence::Create("SpiderAttack.seq");
      e.seqAttack.Reset(1);
      break;
    case enmSkeleton:
      // The feet go on the cell's last pixel row, so the Down probes, one pixel lower, look into
      // the next row of cells. That is also what lets a platform there count as floor.
      e.InitWanderer(TPoint{cellX + 16, cellY + 31}, 7, "SkeletonWalking.seq", 128, 155, 255);
      e.Agressive = Flag;
      // Has to follow InitWanderer, whose 7 hit points and grey-range tint it replaces with 4 hit
      // points and a reddish one; the alpha of 255 stays.
      if (Flag) {
        e.SustDamage = 4;
        e.Color.R = PickByte(200, 220);
        e.Color.G = PickByte(100, 127);
        e.Color.B = PickByte(100, 127);
      }
      e.seqAttack = TSequence::Create("SkeletonAttack.seq");
      e.seqWaiting = TSequence::Create("SkeletonWaiting.seq");
      e.seqWaiting.Reset(1);
      break;
    case enmGhost:
      e.InitWanderer(TPoint{cellX + 16, cellY + 16}, 8, "GhostMove.seq", 240, 255, 100);
      break;
  }
  e.seqDeath = TSequence::Create("EnemyDeath.seq");
  e.Position = e.SpawnPoint;
  return e;
}

bool TEnemy::isHit(TPoint AShotPoint) const {
  const int32_t dx = std::abs(Position.X - AShotPoint.X);
  switch (EType) {
    case enmSkeleton:
      // Position is the feet, so the body's middle is taken 20 pixels higher. With the feet at Y =
      // 100 a shot hits from row 61 to row 99, up to 6 pixels to either side.
      return dx < 7 && std::abs((Position.Y - 20) - AShotPoint.Y) < 20;
    case enmSpider:
    case enmGhost:
      return dx < 8 && std::abs(Position.Y - AShotPoint.Y) < 8;
  }
  return false;
}

void TEnemy::GetDamage(int32_t Dmg) {
  SustDamage -= Dmg;
  if (SustDamage <= 0) {
    // The enemy stays in the list through its death animation; it is erased only once Dying has
    // turned this state into ensDead.
    State = ensDeath;
    seqDeath.Reset(1);
  }
}

// Answers true when the way is blocked, false when the step was made or this tick is not one for
// moving. The loop runs abs(dX) + 1 times, so a speed of 1 moves 2 pixels, and a Speed1Mod of 3
// allows that on every third tick. Pixels covered before an obstacle are kept.
bool TEnemy::MoveSideways(int32_t dX, int32_t AStep, int32_t AHi, int32_t AMed, int32_t ALow, int32_t ADown) {
  if (dX == 0) return true;
  // The test for a positive Speed1Mod also keeps the modulo from dividing by zero. MoveSteps is
  // lowered after it, so it counts moves, not ticks.
  if (Speed1Mod > 0 && TheGame.GameTicks % static_cast<uint64_t>(Speed1Mod) != 0) return false;
  --MoveSteps;
  HitBox.WallTypes = cSetPlayerNoPass;
  for (int32_t i = 0, n = std::abs(dX) + 1; i < n; ++i) {
    // GetHit stamps its probe with the box's position, so the box must follow the body before each
    // pixel. The side probes lie one pixel outside: a 28-wide box at X = 100 looks at 85 on its
    // left.
    HitBox.Position = Position;
    if (HitBox.GetHit(AHi).isHit() || HitBox.GetHit(AMed).isHit() || HitBox.GetHit(ALow).isHit()) return true;
    HitBox.WallTypes = cSetPlayerNoFall;
    // No floor under the leading corner: a ledge turns the walker back like a wall.
    if (!HitBox.GetHit(ADown).isHit()) return true;
    Position.X += AStep;
  }
  return false;
}

bool TEnemy::MoveLeft(int32_t dX) { return MoveSideways(dX, -1, Left_Hi, Left_Med, Left_Low, Down_Left); }

bool TEnemy::MoveRight(int32_t dX) { return MoveSideways(dX, 1, Right_Hi, Right_Med, Right_Low, Down_Right); }

void TEnemy::Update() {
  switch (EType) {
    case enmSpider:
      SpiderUpdate();
      break;
    case enmSkeleton:
      SkeletonUpdate();
      break;
    case enmGhost:
      GhostUpdate();
      break;
  }
}

void TEnemy::Dying() {
  seqDeath.Update(1);
  // A frame may last several ticks; without isNewFrame its sound would start again on each of
  // them.
  if (seqDeath.isNewFrame() && seqDeath.SoundID() > 0) PlayAtX(seqDeath.SoundID(), Position.X);
  if (seqDeath.Frame == seqDeath.Count) State = ensDead;
}

// Drops 4 pixels a tick until a wall lies 20 pixels below, then climbs back at 2, so the way up
// takes about twice as long. The climb begins in the very tick the wall is met.
void TEnemy::SpiderUpdate() {
  if (State == ensAttacking) {
    seqAttack.Update(1);
    Position.Y += Speed1;
    if (Level.isCollide(TPoint{Position.X, Position.Y + 20}, cSetPlayerNoPass)) State = ensReturning;
  }
  if (State == ensReturning) {
    seqAttack.Update(-1);
    Position.Y -= Speed2;
    if (Position.Y <= SpawnPoint.Y) {
      Position.Y = SpawnPoint.Y;
      State = ensWaiting;
    }
  }
  if (State == ensWaiting && std::abs(Position.X - Player.Position.X) < 32) {
    // The column is scanned down to and including the first blocking pixel; the grid's border
    // blocks, so the scan always ends.
    int32_t y = Position.Y;
    // The hero must be in the open column below: with the feet at Y = 150 rows 145 to 155 match,
    // but a floor at row 140 ends the scan first and the spider stays. The drop itself starts on
    // the next tick, as ensAttacking is tested above.
    do {
      ++y;
      if (std::abs(y - Player.Position.Y) < 6) {
        State = ensAttacking;
        PlayAtX(seqAttack.SoundID(), Position.X);
      }
    } while (!Level.isCollide(TPoint{Position.X, y}, cSetPlayerNoPass));
  }
  if (State == ensDeath) Dying();
}

void TEnemy::SkeletonUpdate() {
  const TPoint hero = Player.Position;
  if (State == ensWaiting) {
    if (Agressive) seqWaiting.SpeedForward = 15;
    seqWaiting.Update(1);
    // Offsets other than -1, 0 and 1 would multiply up past 32 bits over the frames.
    if (seqWaiting.isNewFrame()) Direction = ClampCoordinate(int64_t{Direction} * seqWaiting.dX());
    if (!seqWaiting.Active) {
      if (Agressive && std::abs(hero.Y - Position.Y) < 40 && std::abs(hero.X - Position.X) < 500) {
        State = ensAttacking;
        seqAttack.Reset(1);
        Direction = Position.X > hero.X ? -1 : 1;
      } else {
        State = ensWalking;
        Direction = Pick(-1, 1);
      }
    }
  }
  if (State == ensWalking) {
    seqMove.Update(1);
    const bool blocked = Direction > 0 ? MoveRight(Speed1) : MoveLeft(Speed1);
    if (blocked) {
      Direction = -Direction;
    } else if (MoveSteps <= 0) {
      Direction = Pick(-1, 1);
      // The length of the next walk: 32 or 96 moves. At 2 pixels every third tick, 32 moves are 64
      // pixels in 96 ticks if nothing blocks the way.
      MoveSteps = 32 * Pick(1, 3);
      State = ensWaiting;
      seqMove.Reset(1);
      seqWaiting.Reset(1);
    }
  }
  if (State == ensAttacking) {
    seqAttack.Update(1);
    // The bone leaves on a new frame that carries a sound, so the attack sequence decides when and
    // how often one is thrown.
    if (seqAttack.isNewFrame() && seqAttack.SoundID() > 0) {
      PlayAtX(seqAttack.SoundID(), Position.X);
      Shots.Add(stBone, Position.X + 10 * Direction, Position.Y - 36, GetAngle(Position, hero) - 90.0f, 600, 1, -1,
                Color);
    }
    // Direction still points to where the hero was when the attack began, so the walk starts that
    // way.
    if (!seqAttack.Active) State = ensWalking;
  }
  if (State == ensDeath) Dying();
}

// Aims at a point 20 pixels above the hero's feet, then flies straight, with no wall test, until
// MoveSteps runs out. The steps equal the distance in pixels but each covers 0.6: from 100 pixels
// away it flies 100 ticks and 60 pixels, then aims anew.
void TEnemy::GhostUpdate() {
  if (State == ensWaiting) {
    const TPoint target{Player.Position.X, Player.Position.Y - 20};
    const float angle = GetAngle(Position, target) - 90.0f;
    // The exact place is kept in floats; adding to the rounded Position instead would lose a step
    // of 0.4 every tick and the ghost would never move along that axis.
    fX = static_cast<float>(Position.X);
    fY = static_cast<float>(Position.Y);
    dX = static_cast<float>(std::cos(angle * pi180) * Speed1 * 0.6);
    dY = static_cast<float>(std::sin(angle * pi180) * Speed1 * 0.6);
    // Doubles, because the squares of large 32-bit distances would overflow an int32_t.
    const double ddx = static_cast<double>(target.X) - Position.X;
    const double ddy = static_cast<double>(target.Y) - Position.Y;
    MoveSteps = static_cast<int32_t>(std::trunc(std::sqrt(ddx * ddx + ddy * ddy)));
    State = ensWalking;
  }
  if (State == ensWalking) {
    seqMove.Update(1);
    fX += dX;
    fY += dY;
    Position = TPoint{static_cast<int32_t>(std::nearbyint(fX)), static_cast<int32_t>(std::nearbyint(fY))};
    --MoveSteps;
    if (MoveSteps <= 0) State = ensWaiting;
  }
  if (State == ensDeath) Dying();
}

void TEnemy::Render() {
  if (OGL == nullptr) return;
  const TSprites& sprites = OGL->Sprites();
  const int32_t X = Position.X, Y = Position.Y;
  const bool dying = State == ensDeath || State == ensDead;
  const float fade = static_cast<float>(seqDeath.dY()) / 100.0f;
  OGL->Blend(blSub);
  switch (EType) {
    case enmSpider:
      if (dying) {
        OGL->Color(fade, 0.0f, 0.0f, fade);
        sprites.CamDraw(seqAttack.SpriteID(), X, Y + 7, 0, 0, 0, 0, 0.5, 0.5);
      } else {
        // The shadow is drawn first, 2 pixels to the right, so that the thread and body cover it.
        OGL->Color(0.0f, 0.0f, 0.0f, 0.3f);
        OGL->CamDrawLine(TPoint{SpawnPoint.X + 2, SpawnPoint.Y}, TPoint{X + 2, Y + 7});
        OGL->Color(0.3f, 0.3f, 0.3f, 0.3f);
        OGL->CamDrawLine(SpawnPoint, TPoint{X, Y + 7});
        OGL->Color(0.0f, 0.0f, 0.0f, 0.8f);
        sprites.CamDraw(seqAttack.SpriteID(), X + 2, Y + 9, 0, 0, 0, 0, 0.6, 0.6);
        const float bright = static_cast<float>(seqAttack.dY()) / 100.0f;
        OGL->Color(bright, bright, bright, 1.0f);
        sprites.CamDraw(seqAttack.SpriteID(), X, Y + 7, 0, 0, 0, 0, 0.5, 0.5);
      }
      break;
    case enmSkeleton: {
      const TFlip flip = Direction <= 0 ? TFlip(flHoriz) : TFlip(0);
      if (dying) {
        OGL->Color(fade, 0.0f, 0.0f, fade);
        sprites.CamDraw(seqMove.SpriteID(), X, Y - 48, 0, 0, 0.5, flip, 1, 1);
      } else {
        // A waiting skeleton shows the current frame of its walk; seqWaiting supplies timing and
        // facing, not a sprite.
        const int32_t sprite = State == ensAttacking ? seqAttack.SpriteID() : seqMove.SpriteID();
        OGL->Color(0.0f, 0.0f, 0.0f, 0.8f);
        sprites.CamDraw(sprite, X + 2, Y - 48, 0, 0, 0.5, flip, 1, 1);
        OGL->Color(Color);
        sprites.CamDraw(sprite, X, Y - 48, 0, 0, 0.5, flip, 1, 1);
      }
      if (Settings != nullptr && Settings->ShowDebugInfo) {
        // A copy, since GetHit writes into the box. Its position is set again because the box
        // trails Position after a move.
        THitBox probes = HitBox;
        probes.Position = Position;
        for (int32_t i = 0; i < 10; ++i) {
          const THitPoint probe = probes.GetHit(i);
          if (probe.isHit())
            OGL->Color(1.0f, 0.0f, 0.0f, 1.0f);
          else
            OGL->Color(0.0f, 1.0f, 0.0f, 1.0f);
          sprites.CamDrawStatic(Player.Gizmo, probe.XY().X, probe.XY().Y, 0, 1, 1);
        }
      }
      break;
    }
    case enmGhost:
      if (dying) {
        OGL->Color(fade, 0.0f, 0.0f, fade);
        sprites.CamDraw(seqMove.SpriteID(), X, Y, 0, 0, 0, 0, 1, 1);
      } else {
        // The move sequence's offsets serve as scale in twelfths: 12 is full size, 6 is half.
        const double sx = seqMove.dX() / 12.0;
        const double sy = seqMove.dY() / 12.0;
        OGL->Color(0.0f, 0.0f, 0.0f, 0.5f);
        sprites.CamDraw(seqMove.SpriteID(), X + 2, Y + 2, 0, 0, 0, 0, sx, sy);
        OGL->Color(Color);
        sprites.CamDraw(seqMove.SpriteID(), X, Y, 0, 0, 0, 0, sx, sy);
      }
      break;
  }
}

int32_t TEnemies::Add(TEnemyType aType, TPoint aSpawnPoint, bool Flag) {
  Items.push_back(TEnemy::Create(aType, aSpawnPoint, Flag));
  // The index holds only until an Update erases an earlier enemy and moves the later ones down.
  return static_cast<int32_t>(Items.size()) - 1;
}

bool TEnemies::IsHit(TPoint AShotPoint, int32_t Dmg) {
  for (TEnemy& enemy : Items) {
    // The first match in list order takes all the damage; others overlapping the same point are
    // left unhurt.
    if (enemy.isHit(AShotPoint)) {
      enemy.GetDamage(Dmg);
      return true;
    }
  }
  return false;
}

void TEnemies::Update() {
  for (TEnemy& enemy : Items) enemy.Update();
  // Erased after the loop, because removing items inside it would invalidate the iteration.
  std::erase_if(Items, [](const TEnemy& enemy) { return enemy.State == ensDead; });
}

void TEnemies::Render() {
  for (TEnemy& enemy : Items) enemy.Render();
}
