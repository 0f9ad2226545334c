#pragma once
// Sprite sources: small drawing scripts, one file per sprite or animation. Each "sprite"
// line starts a new image; the lines after it draw into it (see assets/README.md).
#include <map>
#include <string>
#include <vector>

#include "tools/assetgen/Image.h"

struct TSprite {
  std::string Name;
  TImage Image;
  bool Hidden = false;  // a drawing helper for other sprites, kept out of the atlas
};

// 16 rows of 8 bits per glyph, 256 glyphs in code page 1251 order.
struct TFont {
  std::vector<uint8_t> Rows = std::vector<uint8_t>(256 * 16);
  bool Pixel(int Code, int x, int y) const { return (Rows[size_t(Code) * 16 + y] >> (7 - x)) & 1; }
};

// Reads the glyph text file written by fontconv; false with a message on failure.
bool LoadFontText(const std::string& AFileName, TFont& AFont);
// The 128 x 256 glyph grid in white with alpha, as the renderer's TextOut expects it.
TImage FontImage(const TFont& AFont);

class TSpriteBuilder {
 public:
  explicit TSpriteBuilder(const TFont& AFont) : FFont(AFont) {}
  // Runs one script file; sprites are appended in the order they are defined. False with a
  // message naming the file and line when something is wrong.
  bool RunFile(const std::string& AFileName);
  const std::vector<TSprite>& Sprites() const { return FSprites; }

 private:
  bool RunLine(const std::vector<std::string>& T, const std::string& ARawLine, std::string& AError);
  bool ParseColor(const std::string& S, TColor& C, std::string& AError) const;
  const TSprite* Find(const std::string& AName) const;

  const TFont& FFont;
  std::vector<TSprite> FSprites;
  std::map<std::string, TColor> FColors;  // shared by every file, so a palette file serves all
  std::map<char, TColor> FKeys;           // pixel-map characters, per file
  // Pixel-map block in progress.
  bool FInMap = false;
  int FMapX = 0, FMapY = 0;
};
