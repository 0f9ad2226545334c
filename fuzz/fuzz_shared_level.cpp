// Shared levels from strangers: any bytes as a ".grimlevel" file, or, when they hold the level
// code's prefix, as pasted text whose code is read first. A package that reads is written
// again to the same package, and its refusal always says why in one line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/SharedLevel.h"

namespace {

void CheckWhy(const std::string& AWhy) {
  if (AWhy.empty()) __builtin_trap();
  for (unsigned char c : AWhy)
    if (c < 0x20 || c == 0x7F) __builtin_trap();
}

bool SameLevel(const TSharedLevel& A, const TSharedLevel& B) {
  if (A.Number != B.Number || A.Level != B.Level || A.Proof != B.Proof || A.Ghost != B.Ghost ||
      A.Info.Title != B.Info.Title || A.Info.Author != B.Info.Author || A.Info.Description != B.Info.Description ||
      A.Info.Version != B.Info.Version || A.Info.LevelHash != B.Info.LevelHash ||
      A.Resources.size() != B.Resources.size())
    return false;
  for (size_t i = 0; i < A.Resources.size(); ++i)
    if (A.Resources[i].Name != B.Resources[i].Name || A.Resources[i].Bytes != B.Resources[i].Bytes) return false;
  return true;
}

void Read(const std::vector<uint8_t>& ABytes) {
  TSharedLevel level;
  std::string why;
  if (!DecodeSharedLevel(ABytes, level, why)) {
    CheckWhy(why);
    return;
  }
  if (level.Number < 1) __builtin_trap();
  level.LevelMatchesInfo();
  const std::vector<uint8_t> again = EncodeSharedLevel(level);
  TSharedLevel back;
  if (!DecodeSharedLevel(again, back, why) || !SameLevel(level, back)) __builtin_trap();
  // The package's code names the same package.
  std::vector<uint8_t> fromCode;
  if (!DecodeLevelCode(LevelCode(again), fromCode, why) || fromCode != again) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::vector<uint8_t> bytes(Data, Data + Size);
  Read(bytes);
  const std::string text(bytes.begin(), bytes.end());
  if (!HasLevelCode(text)) return 0;
  std::vector<uint8_t> file;
  std::string why;
  if (DecodeLevelCode(text, file, why)) Read(file);
  else CheckWhy(why);
  return 0;
}
