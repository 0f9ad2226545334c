#pragma once
// The ghost: the hero's pose in every timed tick of a level's best run, drawn alongside the
// next attempt from its first tick. Kept compressed in "Level<N>.ghost" in the settings
// folder, with the hash of the level file it was recorded on.
#include <cstdint>
#include <string>
#include <vector>

struct TGhostPose {
  int32_t X = 0, Y = 0;    // the feet, level pixels
  int16_t Legs = 0;        // frame of the walking animation
  int16_t Reload = 0;      // frame of the reload animation, 0 when none plays
  int16_t Death = 0;       // frame of the death animation, 0 when none plays
  int8_t Direction = 1;    // +1 facing right, -1 left
  int16_t Torso = 0;       // torso angle in tenths of a degree, the shot's kick included

  bool operator==(const TGhostPose&) const = default;
};

// An attempt longer than 15 minutes is timed but leaves no ghost: the recording of one that
// goes on for hours would otherwise hold megabytes for a best time nobody will chase.
inline constexpr size_t cMaxGhostTicks = 15 * 60 * 125 / 2;

enum TGhostRead : uint8_t { grOk = 0, grDamaged = 1, grStale = 2 };

struct TGhostTrack {
  std::vector<TGhostPose> Poses;  // Poses[k]: the hero at the end of timed tick k + 1

  // The pose after ATicks timed ticks of the attempt it plays alongside; null before the
  // first tick and after the last (the ghost has left through the exit).
  const TGhostPose* At(int64_t ATicks) const;
  // Appends one tick; false (and nothing kept) past cMaxGhostTicks.
  bool Add(const TGhostPose& APose);

  std::string Encode(int32_t ALevel, uint64_t ALevelHash) const;
  // grStale for a ghost of another version of the level file; grDamaged, with Problem,
  // for anything that is not a ghost of level ALevel. Poses stay empty unless grOk.
  TGhostRead Decode(const std::string& ABytes, int32_t ALevel, uint64_t ALevelHash, std::string& Problem);
};

// The hash a ghost keeps of its level file's bytes (64-bit FNV-1a).
uint64_t LevelFileHash(const std::string& ABytes);
