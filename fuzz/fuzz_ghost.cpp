// Ghost files: any bytes as "LevelN.ghost". The level and the level file's hash the run
// expects are taken from the input's own header where it has one, so that most runs get past
// those checks to the packed track. A ghost that reads must hold only poses a hero can take
// (the ghost is drawn at offsets from them) and must write back to a file that reads the same.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/Values.h"
#include "game/GhostTrack.h"

namespace {

uint64_t Field(const uint8_t* Data, size_t Size, size_t At, int Bytes) {
  uint64_t v = 0;
  for (int i = 0; i < Bytes && At + i < Size; ++i) v |= static_cast<uint64_t>(Data[At + i]) << (8 * i);
  return v;
}

bool Drawable(const TGhostPose& P) {
  return P.X >= -cMaxCoordinate && P.X <= cMaxCoordinate && P.Y >= -cMaxCoordinate && P.Y <= cMaxCoordinate &&
         P.Legs >= 0 && P.Reload >= 0 && P.Death >= 0 && (P.Direction == 1 || P.Direction == -1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string bytes(reinterpret_cast<const char*>(Data), Size);
  const auto level = static_cast<int32_t>(Field(Data, Size, 12, 4));
  const uint64_t hash = Field(Data, Size, 16, 8);
  TGhostTrack track;
  std::string problem;
  switch (track.Decode(bytes, level, hash, problem)) {
    case grDamaged:
      if (problem.empty() || !track.Poses.empty()) __builtin_trap();
      return 0;
    case grStale: return 0;
    case grOk: break;
  }
  if (!problem.empty() || track.Poses.empty() || track.Poses.size() > cMaxGhostTicks) __builtin_trap();
  for (const TGhostPose& p : track.Poses)
    if (!Drawable(p)) __builtin_trap();
  if (track.At(0) != nullptr || track.At(static_cast<int64_t>(track.Poses.size()) + 1) != nullptr) __builtin_trap();
  TGhostTrack again;
  if (again.Decode(track.Encode(level, hash), level, hash, problem) != grOk || again.Poses != track.Poses)
    __builtin_trap();
  // Another version of the level file: the same ghost is only stale.
  if (again.Decode(bytes, level, hash + 1, problem) != grStale) __builtin_trap();
  return 0;
}
