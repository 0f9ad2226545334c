#pragma once
// A colourful 64 x 64 atlas and a frame on it that shows every drawing rule that could make a
// difference between two ways of getting a frame to the window: rotation, scaling, mirroring,
// text, lines, points and the three blend modes.
#include <cstdint>
#include <vector>

#include "engine/PackWriter.h"
#include "render/uOGL.h"
#include "support/TestPng.h"
#include "support/TestSupport.h"

namespace testing_support {

inline std::vector<TPackEntry> ColourfulAtlas() {
  std::vector<uint8_t> image(64 * 64 * 4);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      uint8_t* p = &image[(static_cast<size_t>(y) * 64 + x) * 4];
      p[0] = static_cast<uint8_t>(x * 4);
      p[1] = static_cast<uint8_t>(y * 4);
      p[2] = static_cast<uint8_t>((x ^ y) * 4);
      p[3] = static_cast<uint8_t>(x < 32 ? 255 : 128 + y);
    }
  return {{"MegaTex.png", EncodeRgbaPng(64, 64, image)},
          {"MegaTex.atl",
           AtlasIndexBytes({{"Unused", 1, 1, 0, 0}, {"Square", 24, 24, 4, 4}, {"Wide", 40, 10, 20, 30}, {"Font", 128, 256, 0, 0}})}};
}

inline void DrawColourfulScene() {
  const TSprites& s = OGL->Sprites();
  OGL->Clear();
  OGL->Blend(blSub);
  OGL->Color(1.0f, 1.0f, 1.0f, 1.0f);
  s.DrawStatic(1, 10, 10, 0, 3, 3);
  s.DrawStatic(2, 600, 400, flHoriz, 2, 2);  // reaches past the right edge
  s.Draw(1, 320, 240, 33, 0, 0, flVert, 2.5, 1.5);
  s.Draw(2, -5, 470, 10, 0.5, 0.5, 0, 1, 1);
  OGL->Blend(blAdd);
  OGL->Color(0.2f, 0.9f, 0.3f, 0.6f);
  s.DrawStatic(1, 300, 200, 0, 4, 2);
  OGL->Blend(blMult);
  OGL->Color(TRGBA{200, 255, 120, 255});
  s.DrawStatic(2, 100, 300, 0, 5, 5);
  OGL->Blend(blSub);
  OGL->Color(TRGB{250, 250, 10});
  s.TextOut("Grimhollow 1280", 200, 50);
  OGL->Color(TRGBA{255, 0, 0, 200});
  OGL->DrawLine(TPoint{30, 460}, TPoint{610, 20});
  OGL->DrawPoints({TPoint{5, 5}, TPoint{634, 474}});
}

}  // namespace testing_support
