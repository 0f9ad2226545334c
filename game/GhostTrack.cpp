/*
 * Turns the poses of an attempt into the bytes of a ghost file and back. Add gathers one pose per
 * tick, Encode writes a header and the zlib-packed poses, and Decode checks such bytes against a
 * level and its file hash before it fills the track that At reads. Encode and Decode walk the same
 * column table, so its order and widths are the file's layout. Numbers are stored low byte first,
 * whatever the machine.
 */
#include "game/GhostTrack.h"

#include <zlib.h>

#include <cstdint>

#include "engine/Values.h"

namespace {

const char cMagic[8] = {'G', 'H', 'O', 'S', 'T', '\r', '\n', '\x1a'};
constexpr uint32_t cVersion = 1;
// Decode reads the header by fixed offsets: magic at 0, version 8, level 12, level hash 16, tick
// count 24, and the packed poses from 28 on.
constexpr size_t cHeaderSize = 8 + 4 + 4 + 8 + 4;
// The widths in cColumns must add up to this, 17 bytes: Decode steps through its buffer without a
// bounds check on the strength of it.
constexpr size_t cPoseSize = 4 + 4 + 2 + 2 + 2 + 1 + 2;

void PutLE(std::string& Out, uint64_t V, int Bytes) {
  for (int i = 0; i < Bytes; ++i) Out += static_cast<char>((V >> (8 * i)) & 0xFF);
}

uint64_t GetLE(const unsigned char* P, int Bytes) {
  uint64_t v = 0;
  for (int i = 0; i < Bytes; ++i) v |= static_cast<uint64_t>(P[i]) << (8 * i);
  return v;
}

// One column of the track: each field of every pose in turn, so that zlib sees long runs of
// the same small numbers. Positions are stored as the change from the tick before.
struct TColumn {
  int Bytes;
  int64_t (*Get)(const TGhostPose&);
  void (*Set)(TGhostPose&, int64_t);
  bool Delta;
  bool (*Fits)(int64_t);  // whether a hero's pose can hold the value
};

bool IsPosition(int64_t V) { return V >= -cMaxCoordinate && V <= cMaxCoordinate; }
bool IsFrame(int64_t V) { return V >= 0 && V <= INT16_MAX; }
bool IsFacing(int64_t V) { return V == -1 || V == 1; }
bool IsAngle(int64_t V) { return V >= INT16_MIN && V <= INT16_MAX; }

// Changing the order, a width or a Delta flag changes what stored bytes mean, so it needs a new
// cVersion, and a new width also a new cPoseSize.
const TColumn cColumns[] = {
    {4, [](const TGhostPose& P) -> int64_t { return P.X; },
     [](TGhostPose& P, int64_t V) { P.X = static_cast<int32_t>(V); }, true, IsPosition},
    {4, [](const TGhostPose& P) -> int64_t { return P.Y; },
     [](TGhostPose& P, int64_t V) { P.Y = static_cast<int32_t>(V); }, true, IsPosition},
    {2, [](const TGhostPose& P) -> int64_t { return P.Legs; },
     [](TGhostPose& P, int64_t V) { P.Legs = static_cast<int16_t>(V); }, false, IsFrame},
    {2, [](const TGhostPose& P) -> int64_t { return P.Reload; },
     [](TGhostPose& P, int64_t V) { P.Reload = static_cast<int16_t>(V); }, false, IsFrame},
    {2, [](const TGhostPose& P) -> int64_t { return P.Death; },
     [](TGhostPose& P, int64_t V) { P.Death = static_cast<int16_t>(V); }, false, IsFrame},
    {1, [](const TGhostPose& P) -> int64_t { return P.Direction; },
     [](TGhostPose& P, int64_t V) { P.Direction = static_cast<int8_t>(V); }, false, IsFacing},
    {2, [](const TGhostPose& P) -> int64_t { return P.Torso; },
     [](TGhostPose& P, int64_t V) { P.Torso = static_cast<int16_t>(V); }, false, IsAngle},
};

// The low Bytes bytes of V read back as a signed number of that width.
int64_t SignExtend(uint64_t V, int Bytes) {
  // For two bytes, 0xFFFF moves up 48 bits and comes back down as -1, because the signed shift
  // copies the top bit.
  const int shift = 64 - 8 * Bytes;
  return static_cast<int64_t>(V << shift) >> shift;
}

}  // namespace

uint64_t LevelFileHash(const std::string& ABytes) {
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : ABytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

const TGhostPose* TGhostTrack::At(int64_t ATicks) const {
  if (ATicks < 1 || static_cast<uint64_t>(ATicks) > Poses.size()) return nullptr;
  return &Poses[static_cast<size_t>(ATicks - 1)];
}

bool TGhostTrack::Add(const TGhostPose& APose) {
  // With 56250 poses kept, the next one empties the track and frees its memory. The caller has to
  // stop adding after false: a further Add would store its pose as tick 1.
  if (Poses.size() >= cMaxGhostTicks) {
    Poses.clear();
    Poses.shrink_to_fit();
    return false;
  }
  Poses.push_back(APose);
  return true;
}

std::string TGhostTrack::Encode(int32_t ALevel, uint64_t ALevelHash) const {
  std::string raw;
  raw.reserve(Poses.size() * cPoseSize);
  for (const TColumn& c : cColumns) {
    int64_t before = 0;
    for (const TGhostPose& p : Poses) {
      const int64_t v = c.Get(p);
      // X values of 100, 103, 106 are stored as 100, 3, 3: the first pose is measured from 0.
      PutLE(raw, static_cast<uint64_t>(c.Delta ? v - before : v), c.Bytes);
      before = v;
    }
  }
  // The bound is the most room the packed data can need; compress2 puts the real length into size,
  // which then trims the buffer.
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(size, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
            static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION);
  packed.resize(size);

  std::string out(cMagic, sizeof cMagic);
  PutLE(out, cVersion, 4);
  PutLE(out, static_cast<uint32_t>(ALevel), 4);
  PutLE(out, ALevelHash, 8);
  PutLE(out, Poses.size(), 4);
  return out + packed;
}

TGhostRead TGhostTrack::Decode(const std::string& ABytes, int32_t ALevel, uint64_t ALevelHash, std::string& Problem) {
  Poses.clear();
  Problem.clear();
  const auto* b = reinterpret_cast<const unsigned char*>(ABytes.data());
  if (ABytes.size() < cHeaderSize || ABytes.compare(0, sizeof cMagic, cMagic, sizeof cMagic) != 0) {
    Problem = "not a ghost file";
    return grDamaged;
  }
  if (GetLE(b + 8, 4) != cVersion) {
    Problem = "a ghost file of another version";
    return grDamaged;
  }
  if (static_cast<int32_t>(GetLE(b + 12, 4)) != ALevel) {
    Problem = "the ghost of another level";
    return grDamaged;
  }
  const uint64_t count = GetLE(b + 24, 4);
  // The limit also caps the buffer below at 56250 * 17 = 956250 bytes, whatever count the file
  // claims.
  if (count == 0 || count > cMaxGhostTicks) {
    Problem = "a ghost of " + std::to_string(count) + " ticks";
    return grDamaged;
  }
  std::string raw(static_cast<size_t>(count) * cPoseSize, '\0');
  uLongf size = static_cast<uLongf>(raw.size());
  if (uncompress(reinterpret_cast<Bytef*>(raw.data()), &size, b + cHeaderSize,
                 static_cast<uLong>(ABytes.size() - cHeaderSize)) != Z_OK ||
      size != raw.size()) {
    Problem = "damaged ghost data";
    return grDamaged;
  }
  // A ghost of a level file that has changed since is dropped without a word.
  if (GetLE(b + 16, 8) != ALevelHash) return grStale;

  // Filled apart from Poses, which must stay empty if a later value is refused.
  std::vector<TGhostPose> poses(static_cast<size_t>(count));
  const auto* p = reinterpret_cast<const unsigned char*>(raw.data());
  for (const TColumn& c : cColumns) {
    int64_t before = 0;
    for (TGhostPose& pose : poses) {
      // The sum is kept in 64 bits, so a change that would wrap a 32-bit position fails Fits
      // instead.
      int64_t v = SignExtend(GetLE(p, c.Bytes), c.Bytes);
      if (c.Delta) v += before;
      // The ghost is drawn at offsets from its pose: one no hero can take would overflow them.
      if (!c.Fits(v)) {
        Problem = "a pose no hero can take (" + std::to_string(v) + " in the ghost's track)";
        return grDamaged;
      }
      c.Set(pose, v);
      before = v;
      p += c.Bytes;
    }
  }
  Poses = std::move(poses);
  return grOk;
}
