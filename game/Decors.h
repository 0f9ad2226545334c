#pragma once
// The animated props of a level: doors, eyes, hearts and whatever the level file places.
// Each is one sequence anchored at a level position.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Sequence.h"
#include "engine/Values.h"

struct TDecorItem {
  std::string Name;
  int32_t UID = 0;
  TSequence Seq;  // Seq.Coord is the decor's position in level pixels
  bool RemoveMe = false;
};

struct TDecors {
  std::vector<TDecorItem> Decor;  // creation order, which is also drawing order

  static TDecors Create() { return TDecors{}; }
  void Init() { Decor.clear(); }
  int32_t GetCount() const { return static_cast<int32_t>(Decor.size()); }
  int32_t Count() const { return GetCount(); }
  // Answers the new decor's index, which is also its UID.
  int32_t Add(const std::string& AName, TPoint ACoord);
  int32_t GetIdxByUID(int32_t aUID) const;
  int32_t IdByName(const std::string& AName) const;
  void Update();
  // Puts each decor that runs by itself at the frame it first shows, without playing a sound
  // or moving anything else on: a still picture of a level that has not been played.
  void ShowFirstFrames();
  // AWithTexts false: the sprites only, for a level with a screen over it.
  void Render(bool AWithTexts = true);
  // Reads the frames of every decor that draws text again, in the current language; each
  // keeps its position, frame and timing.
  void ReloadTexts();
};

extern TDecors Decors;
