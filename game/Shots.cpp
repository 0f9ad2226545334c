/*
 * Flies pellets and bones through the level until they meet rock, strike an enemy or run out of
 * range. TTL carries a shot's whole life: a positive value counts the one-pixel steps left, -1
 * means its impact is playing, and 0 marks it for removal at the end of Update.
 */
#include "game/Shots.h"

#include <cmath>

#include "game/Enemies.h"
#include "game/Level.h"
#include "render/OGL.h"

TShots Shots;

namespace {

// Projectiles stop only at rock and at the grid's border; invisible walls, platforms, lava and
// acid let them through.
bool StopsProjectile(TPoint P) { return Level.isCollide(P, WallsSet({liSolid})); }

// A bone is tested at the corners of an 8-pixel square, where a pellet is a single point.
bool BoneHitsWall(TPoint P) {
  return StopsProjectile(TPoint{P.X - 4, P.Y - 4}) || StopsProjectile(TPoint{P.X + 4, P.Y - 4}) ||
         StopsProjectile(TPoint{P.X + 4, P.Y + 4}) || StopsProjectile(TPoint{P.X - 4, P.Y + 4});
}

}  // namespace

void TShotItem::Prepare(TShotItemType Atype, int32_t AX, int32_t AY, float AnAngle, int32_t ATTL, int32_t ASpeed,
                        int32_t ADmg, TRGBA AColor) {
  fX = static_cast<float>(AX);
  fY = static_cast<float>(AY);
  TTL = ATTL;
  Dmg = ADmg;
  Speed = ASpeed;
  // The direction has length 1, so one Step is one pixel whatever the speed.
  dx = static_cast<float>(std::cos(AnAngle * pi180));
  dy = static_cast<float>(std::sin(AnAngle * pi180));
  Angle = AnAngle;
  FType = Atype;
  Color = AColor;
  seqMove = TSequence::Create(FType == stBone ? "Bone.seq" : "BuckShot.seq");
  seqMove.Reset(1);
  seqImpact = TSequence::Create("Impact.seq");
}

void TShotItem::Step() {
  if (TTL <= 0) return;
  --TTL;
  fX += dx;
  fY += dy;
}

int32_t TShotItem::GetX() const { return static_cast<int32_t>(std::nearbyint(fX)); }
int32_t TShotItem::GetY() const { return static_cast<int32_t>(std::nearbyint(fY)); }

void TShots::Add(TShotItemType Atype, int32_t AX, int32_t AY, float AnAngle, int32_t ATTL, int32_t ASpeed,
                 int32_t ADmg, TRGBA AColor) {
  Items.emplace_back();
  Items.back().Prepare(Atype, AX, AY, AnAngle, ATTL, ASpeed, ADmg, AColor);
}

void TShots::Update() {
  for (TShotItem& shot : Items) {
    if (shot.FType == stBone) {
      shot.seqMove.Update(1);
      shot.Angle += 15.0f * static_cast<float>((shot.dx > 0) - (shot.dx < 0));
    }
    if (shot.TTL < 1) {
      shot.seqImpact.Update(1);
      if (!shot.seqImpact.Active) shot.TTL = 0;
      continue;
    }
    // Speed 30 means 31 steps a tick. Testing after each pixel keeps a fast shot from jumping over
    // a thin wall or an enemy.
    for (int32_t i = 0; i <= shot.Speed; ++i) {
      shot.Step();
      const TPoint p{shot.X(), shot.Y()};
      const bool wall = shot.FType == stBone ? BoneHitsWall(p) : StopsProjectile(p);
      // Rock is asked first, so a shot stopped by it never reaches the enemies; one with Dmg 0
      // flies through them.
      if (wall || (shot.Dmg > 0 && Enemies.IsHit(p, shot.Dmg))) {
        shot.seqImpact.Reset(1);
        // Not 0, or the shot would be erased below before its impact could play. A shot that
        // merely runs out of range does reach 0 and vanishes without one.
        shot.TTL = -1;
        break;
      }
      if (shot.TTL == 0) break;
    }
  }
  std::erase_if(Items, [](const TShotItem& shot) { return shot.TTL == 0; });
}

void TShots::Render() {
  if (OGL == nullptr) return;
  const TSprites& sprites = OGL->Sprites();
  for (const TShotItem& shot : Items) {
    const bool bone = shot.FType == stBone;
    OGL->Blend(bone ? blSub : blAdd);
    OGL->Color(shot.Color);
    if (shot.TTL > 0) {
      const double scale = bone ? 0.8 : 1.0;
      sprites.CamDraw(shot.seqMove.SpriteID(), shot.X(), shot.Y(), shot.Angle, 0, 0, 0, scale, scale);
    } else if (shot.seqImpact.Active) {
      const double scale = bone ? 1.5 : 1.0;
      sprites.CamDraw(shot.seqImpact.SpriteID(), shot.X(), shot.Y(), 0, 0, 0, 0, scale, scale);
    }
  }
}
