/*
 * Turns the mouse position into aim angles, fires and reloads the shotgun, and draws the hero with
 * his sights. CalcDirection leaves the facing, the angles, the aim point and the muzzle point for
 * shooting and drawing to use. doShot sends pellets into Shots from them and then pushes the hero
 * back through his own move methods. The shot, reload and dry-fire sequences double as locks:
 * while one of them is active, no shot can start.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/Input.h"
#include "engine/Sequence.h"
#include "engine/Settings.h"
#include "game/Hud.h"
#include "game/Level.h"
#include "game/Player.h"
#include "game/PositionedSound.h"
#include "game/Shots.h"
#include "render/Camera.h"
#include "render/OGL.h"

namespace {

constexpr TWallsTypeSet cSetRock = WallsSet({liSolid});

// Pascal's Round: to the nearest integer, halves to even.
int32_t RoundHalfEven(double AValue) { return static_cast<int32_t>(std::lrint(AValue)); }

}  // namespace

// The shoulder is 31 pixels above Position.Y, shifted by the walking frame's dY, so the aim bobs
// with the steps.
int32_t TPlayer::AimElevation() const { return seqWalking.dY() - 31; }

void TPlayer::CalcDirection() {
  TargetPoint = Camera.CameraToLevel(TPoint{Input.MouseX.iState, Input.MouseY.iState});
  AimAngle = 0;
  TorsoAngle = 0;
  AimPoint = TargetPoint;

  const TPoint shoulder{Position.X, Position.Y + AimElevation()};
  float raw = GetAngle(shoulder, TargetPoint);
  const double ddx = static_cast<double>(TargetPoint.X) - shoulder.X;
  const double ddy = static_cast<double>(TargetPoint.Y) - shoulder.Y;
  const float dist = static_cast<float>(std::sqrt(ddx * ddx + ddy * ddy));

  // The sign picks the side, and the clamp keeps the aim within 45 degrees of horizontal. A raw
  // angle of 20 becomes 45, giving a torso angle of -45 and an aim angle of -45, up and to the
  // right; -170 becomes -135, giving -45 and -225.
  if (raw >= 0) {
    Direction = 1;
    raw = std::clamp(raw, 45.0f, 135.0f);
    TorsoAngle = raw - 90;
  } else {
    Direction = -1;
    raw = std::clamp(raw, -135.0f, -45.0f);
    TorsoAngle = raw + 90;
  }
  AimAngle = raw - 90;

  const double aim = AimAngle * pi180;
  // The aim point lies as far from the shoulder as the mouse does, but along the clamped angle.
  // Inside the cone the two nearly coincide; outside it they part, and MissAim grows.
  AimPoint = TPoint{static_cast<int32_t>(std::trunc(std::cos(aim) * dist + shoulder.X)),
                    static_cast<int32_t>(std::trunc(std::sin(aim) * dist + shoulder.Y))};

  // Multiplying by Direction tilts the muzzle 15 degrees upwards on both sides. Aiming level to
  // the right from (100, 200) with a walking dY of 0, it lands at (124, 170).
  const double muzzle = (AimAngle - 15.0f * static_cast<float>(Direction)) * pi180;
  MuzzlePoint = TPoint{static_cast<int32_t>(std::trunc(std::cos(muzzle) * 25 + Position.X)),
                       static_cast<int32_t>(std::trunc(std::sin(muzzle) * 25 + shoulder.Y + 8))};
}

int32_t TPlayer::MissAim() const {
  return std::max(std::abs(TargetPoint.X - AimPoint.X), std::abs(TargetPoint.Y - AimPoint.Y));
}

TFlip TPlayer::FlipDirection() const { return Direction < 0 ? TFlip(flHoriz) : TFlip(0); }

// A muzzle inside rock also forbids the shot, as its pellets would start within the wall.
bool TPlayer::IsAllowToShot() const {
  return !sqShot.Active && !sqReload.Active && !sqDryfire.Active && !Level.isCollide(MuzzlePoint, cSetRock);
}

bool TPlayer::AimSightVisible() const { return !sqReload.Active && !Level.isCollide(MuzzlePoint, cSetRock); }

void TPlayer::doShot() {
  if (!IsAllowToShot()) return;
  // An empty gun only clicks, and the dry-fire sequence spaces the clicks while the button is
  // held. Reloading is left to its own key.
  if (AmmoCount == 0) {
    sqDryfire.Reset(1);
    PlayAtX(sqDryfire.SoundID(), MuzzlePoint.X);
    return;
  }
  sqShot.Reset(1);
  PlayAtX(sqShot.SoundID(), Position.X);
  --AmmoCount;

  TRange spread, speed;
  spread.Set(-50, 50);
  speed.Set(25, 35);
  // The five pellets share one reading of their sequence files.
  const TSequenceLoadScope pelletSequences;
  for (int i = 0; i < 5; ++i) {
    const int32_t r = spread.Get();
    const int32_t pelletSpeed = speed.Get();
    // The spread is in tenths of a degree, so a draw of 37 turns the pellet by 3.7 degrees. The
    // 340 passed below is a range in one-pixel steps, not in ticks.
    const float angle = static_cast<float>(AimAngle + r / 10.0);
    Shots.Add(stBuckshot, MuzzlePoint.X, MuzzlePoint.Y, angle, 340, pelletSpeed, Damage + 1, colorWhite);
  }

  // Recoil runs against the aim. A level shot to the right gives dx = 3, so doLeft(3) moves him up
  // to 4 pixels, and dy = 0 ends in doDown(0), which does nothing.
  const double aim = AimAngle * pi180;
  const int32_t dx = RoundHalfEven(std::cos(aim) * 3);
  const int32_t dy = RoundHalfEven(std::sin(aim) * 3);
  if (dx > 0)
    doLeft(std::abs(dx));
  else
    doRight(std::abs(dx));
  if (dy > 0)
    doUp(std::abs(dy));
  else
    doDown(std::abs(dy));
}

void TPlayer::doReload() {
  // Shells still in the magazine are lost at once; Update sets the count to 8 when the sequence
  // has run out.
  AmmoCount = 0;
  sqReload.Reset(1);
}

void TPlayer::Render() {
  if (OGL == nullptr) return;
  TSprites& sprites = OGL->Sprites();
  const TFlip flip = FlipDirection();
  // The sight kicks up with the recoil for this frame only; the record keeps the computed aim.
  TPoint aimPoint = AimPoint;

  OGL->Blend(blSub);
  OGL->Color(1.0f, 1.0f, 1.0f, 1.0f);

  if (!sqGetReady.Active)
    sprites.CamDraw(seqWalking.SpriteID(), Position.X, Position.Y + 1, 0, 0, -0.5, flip, 1, 1);

  // The get-ready sprite stands in for the whole hero, while the reload sprite replaces only the
  // torso above the legs already drawn.
  if (sqGetReady.Active) {
    sprites.CamDraw(sqGetReady.SpriteID(), Position.X, Position.Y + 1, 0, 0, -0.5, 0, 1, 1);
  } else if (sqReload.Active) {
    sprites.CamDraw(sqReload.SpriteID(), Position.X, Position.Y + 1, 0, 0, -0.5, flip, 1, 1);
  } else {
    const int32_t kick = sqShot.dY();
    sprites.CamDraw(Top, Position.X + 2 * Direction, Position.Y + AimElevation() + 9,
                    TorsoAngle - static_cast<float>(kick * Direction), 0, 0, flip, 1, 1);
    aimPoint.Y -= kick;
  }

  if (Enabled && ShowHud) {
    // Measured from the kicked aim point, so recoil alone can change the colour: a kick of 6 with
    // the mouse exactly on the aim gives 6, the third colour.
    const int32_t miss = std::max(std::abs(TargetPoint.X - aimPoint.X), std::abs(TargetPoint.Y - aimPoint.Y));
    if (miss <= 3)
      OGL->Color(0.0f, 1.0f, 0.0f, 0.4f);
    else if (miss <= 5)
      OGL->Color(1.0f, 1.0f, 0.0f, 0.4f);
    else if (miss <= 7)
      OGL->Color(1.0f, 0.7f, 0.0f, 0.4f);
    else
      OGL->Color(1.0f, 0.5f, 0.0f, 0.4f);
    sprites.CamDraw(Sight1, TargetPoint.X, TargetPoint.Y, 0, 0, 0, 0, 1, 1);

    if (AimSightVisible()) {
      // IsAllowToShot passes with an empty magazine too, so the shells are checked separately
      // before the sight brightens.
      OGL->Color(1.0f, 1.0f, 1.0f, IsAllowToShot() && AmmoCount > 0 ? 0.5f : 0.2f);
      sprites.CamDraw(Sight2, aimPoint.X, aimPoint.Y, 0, 0, 0, 0, 1, 1);
    }
  }

  if (sqShot.Active) {
    OGL->Blend(blAdd);
    OGL->Color(1.0f, 1.0f, 1.0f, 1.0f);
    sprites.CamDraw(sqShot.SpriteID(), MuzzlePoint.X, MuzzlePoint.Y, AimAngle, 0, 0, 0, 1, 1);
  }

  if (ShowHud) {
    OGL->Blend(blSub);
    OGL->Color(1.0f, 1.0f, 1.0f, 0.6f);
    sprites.DrawStatic(Mag, 5, 457, 0, 1, 1);
    for (int32_t i = 0; i < AmmoCount; ++i) sprites.DrawStatic(Shell, 8 + 7 * i, 460, 0, 1, 1);
  }

  if (State() == psDiyng) {
    OGL->Blend(blSub);
    OGL->Color(1.0f, 1.0f, 1.0f, 1.0f);
    sprites.CamDrawStatic(seqDeath.SpriteID(), Position.X - 32, Position.Y - 40, 0, 1, 1);
  }

  if (Settings != nullptr && Settings->ShowDebugInfo) {
    OGL->Blend(blSub);
    // A copy, since the loop changes the wall set for each probe. The probes from Down_Left on use
    // the falling set, as doDown does.
    THitBox probes = HitBox;
    probes.Position = Position;
    for (int32_t i = 0; i < 10; ++i) {
      probes.WallTypes = i < Down_Left ? cSetPlayerNoPass : cSetPlayerNoFall;
      const THitPoint probe = probes.GetHit(i);
      if (probe.isHit())
        OGL->Color(1.0f, 0.0f, 0.0f, 1.0f);
      else
        OGL->Color(0.0f, 1.0f, 0.0f, 1.0f);
      sprites.CamDrawStatic(Gizmo, probe.XY().X, probe.XY().Y, 0, 1, 1);
    }
    OGL->Color(1.0f, 1.0f, 0.0f, 1.0f);
    sprites.CamDraw(Gizmo, MuzzlePoint.X, MuzzlePoint.Y, 0, 0, 0, 0, 1, 1);
    OGL->Color(0.0f, 1.0f, 1.0f, 1.0f);
    sprites.CamDrawStatic(Gizmo, Position.X, Position.Y + AimElevation(), 0, 1, 1);
  }
}
