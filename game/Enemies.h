#pragma once
// Spiders, skeletons and ghosts, and the list that holds a level's enemies.
#include <cstdint>
#include <vector>

#include "engine/Sequence.h"
#include "engine/Values.h"
#include "game/HitBox.h"

enum TEnemyType : uint8_t { enmSpider = 0, enmSkeleton = 1, enmGhost = 2 };
enum TEnemyState : uint8_t {
  ensWaiting = 0, ensWalking = 1, ensAttacking = 2, ensReturning = 3, ensDeath = 4, ensDead = 5
};

struct TEnemy {
  THitBox HitBox;
  TEnemyType EType = enmSpider;
  TPoint SpawnPoint;
  TPoint Position;
  TSequence seqWaiting, seqMove, seqAttack, seqDeath;
  TEnemyState State = ensWaiting;
  int32_t Speed1 = 0;
  int32_t Speed1Mod = 0;
  int32_t Speed2 = 0;
  int32_t SustDamage = 0;
  int32_t Direction = 0;
  int32_t MoveSteps = 0;
  TRGBA Color;
  bool Agressive = false;
  float dX = 0, dY = 0;
  float fX = 0, fY = 0;

  static TEnemy Create(TEnemyType aType, TPoint aSpawnPoint, bool Flag);
  bool isHit(TPoint AShotPoint) const;
  void GetDamage(int32_t Dmg);
  bool MoveLeft(int32_t dX);
  bool MoveRight(int32_t dX);
  // Both directions of MoveLeft/MoveRight: AStep is -1 or +1, the probes those of the leading side.
  bool MoveSideways(int32_t dX, int32_t AStep, int32_t AHi, int32_t AMed, int32_t ALow, int32_t ADown);
  // What skeletons and ghosts share at creation: spawn point, hit points, box, speeds, a random
  // facing, a random tint (each of R, G, B picked from the pair), the waiting state and the
  // running move animation.
  void InitWanderer(TPoint ASpawnPoint, int32_t ASustDamage, const char* AMoveSeq, int32_t AColorLow,
                    int32_t AColorHigh, uint8_t AAlpha);
  void Update();
  void SpiderUpdate();
  void SkeletonUpdate();
  void GhostUpdate();
  // The death animation of every kind; ends in ensDead on its last frame.
  void Dying();
  void Render();
};

struct TEnemies {
  std::vector<TEnemy> Items;

  static TEnemies Create() { return TEnemies{}; }
  int32_t Add(TEnemyType aType, TPoint aSpawnPoint, bool Flag);
  int32_t Count() const { return static_cast<int32_t>(Items.size()); }
  void Init() { Items.clear(); }
  bool IsHit(TPoint AShotPoint, int32_t Dmg);
  void Update();
  void Render();
};

extern TEnemies Enemies;
