// The asset tools on small inputs: the console-font conversion, the sprite scripts and the
// atlas packer.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "support/TestSupport.h"

namespace {

using testing_support::MakeTempDir;
using testing_support::ReadTextFile;
using testing_support::WriteTextFile;

// Ends in a slash so that a tool's name can be appended directly.
const std::string cTools = std::string(GRIMHOLLOW_BINARY_DIR) + "/tools/";
const std::string cFont = std::string(GRIMHOLLOW_SOURCE_DIR) + "/assets/font/TerminusBold1251.txt";

struct TRun {
  int Code;
  std::string Output;  // stdout and stderr together
};

// Runs the command through the shell and collects its output until the pipe closes. Code is the
// exit status, or -1 when the command could not be started or did not exit normally, so a crash
// cannot pass for an orderly failure with code 1.
TRun RunTool(const std::string& Command) {
  TRun r{-1, ""};
  FILE* p = popen((Command + " 2>&1").c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.Output.append(buf, n);
  // Called only after the output has been read to its end; closing earlier could cut off a tool
  // that is still writing.
  const int status = pclose(p);
  r.Code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// Quotes a path for the shell so that spaces survive. The text must not itself contain a single
// quote.
std::string Q(const std::string& S) { return "'" + S + "'"; }

// A PSF1 font of 256 glyphs with a Unicode table: glyph 1 is U+0041 ("A"), glyph 2 is
// U+0416 (Cyrillic Zhe, byte 0xC6 in code page 1251), glyph 3 is only the second part of
// a combining sequence for U+0042 and must not be taken for "B". Gzip-compressed, as
// the console fonts are shipped.
std::string WritePsf1(const std::string& Dir) {
  // The PSF1 header: two magic bytes, a mode byte whose value 2 announces a Unicode table, and the
  // glyph height of 16 bytes.
  std::string b = {'\x36', '\x04', '\x02', '\x10'};
  std::string glyphs(256 * 16, '\0');
  for (int y = 0; y < 16; ++y) {
    // Row 0 is 0x80, shown as "#.......", and row 3 is 0x10, shown as "...#....". The test below
    // looks for exactly these rows.
    glyphs[1 * 16 + y] = char(0x80 >> (y % 8));  // a diagonal
    glyphs[2 * 16 + y] = char(y % 2 ? 0xFF : 0x00);  // stripes
    glyphs[3 * 16 + y] = char(0x18);
  }
  b += glyphs;
  auto u16 = [&](unsigned v) { b += char(v & 0xFF); b += char(v >> 8); };
  // The table is matched to glyphs by position, so each glyph needs its 0xFFFF terminator even
  // when it has no character. 0xFFFE opens a combining sequence.
  for (int g = 0; g < 256; ++g) {
    if (g == 1) u16(0x41);
    if (g == 2) u16(0x416);
    if (g == 3) { u16(0xFFFE); u16(0x42); u16(0x301); }
    u16(0xFFFF);
  }
  const std::string path = Dir + "/test.psf.gz";
  gzFile f = gzopen(path.c_str(), "wb");
  gzwrite(f, b.data(), unsigned(b.size()));
  gzclose(f);
  return path;
}

// Collects the 8-character rows under each "glyph <hex>" heading, keyed by the code. Other lines
// are skipped, as are rows before the first heading.
std::map<int, std::vector<std::string>> ParseGlyphText(const std::string& Text) {
  std::map<int, std::vector<std::string>> glyphs;
  std::istringstream in(Text);
  std::string line;
  int code = -1;
  while (std::getline(in, line)) {
    // The heading test must come first: "glyph 41" is itself 8 characters long and would otherwise
    // be stored as a row.
    if (line.rfind("glyph ", 0) == 0) code = std::stoi(line.substr(6), nullptr, 16);
    else if (code >= 0 && line.size() == 8) glyphs[code].push_back(line);
  }
  return glyphs;
}

TEST(AssetTools, FontconvPlacesGlyphsAtTheirCodePage1251Bytes) {
  const std::string dir = MakeTempDir();
  const TRun r = RunTool(cTools + "fontconv " + Q(WritePsf1(dir)) + " " + Q(dir + "/out.txt"));
  ASSERT_EQ(r.Code, 0) << r.Output;
  const auto glyphs = ParseGlyphText(ReadTextFile(dir + "/out.txt"));
  // The output must list all 256 codes, blank ones included, which also lets the at() calls below
  // find their keys.
  ASSERT_EQ(glyphs.size(), 256u);
  for (const auto& [code, rows] : glyphs) ASSERT_EQ(rows.size(), 16u) << code;
  EXPECT_EQ(glyphs.at(0x41)[0], "#.......");
  EXPECT_EQ(glyphs.at(0x41)[3], "...#....");
  // Code 0xC6 must show the stripes of glyph 2: the glyph has moved from its place in the font to
  // its code page byte.
  EXPECT_EQ(glyphs.at(0xC6)[0], "........");
  EXPECT_EQ(glyphs.at(0xC6)[1], "########");
  // "B" exists only inside a combining sequence, "C" not at all: both stay blank, and the
  // tool says how many printable characters it could not find.
  EXPECT_EQ(glyphs.at(0x42)[5], "........");
  EXPECT_EQ(glyphs.at(0x43)[5], "........");
  EXPECT_NE(r.Output.find("no glyph"), std::string::npos);

  WriteTextFile(dir + "/notafont", "hello");
  const TRun bad = RunTool(cTools + "fontconv " + Q(dir + "/notafont") + " " + Q(dir + "/out2.txt"));
  // Exactly 1 is expected: a crashed tool would give -1 from RunTool.
  EXPECT_EQ(bad.Code, 1);
  EXPECT_NE(bad.Output.find("not a PSF font"), std::string::npos) << bad.Output;
}

// Each script holds one mistake, and the message must give the file, the line and the offending
// word. The unclosed pixel map is the exception: it is noticed only at the end of the file, so its
// message has no line number. The overlong name has 30 characters against a limit of 25.
TEST(AssetTools, SpriteScriptErrorsNameTheFileAndLine) {
  struct TCase {
    const char* Script;
    const char* Message;
  };
  for (const TCase& c : {TCase{"sprite A 4 4\nwobble 1 2\n", "bad.spr:2: unknown command wobble"},
                         TCase{"sprite A 4 4\nrect 0 0 2 2 mauve\n", "bad.spr:2: unknown colour mauve"},
                         TCase{"sprite A 4 4\nsprite A 2 2\n", "bad.spr:2: sprite defined twice: A"},
                         TCase{"sprite ThisNameIsLongerThanTwentyFive 4 4\n", "bad.spr:1: sprite name longer"},
                         TCase{"rect 0 0 1 1 #ffffff\n", "bad.spr:1: rect before the first sprite"},
                         TCase{"sprite A 4 4\nline 0 0 x 3 #ffffff\n", "bad.spr:2: line: not a number: x"},
                         TCase{"sprite A 4 4\nmap 0 0\n..\n", "bad.spr: pixel map without \"end\""},
                         TCase{"sprite A 4 4\nstamp B 0 0\n", "bad.spr:2: stamp of an unknown sprite B"}}) {
    SCOPED_TRACE(c.Script);
    // A new folder for each case, because the tool reads the scripts of a whole folder and an
    // earlier bad script would be reported again.
    const std::string dir = MakeTempDir();
    WriteTextFile(dir + "/bad.spr", c.Script);
    const TRun r = RunTool(cTools + "assetgen atlas " + Q(dir) + " " + Q(cFont) + " " + Q(dir + "/a.png") + " " +
                           Q(dir + "/a.atl"));
    EXPECT_EQ(r.Code, 1);
    EXPECT_NE(r.Output.find(c.Message), std::string::npos) << r.Output;
  }
}

// Copies the bytes instead of casting the pointer, since the fields are not aligned: the first
// entry's width sits at 4 + 30 = 34. The value is read in the machine's own byte order, which has
// to be little-endian to match the file.
int32_t Int(const std::string& B, size_t At) {
  int32_t v;
  std::memcpy(&v, B.data() + At, 4);
  return v;
}

// Reads the index byte by byte, without the game's loader, and then checks sample pixels of the
// image at the positions the index gives.
TEST(AssetTools, AtlasKeepsScriptOrderAndPacksWithoutOverlap) {
  const std::string dir = MakeTempDir();
  // Two files: ids follow the file names, then the order inside a file. "Helper" is hidden.
  WriteTextFile(dir + "/b.spr",
                "sprite Wide 40 6\nrect 0 0 40 6 #ff0000\n"
                "sprite Helper 3 3 hidden\nrect 0 0 3 3 #0000ff\n"
                "sprite \"Two Words\" 5 30\nstamp Helper 1 1\n");
  WriteTextFile(dir + "/a.spr",
                "color leaf #00ff00\nsprite Tall 8 50\nrect 0 0 8 50 leaf\n"
                "sprite Dot 1 1\nkey x #ffffff80\nmap 0 0\nx\nend\n");
  const TRun r = RunTool(cTools + "assetgen atlas " + Q(dir) + " " + Q(cFont) + " " + Q(dir + "/a.png") + " " +
                         Q(dir + "/a.atl"));
  ASSERT_EQ(r.Code, 0) << r.Output;

  const std::string atl = ReadTextFile(dir + "/a.atl");
  ASSERT_GE(atl.size(), 4u);
  const int32_t count = Int(atl, 0);
  // "None" and "Font" come first without any script, then two sprites from a.spr and two from
  // b.spr. The hidden Helper gets no entry. The file is therefore 4 + 62 * 6 = 376 bytes.
  ASSERT_EQ(count, 6);
  ASSERT_EQ(atl.size(), 4u + 62u * count);
  const std::vector<std::string> expected{"None", "Font", "Tall", "Dot", "Wide", "Two Words"};
  struct TRect { int x, y, w, h; };
  std::vector<TRect> rects;
  for (int i = 0; i < count; ++i) {
    const size_t e = 4 + 62 * size_t(i);
    EXPECT_EQ(Int(atl, e), i);
    EXPECT_EQ(atl.substr(e + 5, uint8_t(atl[e + 4])), expected[i]);
    // Offsets within an entry: id at 0, name length at 4, characters from 5, width at 30, height
    // at 34, left at 38 and top at 42.
    rects.push_back({Int(atl, e + 38), Int(atl, e + 42), Int(atl, e + 30), Int(atl, e + 34)});
  }
  EXPECT_EQ(rects[1].w, 128);
  EXPECT_EQ(rects[1].h, 256);
  for (size_t i = 0; i < rects.size(); ++i)
    for (size_t k = 0; k < i; ++k) {
      // Rectangles that only share an edge count as apart: one ending at x = 40 and another
      // starting at 40 do not overlap.
      const bool apart = rects[i].x + rects[i].w <= rects[k].x || rects[k].x + rects[k].w <= rects[i].x ||
                         rects[i].y + rects[i].h <= rects[k].y || rects[k].y + rects[k].h <= rects[i].y;
      EXPECT_TRUE(apart) << expected[i] << " overlaps " << expected[k];
    }

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, (dir + "/a.png").c_str()));
  image.format = PNG_FORMAT_RGBA;
  // The buffer size depends on the format, so the format has to be set before this.
  std::vector<uint8_t> px(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, px.data(), 0, nullptr));
  auto at = [&](int x, int y) {
    const uint8_t* p = &px[(size_t(y) * image.width + x) * 4];
    return std::vector<int>{p[0], p[1], p[2], p[3]};
  };
  // The bottom row of Tall, which would be wrong if the 50-pixel height were cut short. The Wide
  // check below does the same for its last column, 39.
  EXPECT_EQ(at(rects[2].x + 3, rects[2].y + 49), (std::vector<int>{0, 255, 0, 255}));
  EXPECT_EQ(at(rects[3].x, rects[3].y), (std::vector<int>{255, 255, 255, 128}));
  EXPECT_EQ(at(rects[4].x + 39, rects[4].y), (std::vector<int>{255, 0, 0, 255}));
  // Helper is stamped at (1, 1) and covers 1 to 3 both ways, so (2, 2) is blue while (0, 0) stays
  // transparent.
  EXPECT_EQ(at(rects[5].x + 2, rects[5].y + 2), (std::vector<int>{0, 0, 255, 255}));
  EXPECT_EQ(at(rects[5].x, rects[5].y)[3], 0);
}

// Averaging colours without regard to alpha would mix the black of transparent pixels into the
// edges. The expected values show that colour keeps its full strength and only alpha drops.
TEST(AssetTools, IconIsTheSpriteMadeSquareAndScaledWithoutDarkeningItsEdges) {
  const std::string dir = MakeTempDir();
  // Red left half, blue right half; made square with a transparent row above and below.
  WriteTextFile(dir + "/a.spr", "sprite Face 4 2\nrect 0 0 2 2 #ff0000\nrect 2 0 2 2 #0000ff\n");
  // The name is given in lower case although the script says "Face", so the lookup has to ignore
  // case.
  const TRun r = RunTool(cTools + "assetgen icon " + Q(dir) + " " + Q(cFont) + " face " + Q(dir) + " 8 2 1");
  ASSERT_EQ(r.Code, 0) << r.Output;
  // Answers an empty vector when the file cannot be opened, so the size assertion in the loop
  // below stops the test before any pixel is indexed.
  auto pixelsOf = [&](int Size) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    std::vector<uint8_t> px;
    if (!png_image_begin_read_from_file(&image, (dir + "/grimhollow-" + std::to_string(Size) + ".png").c_str()))
      return px;
    EXPECT_EQ(image.width, unsigned(Size));
    EXPECT_EQ(image.height, unsigned(Size));
    image.format = PNG_FORMAT_RGBA;
    px.resize(PNG_IMAGE_SIZE(image));
    png_image_finish_read(&image, nullptr, px.data(), 0, nullptr);
    return px;
  };
  struct TCase {
    int Size, X, Y;
    std::vector<int> Rgba;
  };
  // The 4 x 2 sprite becomes 4 x 4. At size 8 it fills rows 2 to 5, with red up to column 3. At
  // size 2 each pixel covers two red or blue pixels and two clear ones, giving full colour at
  // alpha 128. At size 1, 4 red, 4 blue and 8 clear pixels give half red, half blue and alpha 128.
  const TCase cases[] = {
      {8, 0, 0, {0, 0, 0, 0}},       {8, 3, 2, {255, 0, 0, 255}},  {8, 4, 5, {0, 0, 255, 255}},
      {2, 0, 0, {255, 0, 0, 128}},   {2, 1, 1, {0, 0, 255, 128}},  {1, 0, 0, {128, 0, 128, 128}},
  };
  for (const TCase& c : cases) {
    const std::vector<uint8_t> px = pixelsOf(c.Size);
    ASSERT_EQ(px.size(), size_t(c.Size) * c.Size * 4) << c.Size;
    const uint8_t* p = &px[(size_t(c.Y) * c.Size + c.X) * 4];
    EXPECT_EQ((std::vector<int>{p[0], p[1], p[2], p[3]}), c.Rgba) << c.Size << " at " << c.X << "," << c.Y;
  }

  const TRun missing = RunTool(cTools + "assetgen icon " + Q(dir) + " " + Q(cFont) + " Nobody " + Q(dir) + " 16");
  EXPECT_EQ(missing.Code, 1);
  EXPECT_NE(missing.Output.find("no sprite named Nobody"), std::string::npos) << missing.Output;
}

}  // namespace
