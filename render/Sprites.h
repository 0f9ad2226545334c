#pragma once
// The sprite atlas: one texture ("MegaTex.png") and its index of named rectangles
// ("MegaTex.atl"), plus the 8 x 16 font that lives in the same image.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/NameIndex.h"
#include "engine/Stream.h"

struct TTexture {
  uint32_t ID = 0;
  uint32_t Width = 0;
  uint32_t Height = 0;

  void Init() { ID = Width = Height = 0; }
  // Decodes the PNG at the stream's position and, when a GL context exists, uploads it.
  bool LoadFromStream(TMemoryStream& AStream);
};

#pragma pack(push, 1)
struct TSpriteItem {
  int32_t ID;
  uint8_t Name[26];  // length byte, then 25 characters
  int32_t Width;
  int32_t Height;
  int32_t TexCoorS;
  int32_t TexCoorT;
  double CentreX;
  double CentreY;

  void Init();
  std::string NameText() const;
};
#pragma pack(pop)
static_assert(sizeof(TSpriteItem) == 62);

// The font's cells: every glyph is as wide and as high, so a text's width is its length.
inline constexpr int32_t cGlyphWidth = 8, cGlyphHeight = 16;
inline int32_t TextWidth(const std::string& ACp1251) { return cGlyphWidth * static_cast<int32_t>(ACp1251.size()); }

enum TFlipFlag : uint8_t { flHoriz = 1, flVert = 2 };
using TFlip = uint8_t;  // set of TFlipFlag bits

inline constexpr float dCorrection = 0.0001f;

// Texture coordinates of a sprite's rectangle: left and right (s, s1), top and bottom (t, t1).
struct TTexRect {
  double s = 0, s1 = 0, t = 0, t1 = 0;
};

// The part of camera space drawing can reach: the logical screen, except while the fixed
// layers are drawn into their cache around it.
struct TViewArea {
  double X0 = 0, Y0 = 0, X1 = 640, Y1 = 480;
};

struct TSprites {
  int32_t FontID = -1;
  TViewArea View;
  TTexture FMegaTex;
  std::vector<TSpriteItem> Items;
  TNameIndex FNames;  // GetIdByName's index of Items, kept by Clear and loadAtlas

  void Clear();
  // The atlas image and its index from the pack.
  bool LoadFromStream();
  // The atlas image alone, from the pack, into the current context (a new one: the texture
  // of the old is forgotten); the index stays as it is.
  bool LoadImage();
  bool loadMegatex(TMemoryStream& AStream);
  bool loadAtlas(TMemoryStream& AStream);
  int32_t GetIdByName(const std::string& AName) const;
  // The texture coordinates of sprite Id with Flip applied; false (nothing to draw) for 0, an
  // index past the last entry, or a rectangle that does not lie wholly inside the texture.
  bool TexRectOf(uint32_t Id, TFlip Flip, TTexRect& Rect) const;

  void Draw(uint32_t Id, int32_t x, int32_t y, double Angle, double CenterX, double CenterY,
            TFlip Flip, double Sx, double Sy) const;
  void DrawStatic(uint32_t Id, int32_t x, int32_t y, TFlip Flip, double Sx, double Sy) const;
  void CamDraw(uint32_t Id, int32_t x, int32_t y, double Angle, double CenterX, double CenterY,
               TFlip Flip, double Sx, double Sy) const;
  void CamDrawStatic(uint32_t Id, int32_t x, int32_t y, TFlip Flip, double Sx, double Sy) const;
  void TextOut(const std::string& AText, int32_t x, int32_t y) const;
  // Whether the atlas is sampled nearest even when shrunk. For tiles drawn one texel to a
  // pixel: rounding can make such a quad look a hair smaller, and the smoothing meant for
  // shrunk sprites would then blend in a little of the neighbouring texels.
  void SampleNearest(bool Nearest) const;
};
