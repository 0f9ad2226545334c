// assetgen: builds the sprite atlas from the sprite scripts, writes the resource pack, and
// draws a contact sheet of an atlas.
//   assetgen atlas SPRITE_DIR FONT_FILE OUT.png OUT.atl
//   assetgen pack OUT.scd FILE...        (resource name = file name; text files converted)
//   assetgen sheet MegaTex.png MegaTex.atl OUT.png
//   assetgen icon SPRITE_DIR FONT_FILE SPRITE OUT_DIR SIZE...   (OUT_DIR/grimhollow-SIZE.png)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/LevelFile.h"
#include "engine/PackWriter.h"
#include "engine/Text.h"
#include "tools/assetgen/Atlas.h"
#include "tools/assetgen/Image.h"
#include "tools/assetgen/SpriteScript.h"

namespace fs = std::filesystem;

namespace {

bool ReadFile(const std::string& AFileName, std::vector<uint8_t>& Out) {
  std::ifstream in(AFileName, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "%s: cannot open\n", AFileName.c_str());
    return false;
  }
  Out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// A stream that failed to open stays in its failed state through write, so the single check
// afterwards answers for both the opening and the writing.
bool WriteFile(const std::string& AFileName, const std::vector<uint8_t>& Bytes) {
  std::ofstream out(AFileName, std::ios::binary);
  out.write(reinterpret_cast<const char*>(Bytes.data()), std::streamsize(Bytes.size()));
  if (!out) {
    std::fprintf(stderr, "%s: cannot write\n", AFileName.c_str());
    return false;
  }
  return true;
}

// Runs every sprite script of the folder in file-name order; false with a message.
bool RunSpriteScripts(const std::string& ASpriteDir, TSpriteBuilder& ABuilder) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(ASpriteDir, ec))
    if (e.path().extension() == ".spr") files.push_back(e.path());
  if (ec || files.empty()) {
    std::fprintf(stderr, "%s: no sprite scripts (*.spr)\n", ASpriteDir.c_str());
    return false;
  }
  // File names fix the order of the atlas ids, so runs of variants stay consecutive.
  std::sort(files.begin(), files.end());
  for (const fs::path& f : files)
    if (!ABuilder.RunFile(f.string())) return false;
  return true;
}

// Ids are positions in the images list: None is 0, Font is 1 and the first visible sprite is 2.
// The list holds pointers to none, fontImage and the builder's own sprites, so no further script
// may run, and none of these may go away, until PackAtlas has returned.
int BuildAtlas(const std::string& ASpriteDir, const std::string& AFontFile, const std::string& APng,
               const std::string& AAtl) {
  TFont font;
  if (!LoadFontText(AFontFile, font)) return 1;
  TSpriteBuilder builder(font);
  if (!RunSpriteScripts(ASpriteDir, builder)) return 1;

  // Id 0 is never drawn: a harmless empty pixel takes it.
  const TImage none(1, 1), fontImage = FontImage(font);
  std::vector<std::pair<std::string, const TImage*>> images{{"None", &none}, {"Font", &fontImage}};
  for (const TSprite& s : builder.Sprites())
    if (!s.Hidden) images.emplace_back(s.Name, &s.Image);
  // Each name is compared with those before it, so a pair is tested once. None and Font are in the
  // list too, which keeps a visible sprite from taking those names; hidden sprites are not in it.
  for (size_t i = 0; i < images.size(); ++i)
    for (size_t k = 0; k < i; ++k)
      if (SameText(images[i].first, images[k].first)) {
        std::fprintf(stderr, "atlas: the name %s is used twice\n", images[i].first.c_str());
        return 1;
      }
  TAtlas atlas;
  if (!PackAtlas(images, atlas)) return 1;
  if (!WritePng(APng, atlas.Image) || !WriteFile(AAtl, AtlasIndexBytes(atlas))) return 1;
  std::printf("atlas: %zu sprites in %d x %d\n", images.size(), atlas.Image.Width, atlas.Image.Height);
  return 0;
}

// Level files, texts, sequences and decors are written as UTF-8 and packed in code page
// 1251, the bytes the font draws.
bool IsTextResource(const fs::path& P) {
  // The extension includes its dot and the comparison minds case, so notes.txt is converted while
  // notes.TXT is packed byte for byte. A name without a dot counts as text.
  const std::string ext = P.extension().string();
  return ext.empty() || ext == ".txt" || ext == ".seq" || ext == ".dec";
}

std::string WithCrLf(const std::string& AText) {
  std::string out;
  for (const std::string& line : SplitLines(AText)) out += line + "\r\n";
  return out;
}

// Entries follow the order of the arguments. The pack is written after the last file has passed
// its checks, so a refused file leaves an existing pack as it was.
int BuildPack(const std::string& AOut, const std::vector<std::string>& AFiles) {
  std::vector<TPackEntry> entries;
  for (const std::string& f : AFiles) {
    TPackEntry e;
    // The folder part is dropped, so a/door.txt and b/door.txt both ask for the name door.txt, and
    // the second is refused below.
    e.Name = fs::path(f).filename().string();
    if (!ReadFile(f, e.Bytes)) return 1;
    if (IsTextResource(f)) {
      std::string text(e.Bytes.begin(), e.Bytes.end());
      // Code page 1251 has no character for the byte order mark, so a mark left in place would not
      // survive the round trip below and the file would be refused.
      if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
      const std::string cp = Utf8ToCp1251(text);
      // Converting back shows a loss: a character that did not survive makes the two texts differ,
      // and the file is refused rather than packed with altered text.
      if (Cp1251ToUtf8(cp) != text) {
        std::fprintf(stderr, "%s: not UTF-8, or holds characters that code page 1251 lacks\n", f.c_str());
        return 1;
      }
      // Levels go into the pack with the CR LF endings the editor writes, so that a level
      // saved unedited keeps the pack's bytes.
      const std::string packed = IsLevelResName(e.Name) ? WithCrLf(cp) : cp;
      e.Bytes.assign(packed.begin(), packed.end());
    }
    for (const TPackEntry& other : entries)
      if (SameText(other.Name, e.Name)) {
        std::fprintf(stderr, "%s: a resource named %s is already in the pack\n", f.c_str(), e.Name.c_str());
        return 1;
      }
    entries.push_back(std::move(e));
  }
  return WritePackFile(AOut, entries) ? 0 : 1;
}

// Every sprite on a dark checkerboard with its id and name below it; small ones doubled.
int DrawSheet(const std::string& APng, const std::string& AAtl, const std::string& AOut) {
  TImage atlas;
  std::vector<uint8_t> index;
  std::vector<TAtlasEntry> entries;
  if (!ReadPng(APng, atlas) || !ReadFile(AAtl, index)) return 1;
  if (!ParseAtlasIndex(index, entries)) {
    std::fprintf(stderr, "%s: not an atlas index\n", AAtl.c_str());
    return 1;
  }
  // Points into entries, which must not grow from here on. It stays null for an atlas without a
  // Font entry, and the sheet is then drawn without labels.
  const TAtlasEntry* font = nullptr;
  for (const TAtlasEntry& e : entries)
    if (SameText(e.Name, "Font")) font = &e;
  const int sheetW = 1600, labelH = 20, gap = 8;
  struct TCell { size_t Index; int X, Y, Scale; };
  // The cells are laid out first and drawn later, because the sheet's height is known only once
  // the last row is placed.
  std::vector<TCell> cells;
  int x = gap, y = gap, row = 0;
  for (size_t i = 1; i < entries.size(); ++i) {
    const TAtlasEntry& e = entries[i];
    const int scale = (e.Width <= 64 && e.Height <= 64) ? 2 : 1;
    const std::string label = std::to_string(i) + " " + e.Name;
    // A label needs 8 pixels per character and may be wider than its sprite: a 20 x 30 sprite
    // doubled is 40 wide, but "12 Door" needs 56, so the cell is 56 wide and 60 + 20 = 80 high.
    const int w = std::max(e.Width * scale, int(label.size()) * 8), h = e.Height * scale + labelH;
    if (x + w > sheetW - gap) { x = gap; y += row + gap; row = 0; }
    cells.push_back(TCell{i, x, y, scale});
    x += w + gap;
    row = std::max(row, h);
  }
  // y is still the top of the last row, so that row's height is added here; with no cells at all
  // the sheet is 16 high.
  TImage sheet(sheetW, y + row + gap);
  for (int py = 0; py < sheet.Height; ++py)
    for (int px = 0; px < sheet.Width; ++px) sheet.Set(px, py, TColor{20, 20, 26, 255});
  auto text = [&](const std::string& s, int tx, int ty, TColor c) {
    if (!font) return;
    for (size_t k = 0; k < s.size(); ++k) {
      // The unsigned cast keeps codes above 127 from turning negative. The code picks the glyph in
      // a grid 16 across: 65 is column 1, row 4, at offset (8, 64) in the font image.
      const int code = uint8_t(s[k]);
      for (int gy = 0; gy < 16; ++gy)
        for (int gx = 0; gx < 8; ++gx)
          if (atlas.Get(font->X + (code % 16) * 8 + gx, font->Y + (code / 16) * 16 + gy).A > 127)
            sheet.Set(tx + int(k) * 8 + gx, ty + gy, c);
    }
  };
  for (const TCell& c : cells) {
    const TAtlasEntry& e = entries[c.Index];
    for (int py = 0; py < e.Height * c.Scale; ++py)
      for (int px = 0; px < e.Width * c.Scale; ++px) {
        const bool dark = ((px / 8) + (py / 8)) % 2;
        sheet.Set(c.X + px, c.Y + py, dark ? TColor{44, 44, 52, 255} : TColor{58, 58, 68, 255});
        // Dividing by Scale repeats atlas pixels: at scale 2, px 0 and 1 both read column 0. The
        // opaque square set just before shows through where the sprite is transparent.
        sheet.Blend(c.X + px, c.Y + py, atlas.Get(e.X + px / c.Scale, e.Y + py / c.Scale));
      }
    text(std::to_string(c.Index) + " " + e.Name, c.X, c.Y + e.Height * c.Scale + 2, TColor{230, 220, 160, 255});
  }
  return WritePng(AOut, sheet) ? 0 : 1;
}

// The application icon: one sprite of the game, made square and scaled to each size.
int BuildIcons(const std::string& ASpriteDir, const std::string& AFontFile, const std::string& ASprite,
               const std::string& AOutDir, const std::vector<std::string>& ASizes) {
  TFont font;
  if (!LoadFontText(AFontFile, font)) return 1;
  TSpriteBuilder builder(font);
  if (!RunSpriteScripts(ASpriteDir, builder)) return 1;
  const TSprite* sprite = nullptr;
  for (const TSprite& s : builder.Sprites())
    if (SameText(s.Name, ASprite)) sprite = &s;
  if (!sprite) {
    std::fprintf(stderr, "icon: no sprite named %s\n", ASprite.c_str());
    return 1;
  }
  // The longer side sets the square and the sprite is centred in it: 20 x 32 gives a side of 32
  // and offsets 6 and 0, with the margins left transparent.
  const int side = std::max(sprite->Image.Width, sprite->Image.Height);
  TImage square(side, side);
  square.Stamp(sprite->Image, (side - sprite->Image.Width) / 2, (side - sprite->Image.Height) / 2);
  for (const std::string& text : ASizes) {
    // atoi gives 0 for text that does not start with a number, which the range check refuses.
    // Sizes are handled one at a time, so the icons before a bad one are already written.
    const int size = std::atoi(text.c_str());
    if (size < 1 || size > 1024) {
      std::fprintf(stderr, "icon: %s is not a size from 1 to 1024\n", text.c_str());
      return 1;
    }
    if (!WritePng(AOutDir + "/grimhollow-" + std::to_string(size) + ".png", Resample(square, size, size))) return 1;
  }
  return 0;
}

int Usage() {
  std::fprintf(stderr,
               "usage: assetgen atlas SPRITE_DIR FONT_FILE OUT.png OUT.atl\n"
               "       assetgen pack OUT.scd FILE...\n"
               "       assetgen sheet MegaTex.png MegaTex.atl OUT.png\n"
               "       assetgen icon SPRITE_DIR FONT_FILE SPRITE OUT_DIR SIZE...\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> a(argv + 1, argv + argc);
  if (a.size() == 5 && a[0] == "atlas") return BuildAtlas(a[1], a[2], a[3], a[4]);
  if (a.size() >= 2 && a[0] == "pack") return BuildPack(a[1], std::vector<std::string>(a.begin() + 2, a.end()));
  if (a.size() == 4 && a[0] == "sheet") return DrawSheet(a[1], a[2], a[3]);
  if (a.size() >= 6 && a[0] == "icon") return BuildIcons(a[1], a[2], a[3], a[4], std::vector<std::string>(a.begin() + 5, a.end()));
  return Usage();
}
