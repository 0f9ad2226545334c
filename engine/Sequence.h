#pragma once
// Frame animations loaded from ".seq" and ".dec" resources. Frames also carry gameplay
// data (offsets, sounds, colours, texts); copies of a sequence share their frames.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Values.h"

struct TSequenceItem {
  int32_t SpriteID = 0;
  int32_t SoundID = 0;
  int32_t TextID = 0;
  int32_t X = 0;
  int32_t Y = 0;
  TRGBA Color = colorWhite;
  std::string Text;  // code page 1251
};

struct TSequence {
  int32_t InitId = 0;
  int32_t Count = 0;
  bool Looped = false;
  bool Autoreset = false;
  bool AutoActive = false;
  int32_t locAcc = 0;
  bool FNewFrame = false;
  int32_t FStartFrame = 0;
  TAllows FContains;
  bool Active = false;
  int32_t AutoTrigLink = 0;
  int32_t SpeedForward = 0;
  int32_t SpeedBackward = 0;
  int32_t Frame = 0;
  TPoint Coord;
  // Count + 1 frames; entry 0 is the empty frame. Null for a sequence without frames.
  std::shared_ptr<const std::vector<TSequenceItem>> Items;

  // Loads the pack resource AName (with its extension); a missing one gives an empty,
  // stopped sequence. While a TSequenceLoadScope lives, each resource is read once and
  // later calls answer a copy of that first sequence.
  static TSequence Create(const std::string& AName);
  // The same from the resource's bytes; AName only names it in messages.
  static TSequence CreateFromText(const std::string& AName, const std::string& ABytes);
  void Init();
  void Reset(int32_t ToFrame);
  void Update(int32_t ADir);

  int32_t SpriteID() const { return Current().SpriteID; }
  int32_t SoundID() const { return Current().SoundID; }
  int32_t dX() const { return Current().X; }
  int32_t dY() const { return Current().Y; }
  TRGBA Color() const { return Current().Color; }
  const std::string& Text() const { return Current().Text; }
  bool isNewFrame() const { return FNewFrame; }
  TAllows Contains() const { return FContains; }

 private:
  const TSequenceItem& Current() const;
};

// Where sequences find a sprite's id by its name: the renderer's atlas answers (the renderer sets
// it), so that the engine does not reach into the renderer. Unset, every name gives -1.
using TSpriteIdLookup = int32_t (*)(const std::string& AName);
void SetSpriteIdLookup(TSpriteIdLookup ALookup);

// A level load creates hundreds of decors and enemies from a handful of files; within one
// scope each file is parsed once. Nothing a sequence depends on (the pack, the sprite and
// sound tables, the colour variables, the language) may change while a scope lives. A scope
// opened inside another one shares the outer one's sequences.
class TSequenceLoadScope {
 public:
  TSequenceLoadScope();
  ~TSequenceLoadScope();
  TSequenceLoadScope(const TSequenceLoadScope&) = delete;
  TSequenceLoadScope& operator=(const TSequenceLoadScope&) = delete;

 private:
  bool FOuter = false;
};
