/*
 * Keeps the projectiles in flight in one list of plain records. Add fills a new record through
 * Prepare, and each Update moves the records and drops those that are spent.
 */
#pragma once
// Every projectile of the level: the hero's pellets and the skeletons' bones.
#include <cstdint>
#include <vector>

#include "engine/Sequence.h"
#include "engine/Values.h"

enum TShotItemType : uint8_t { stBuckshot = 0, stBone = 1 };

struct TShotItem {
  // Kept as fractions so that slanted flight adds up exactly enough; tests and drawing use the
  // rounded X() and Y().
  float fX = 0, fY = 0;
  float dx = 0, dy = 0;
  float Angle = 0;
  int32_t TTL = 0;
  int32_t Dmg = 0;
  // Pixel steps a tick, less one.
  int32_t Speed = 0;
  TShotItemType FType = stBuckshot;
  TRGBA Color;
  TSequence seqMove;
  TSequence seqImpact;

  void Prepare(TShotItemType Atype, int32_t AX, int32_t AY, float AnAngle, int32_t ATTL,
               int32_t ASpeed, int32_t ADmg, TRGBA AColor);
  void Step();
  int32_t GetX() const;  // rounded, halves to even
  int32_t GetY() const;
  int32_t X() const { return GetX(); }
  int32_t Y() const { return GetY(); }
};

struct TShots {
  // Add may move the whole list in memory, so no reference to an item should be held across it.
  std::vector<TShotItem> Items;

  static TShots Create() { return TShots{}; }
  void Init() { Items.clear(); }
  void Add(TShotItemType Atype, int32_t AX, int32_t AY, float AnAngle, int32_t ATTL, int32_t ASpeed,
           int32_t ADmg, TRGBA AColor);
  int32_t GetCount() const { return static_cast<int32_t>(Items.size()); }
  int32_t Count() const { return GetCount(); }
  void Update();
  void Render();
};

extern TShots Shots;
