// The atlas index: any bytes as "MegaTex.atl" against a texture whose size the first eight
// bytes choose, then every lookup and every rectangle the drawing would use.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "render/Sprites.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size < 8) return 0;
  TSprites sprites;
  std::memcpy(&sprites.FMegaTex.Width, Data, 4);
  std::memcpy(&sprites.FMegaTex.Height, Data + 4, 4);
  TMemoryStream ms;
  ms.Write(Data + 8, Size - 8);
  sprites.loadAtlas(ms);
  sprites.GetIdByName("Font");
  sprites.GetIdByName("  hero ");
  for (uint32_t id = 0; id <= sprites.Items.size(); ++id)
    for (TFlip flip = 0; flip < 4; ++flip) {
      TTexRect r;
      if (!sprites.TexRectOf(id, flip, r)) continue;
      // A rectangle that passes lies inside the texture: coordinates within 0..1.
      for (double c : {r.s, r.s1})
        if (!(c >= -2 * dCorrection && c <= 1 + 2 * dCorrection)) __builtin_trap();
      for (double c : {r.t, r.t1})
        if (!(c >= 0 && c <= 1)) __builtin_trap();
    }
  return 0;
}
