/*
 * Runs the player's tick. Update works through the state machine first (waiting, dying, ready),
 * then tests what can kill, reads the input and last moves the player by VStatus. Sideways and
 * vertical moves all go through StepProbes, which changes Position a pixel at a time, and its
 * answer tells Update when a jump is blocked or a fall has landed. Create must come first, since
 * it makes the sequences that Update advances.
 */
#include <cstdlib>
#include <initializer_list>

#include "engine/Input.h"
#include "game/Enemies.h"
#include "game/Level.h"
#include "game/Player.h"
#include "game/PositionedSound.h"
#include "game/ResourceIds.h"
#include "game/Shots.h"
#include "game/TimeTrial.h"

TPlayer Player;

namespace {

// Plays the sound of a sequence's current frame if the frame has just begun and carries one.
void PlayNewFrameSound(const TSequence& ASeq, int32_t aX) {
  if (ASeq.isNewFrame() && ASeq.SoundID() > 0) PlayAtX(ASeq.SoundID(), aX);
}

}  // namespace

void TPlayer::Create() {
  Gizmo = SpriteIdByName("Gizmo");
  Top = SpriteIdByName("Top");
  Sight1 = SpriteIdByName("Sight1");
  Sight2 = SpriteIdByName("Sight2");
  Mag = SpriteIdByName("Mag");
  Shell = SpriteIdByName("Shell");
  sqGetReady = TSequence::Create("GetReady.seq");
  sqReload = TSequence::Create("Reload.seq");
  sqShot = TSequence::Create("Shot.seq");
  sqDryfire = TSequence::Create("Dryfire.seq");
  Enabled = false;
  SetState(psInit);
  AmmoCount = 0;
  seqJumping = TSequence::Create("Jumping.seq");
  seqFalling = TSequence::Create("Falling.seq");
  seqWalking = TSequence::Create("Walking.seq");
  seqDeath = TSequence::Create("BunchDeath.seq");
  JumpSnd = SoundIdByName("Jump.wav");
  LandSnd = SoundIdByName("Land.wav");
  HitBox = THitBox::Create(20, 44);
  VStatus = msLanded;
  Damage = 0;
}

// With the extra step that StepProbes takes, 1 on the ground means up to 2 pixels a tick and 2 in
// the air means up to 3.
int32_t TPlayer::WalkSpeed() const { return VStatus == msLanded ? 1 : 2; }

namespace {

// |d| + 1 single-pixel steps along (StepX, StepY); before each the probes on the leading side
// are asked and the first that touches a blocking cell ends the move. True when it moved.
bool StepProbes(TPlayer& APlayer, int32_t d, TWallsTypeSet AWalls, std::initializer_list<int32_t> AProbes,
                int32_t StepX, int32_t StepY) {
  // Without this a distance of 0 would still take one step, because the loop runs |d| + 1 times.
  if (d == 0) return false;
  APlayer.HitBox.WallTypes = AWalls;
  bool moved = false;
  // The sign of d does not matter, the direction comes from StepX and StepY: 2 and -2 both give up
  // to three steps.
  for (int32_t i = 0, n = std::abs(d) + 1; i < n; ++i) {
    // The hit box has to follow each step, or the probes would go on asking about the place the
    // move began at.
    APlayer.HitBox.Position = APlayer.Position;
    // Blocked before the first step the answer is false; blocked after two of three steps it is
    // true and those two pixels are kept.
    for (int32_t probe : AProbes)
      if (APlayer.HitBox.GetHit(probe).isHit()) return moved;
    APlayer.Position.X += StepX;
    APlayer.Position.Y += StepY;
    moved = true;
  }
  return moved;
}

}  // namespace

void TPlayer::doLeft(int32_t dx) { StepProbes(*this, dx, cSetPlayerNoPass, {Left_Hi, Left_Med, Left_Low}, -1, 0); }

void TPlayer::doRight(int32_t dx) {
  StepProbes(*this, dx, cSetPlayerNoPass, {Right_Hi, Right_Med, Right_Low}, 1, 0);
}

bool TPlayer::doUp(int32_t dy) { return StepProbes(*this, dy, cSetPlayerNoPass, {Up_Left, Up_Right}, 0, -1); }

bool TPlayer::doDown(int32_t dy) { return StepProbes(*this, dy, cSetPlayerNoFall, {Down_Left, Down_Right}, 0, 1); }

void TPlayer::doJump() {
  if (VStatus != msLanded) return;
  PlayAtX(JumpSnd, Position.X);
  VStatus = msJumping;
  seqJumping.Reset(1);
}

void TPlayer::doFall() {
  seqFalling.Reset(1);
  VStatus = msFalling;
}

void TPlayer::doGetReady() { sqGetReady.Reset(1); }

// Shots are asked first, then enemies, then the cells; the first hit decides the cause of death
// and ends the search.
void TPlayer::CheckForHit() {
  for (const TShotItem& shot : Shots.Items) {
    // Measured from a point 20 pixels above Position. With the player at (100, 200) a shot at
    // (109, 161) hits, being 9 and 19 away, while one at (110, 180) misses.
    if (std::abs(shot.X() - Position.X) < 10 && std::abs(shot.Y() - (Position.Y - 20)) < 20) {
      doDie(shot.FType == stBone ? dcBone : dcNone);
      return;
    }
  }
  for (const TEnemy& enemy : Enemies.Items) {
    const TPoint& e = enemy.Position;
    bool touches = false;
    switch (enemy.EType) {
      case enmSpider:
        touches = std::abs(e.X - Position.X) < 20 && std::abs(e.Y - (Position.Y - 20)) < 20;
        break;
      case enmSkeleton:
        // The two 20s cancel out, so this compares the two positions directly.
        touches = std::abs(e.X - Position.X) < 20 && std::abs((e.Y - 20) - (Position.Y - 20)) < 35;
        break;
      case enmGhost:
        touches = std::abs(e.X - Position.X) < 30 && std::abs(e.Y - (Position.Y - 20)) < 25;
        break;
    }
    if (touches) {
      doDie(enemy.EType == enmSpider ? dcSpider : enemy.EType == enmSkeleton ? dcSkeleton : dcGhost);
      return;
    }
  }
  const TPoint chest{Position.X, Position.Y - 16};
  // Lava wins when the chest touches both: acid is the cause only if no lava is touched.
  if (Level.isCollide(chest, WallsSet({liLava, liAcid})))
    doDie(Level.isCollide(chest, WallsSet({liAcid})) && !Level.isCollide(chest, WallsSet({liLava})) ? dcAcid : dcLava);
}

void TPlayer::doDie(TDeathCause ACause) {
  if (Level.State != lsPlay) return;
  DeathCause = ACause;
  Enabled = false;
  seqDeath.Reset(1);
  SetState(psDiyng);
  Hearts = 0;
  PlayAtX(seqDeath.SoundID(), Position.X);
}

void TPlayer::Update() {
  // Cleared on each tick, so passing through platforms lasts only as long as Down is held.
  HitBox.IgnorePlatform = false;

  switch (State()) {
    case psInit:
      return;
    case psPrepare:
      PlayNewFrameSound(sqGetReady, Position.X);
      sqGetReady.Update(1);
      VStatus = msLanded;
      return;
    case psDiyng: {
      seqDeath.Update(1);
      if (seqDeath.Active) return;
      SetState(psPrepare);
      // The number is copied before Init, so the reload does not depend on what Init leaves in
      // CurrentLevel.
      const int32_t level = Level.CurrentLevel;
      Position = TPoint{Level.RespX, Level.RespY};
      Level.Init();
      TimeTrial.Respawning();
      Level.Load(level);
      break;
    }
    default:
      break;
  }

  CalcDirection();

  sqReload.Update(1);
  sqShot.Update(1);
  sqDryfire.Update(1);

  if (State() == psReady) CheckForHit();

  PlayNewFrameSound(sqReload, Position.X);
  // Both halves are needed: a new frame alone would fill the magazine in mid-reload, and an
  // inactive sequence alone would fill it on idle ticks.
  if (sqReload.isNewFrame() && !sqReload.Active) AmmoCount = 8;

  // Only the input depends on Enabled; the vertical move below runs without it, so a player
  // without control still falls.
  if (Enabled) {
    if (Input.Fire1.bState) doShot();
    if (!sqReload.Active && Input.Reload.isPressedUp(60)) doReload();
    if (Input.Left.bState) {
      doLeft(WalkSpeed());
      if (VStatus == msLanded) {
        // The sign is opposite to that of the right-hand branch, so for the same Direction the
        // steps run one way going left and the other way going right.
        seqWalking.Update(-Direction);
        PlayNewFrameSound(seqWalking, Position.X);
      }
    }
    if (Input.Right.bState) {
      doRight(WalkSpeed());
      if (VStatus == msLanded) {
        seqWalking.Update(Direction);
        PlayNewFrameSound(seqWalking, Position.X);
      }
    }
    if (Input.Jump.bState) doJump();
    // Asked after the jump: with Jump and Down pressed together on the ground, VStatus is already
    // msJumping and platforms are not ignored.
    if (Input.Down.bState && (VStatus == msFalling || VStatus == msLanded)) HitBox.IgnorePlatform = true;
  }

  if ((!Input.Left.bState && !Input.Right.bState) || VStatus != msLanded) seqWalking.Reset(1);

  switch (VStatus) {
    case msFalling:
      if (doDown(seqFalling.dY())) {
        seqFalling.Update(1);
      } else {
        VStatus = msLanded;
        PlayAtX(LandSnd, Position.X);
      }
      break;
    case msJumping: {
      const bool moved = doUp(seqJumping.dY());
      seqJumping.Update(1);
      // A rise ends at a ceiling that blocks its first pixel or on the last frame of the jump,
      // whichever comes first.
      if (!moved || seqJumping.Frame == seqJumping.Count) {
        VStatus = msFalling;
        seqJumping.Reset(0);
        seqFalling.Reset(1);
      }
      break;
    }
    case msLanded:
      // The floor is tested by moving: if doDown finds room the player has already sunk a pixel or
      // two, and the fall begins.
      if (doDown(1)) doFall();
      break;
  }
}
