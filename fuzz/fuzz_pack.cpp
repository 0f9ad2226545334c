// The resource pack reader: any bytes as a pack file, then every lookup the game makes.
#include <cstddef>
#include <cstdint>

#include "engine/Storage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  TStorage pack("fuzz.scd");
  if (!pack.LoadFromMemory(Data, Size)) return 0;
  for (uint32_t i = 0; i < pack.Count(); ++i) {
    TMemoryStream ms;
    pack.GetRes(pack.ItemName(i), ms);
  }
  pack.GetResList(".wav");
  TMemoryStream ms;
  pack.GetRes("MegaTex.png", ms);
  return 0;
}
