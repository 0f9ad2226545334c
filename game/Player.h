#pragma once
// The hero: movement and life states, aiming, the shotgun and his drawing.
#include <cstdint>

#include "engine/Sequence.h"
#include "engine/Values.h"
#include "game/HitBox.h"
#include "render/Sprites.h"

enum TPlayerState : uint8_t {
  psInit = 0, psPrepare = 1, psReady = 2, psJump = 3, psFall = 4, psDiyng = 5, psEnd = 6
};
enum TVStatus : uint8_t { msJumping = 0, msFalling = 1, msLanded = 2 };
// What the hero's last hit test found touching him; dcNone before any death of this level.
enum TDeathCause : uint8_t {
  dcNone = 0, dcLava = 1, dcAcid = 2, dcSpider = 3, dcSkeleton = 4, dcBone = 5, dcGhost = 6
};

struct TPlayer {
  int32_t Top = 0, Sight1 = 0, Sight2 = 0, Gizmo = 0, Mag = 0, Shell = 0;
  bool Enabled = false;
  int32_t Damage = 0;
  TPlayerState fState = psInit;
  TSequence sqGetReady, sqReload, sqShot, sqDryfire;
  int32_t AmmoCount = 0;
  TVStatus VStatus = msLanded;
  THitBox HitBox;
  TSequence seqWalking, seqJumping, seqFalling, seqDeath;
  TPoint Position;
  int32_t Hearts = 0;
  int32_t JumpSnd = 0, LandSnd = 0;
  TPoint TargetPoint, AimPoint;
  float AimAngle = 0, TorsoAngle = 0;
  int32_t Direction = 0;
  TPoint MuzzlePoint;
  TDeathCause DeathCause = dcNone;

  void Create();
  TPlayerState State() const { return fState; }
  void SetState(TPlayerState AState) { fState = AState; }
  int32_t PosX() const { return Position.X; }
  int32_t PosY() const { return Position.Y; }

  // Movement and states.
  int32_t WalkSpeed() const;
  void doLeft(int32_t dx);
  void doRight(int32_t dx);
  bool doUp(int32_t dy);
  bool doDown(int32_t dy);
  void doJump();
  void doFall();
  void doGetReady();
  void CheckForHit();
  // Kills the hero while the level plays; ACause is what touched him.
  void doDie(TDeathCause ACause = dcNone);
  void Update();

  // Aiming, shooting and drawing.
  int32_t AimElevation() const;
  void CalcDirection();
  int32_t MissAim() const;
  TFlip FlipDirection() const;
  bool IsAllowToShot() const;
  // Whether the aim-point sight is drawn: not during a reload, nor while the muzzle is in rock.
  bool AimSightVisible() const;
  void doShot();
  void doReload();
  void Render();
};

extern TPlayer Player;
