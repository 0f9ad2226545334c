/*
 * Draws sprites and text from a small atlas built in memory and checks single pixels of the
 * result, then checks how atlas images are decoded or refused. The atlas holds a quad with four
 * differently coloured quarters, which shows position, turn and mirroring at once, and a font
 * whose cells each have their own colour. Tests draw through the renderer's sprite object, call
 * Grab to read the picture back, and only then look at pixels. The image tests reuse the same
 * fixture but replace its atlas texture and read the texels directly.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Utils.h"
#include "render/uOGL.h"
#include "support/DrawingFixture.h"
#include "support/TestPng.h"
#include "support/TestSupport.h"

using testing_support::AtlasIndexBytes;
using testing_support::EncodePng;
using testing_support::EncodeRgbaPng;
using testing_support::MakeTempDir;
using testing_support::PngLayout;
using testing_support::Rgb;

namespace {

constexpr Rgb Black{0, 0, 0}, Red{255, 0, 0}, Green{0, 255, 0}, Blue{0, 0, 255}, Yellow{255, 255, 0};

constexpr uint32_t AtlasSide = 256;
constexpr int QuadW = 16, QuadH = 8;       // sprite "Quad" at (0, 0): four coloured quarters
constexpr int FontS = 128, FontT = 0;      // the font grid, 16 x 16 cells of 8 x 16

// The font cell of byte c is filled with one colour that tells c apart from every other byte.
Rgb GlyphColor(int c) { return Rgb{c, 255 - c, 77}; }

std::vector<uint8_t> AtlasImage() {
  std::vector<uint8_t> px(AtlasSide * AtlasSide * 4, 0);
  auto put = [&px](int x, int y, Rgb c) {
    uint8_t* p = &px[(static_cast<size_t>(y) * AtlasSide + x) * 4];
    p[0] = static_cast<uint8_t>(c.R);
    p[1] = static_cast<uint8_t>(c.G);
    p[2] = static_cast<uint8_t>(c.B);
    p[3] = 255;
  };
  for (int y = 0; y < QuadH; ++y)
    for (int x = 0; x < QuadW; ++x) {
      const bool right = x >= QuadW / 2, bottom = y >= QuadH / 2;
      put(x, y, bottom ? (right ? Yellow : Blue) : (right ? Green : Red));
    }
  // Byte 'A' is 65, so its cell is column 1, row 4: it starts at texel (136, 64) and is filled
  // with (65, 190, 77).
  for (int c = 0; c < 256; ++c)
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 8; ++x) put(FontS + 8 * (c % 16) + x, FontT + 16 * (c / 16) + y, GlyphColor(c));
  return px;
}

// The numbers after each name are width, height, x and y. The font entry is only 1 x 1, yet the
// text test expects full 8 x 16 cells, so what counts there is its position. The valid ids end at
// 2.
std::vector<TPackEntry> AtlasPack() {
  // Entry 0 points at the quad too: id 0 must still draw nothing.
  return {{"MegaTex.png", EncodeRgbaPng(AtlasSide, AtlasSide, AtlasImage())},
          {"MegaTex.atl", AtlasIndexBytes({{"Quad", QuadW, QuadH, 0, 0},
                                           {"Quad", QuadW, QuadH, 0, 0},
                                           {"Font", 1, 1, FontS, FontT}})}};
}

class DrawingSprites : public testing_support::DrawingFixture {
 protected:
  void SetUp() override {
    // A failed ASSERT inside a helper only returns from that helper; the wrapper makes SetUp stop
    // too, before OGL is used.
    ASSERT_NO_FATAL_FAILURE(DrawingFixture::SetUp());
    ASSERT_NO_FATAL_FAILURE(StartRenderer(AtlasPack()));
    OGL->Clear();
    OGL->Blend(blNone);
    // White leaves the texels' colours unchanged, and without blending they replace the
    // background, so exact comparison works. The cast selects the byte overload; four plain ints
    // would fit the float one equally well and not compile.
    OGL->Color(static_cast<uint8_t>(255), 255, 255, 255);
    Camera = TCamera{};
  }

  void TearDown() override {
    // Camera is a global, so a view set by one test must not shift the sprites of the next.
    Camera = TCamera{};
    DrawingFixture::TearDown();
  }

  TSprites& Sprites() { return OGL->Sprites(); }

  bool AllBlack() const {
    for (size_t i = 0; i < Pixels.size(); i += 4)
      if (Pixels[i] || Pixels[i + 1] || Pixels[i + 2]) return false;
    return true;
  }

  // The drawn box is [Left, Right) x [Top, Bottom): each quarter shows its colour at its
  // centre, and the pixels just outside every side are background.
  void ExpectBox(const char* What, int Left, int Top, int Right, int Bottom, Rgb TL, Rgb TR, Rgb BL, Rgb BR) const {
    SCOPED_TRACE(What);
    // The samples sit well inside each quarter. For a 16 x 8 box qw is 4 and qh is 2, which gives
    // columns Left + 4 and Left + 11 and rows Top + 2 and Top + 5.
    const int qw = (Right - Left) / 4, qh = (Bottom - Top) / 4;
    EXPECT_EQ(At(Left + qw, Top + qh), TL) << "top-left quarter";
    EXPECT_EQ(At(Right - 1 - qw, Top + qh), TR) << "top-right quarter";
    EXPECT_EQ(At(Left + qw, Bottom - 1 - qh), BL) << "bottom-left quarter";
    EXPECT_EQ(At(Right - 1 - qw, Bottom - 1 - qh), BR) << "bottom-right quarter";
    EXPECT_EQ(At(Left, Top), TL) << "first pixel of the box";
    EXPECT_EQ(At(Right - 1, Bottom - 1), BR) << "last pixel of the box";
    const int midX = (Left + Right) / 2, midY = (Top + Bottom) / 2;
    // These reads go one pixel beyond the box, so a box passed in must not touch the edge of the
    // picture.
    EXPECT_EQ(At(Left - 1, midY), Black) << "left of the box";
    EXPECT_EQ(At(Right, midY), Black) << "right of the box";
    EXPECT_EQ(At(midX, Top - 1), Black) << "above the box";
    EXPECT_EQ(At(midX, Bottom), Black) << "below the box";
  }
};

// At scale 1 and angle 0 the box starts at X + (CenterX - 0.5) * width: a centre of 0 gives 100 -
// 8 = 92, and 0.5 gives 100. Turning happens about (X, Y), so the 16 x 8 quad hanging from the
// corner (300, 300) swings to the left of it at 90 degrees and covers 292 to 300 across and 300 to
// 316 down.
TEST_F(DrawingSprites, DrawPlacesRotatesAndFlipsAboutThePivot) {
  struct Case {
    const char* What;
    int X, Y;
    double Angle, CenterX, CenterY;
    TFlip Flip;
    double Sx, Sy;
    int Left, Top, Right, Bottom;
    Rgb TL, TR, BL, BR;
  } cases[] = {
      {"centre 0.5: top-left corner on the pivot", 100, 100, 0, 0.5, 0.5, 0, 1, 1, 100, 100, 116, 108, Red, Green, Blue, Yellow},
      {"centre 0: centred on the pivot", 100, 100, 0, 0, 0, 0, 1, 1, 92, 96, 108, 104, Red, Green, Blue, Yellow},
      {"flHoriz mirrors left-right", 100, 100, 0, 0, 0, flHoriz, 1, 1, 92, 96, 108, 104, Green, Red, Yellow, Blue},
      {"flVert mirrors top-bottom", 100, 100, 0, 0, 0, flVert, 1, 1, 92, 96, 108, 104, Blue, Yellow, Red, Green},
      {"both flips turn it half a turn", 100, 100, 0, 0, 0, flHoriz | flVert, 1, 1, 92, 96, 108, 104, Yellow, Blue, Green, Red},
      {"90 degrees turns it clockwise about its centre", 200, 200, 90, 0, 0, 0, 1, 1, 196, 192, 204, 208, Blue, Red, Yellow, Green},
      {"90 degrees about a corner pivot", 300, 300, 90, 0.5, 0.5, 0, 1, 1, 292, 300, 300, 316, Blue, Red, Yellow, Green},
      {"scale 2 grows away from a corner pivot", 100, 100, 0, 0.5, 0.5, 0, 2, 2, 100, 100, 132, 116, Red, Green, Blue, Yellow},
      {"negative scale mirrors the quad", 100, 100, 0, 0, 0, 0, -1, 1, 92, 96, 108, 104, Green, Red, Yellow, Blue},
  };
  for (const Case& c : cases) {
    OGL->Clear();
    Sprites().Draw(1, c.X, c.Y, c.Angle, c.CenterX, c.CenterY, c.Flip, c.Sx, c.Sy);
    Grab();
    ExpectBox(c.What, c.Left, c.Top, c.Right, c.Bottom, c.TL, c.TR, c.BL, c.BR);
  }
}

TEST_F(DrawingSprites, DrawStaticPutsTheTopLeftCornerAtThePoint) {
  Sprites().DrawStatic(1, 300, 50, 0, 2, 1);
  Sprites().DrawStatic(1, 300, 100, flHoriz, 1, 1);
  Grab();
  ExpectBox("Sx 2: twice as wide, still starting at x", 300, 50, 332, 58, Red, Green, Blue, Yellow);
  ExpectBox("flHoriz", 300, 100, 316, 108, Green, Red, Yellow, Blue);
}

TEST_F(DrawingSprites, CameraDrawingSubtractsTheViewsUpperLeftCorner) {
  Camera.Init(2000, 1000, TPoint{1000, 500});
  // The view is 640 x 480 around (1000, 500), so its corner is (1000 - 320, 500 - 240). World
  // point (780, 360) therefore shows at (100, 100), and (980, 460) at (300, 200).
  ASSERT_EQ(Camera.GetUpperLeft(), (TPoint{680, 260}));
  Sprites().CamDraw(1, 780, 360, 0, 0.5, 0.5, 0, 1, 1);
  Sprites().CamDrawStatic(1, 980, 460, flVert, 1, 1);
  Grab();
  ExpectBox("CamDraw", 100, 100, 116, 108, Red, Green, Blue, Yellow);
  ExpectBox("CamDrawStatic", 300, 200, 316, 208, Blue, Yellow, Red, Green);
}

// Sprites wholly off the logical screen are not sent; those cut by an edge still are.
TEST_F(DrawingSprites, SpritesCutByAScreenEdgeStillShowTheirVisiblePart) {
  Sprites().DrawStatic(1, -12, 100, 0, 1, 1);     // right quarter inside the left edge
  Sprites().DrawStatic(1, 636, 200, 0, 1, 1);     // left quarter inside the right edge
  Sprites().DrawStatic(1, 300, -6, 0, 1, 1);      // bottom rows inside the top edge
  Sprites().DrawStatic(1, 400, 476, 0, 1, 1);     // top rows inside the bottom edge
  Sprites().Draw(1, 2, 300, 90, 0, 0, 0, 1, 1);   // turned, centred just inside the left edge
  Sprites().Draw(1, 643, 50, 45, 0, 0, 0, 1, 1);  // turned, centred outside the right edge
  Sprites().DrawStatic(1, -16, 10, 0, 1, 1);      // ends exactly at the edge: nothing
  Grab();
  // Each probe hits a known texel. The sprite at x -12 shows its columns 12 to 15, so screen
  // column 1 is column 13, in the green quarter; the one at y -6 shows its row 7 on screen row 1,
  // in the blue quarter.
  EXPECT_EQ(At(1, 101), Green);
  EXPECT_EQ(At(638, 201), Red);
  EXPECT_EQ(At(302, 1), Blue);
  EXPECT_EQ(At(402, 477), Red);
  // The turned quad is 8 wide and 16 high, covering columns -2 to 5, so its blue and red halves
  // meet at column 2.
  EXPECT_EQ(At(0, 296), Blue);
  EXPECT_EQ(At(5, 296), Red);
  // The centre lies 3 pixels off the screen, but the turned quad reaches about 8.5 pixels to each
  // side. Testing the centre alone would wrongly drop it.
  EXPECT_NE(At(639, 50), Black);
  EXPECT_EQ(At(0, 12), Black);
}

TEST_F(DrawingSprites, TextOutDrawsOneEightBySixteenCellPerByte) {
  // A space is drawn as its own cell; a line break too; 0xC6 is a Cyrillic letter.
  Sprites().TextOut(" A\n\xC6", 50, 300);
  Grab();
  // The expected values are ints, because a plain char holding 0xC6 may be negative and would then
  // give another colour.
  const int bytes[] = {' ', 'A', '\n', 0xC6};
  for (int i = 0; i < 4; ++i)
    for (int y = 300; y < 316; ++y)
      for (int x = 50 + 8 * i; x < 58 + 8 * i; ++x) ASSERT_EQ(At(x, y), GlyphColor(bytes[i])) << x << ", " << y;
  EXPECT_EQ(At(49, 308), Black);
  EXPECT_EQ(At(82, 308), Black);
  EXPECT_EQ(At(60, 299), Black);
  EXPECT_EQ(At(60, 316), Black);
}

TEST_F(DrawingSprites, NothingIsDrawnForNoSpriteBlankTextOrAnEmptyAtlas) {
  Sprites().Draw(0, 100, 100, 0, 0, 0, 0, 1, 1);
  Sprites().DrawStatic(0, 100, 100, 0, 1, 1);
  // The cast gives the largest id there is, while id 3 on the next line is just one past the last
  // entry.
  Sprites().Draw(static_cast<uint32_t>(-1), 100, 100, 0, 0, 0, 0, 1, 1);
  Sprites().DrawStatic(3, 100, 100, 0, 1, 1);
  // The space cell has a visible colour in this atlas, so a black picture proves that wholly blank
  // text is skipped, although a space beside other characters is drawn.
  Sprites().TextOut("  \t ", 100, 200);
  Sprites().TextOut("", 100, 200);
  Grab();
  EXPECT_TRUE(AllBlack());

  // With the atlas emptied, even the id and the letter that drew before must leave the picture
  // black.
  Sprites().Clear();
  Sprites().Draw(1, 100, 100, 0, 0, 0, 0, 1, 1);
  Sprites().TextOut("A", 100, 200);
  Grab();
  EXPECT_TRUE(AllBlack());
}

// Loads one image into the atlas texture and reads the texture back.
class DrawingAtlasImage : public DrawingSprites {
 protected:
  bool Load(const std::vector<uint8_t>& Png) {
    TMemoryStream s;
    s.Data = Png;
    return Sprites().loadMegatex(s);
  }

  std::vector<uint8_t> Texels() {
    const TTexture& t = Sprites().FMegaTex;
    std::vector<uint8_t> out(static_cast<size_t>(t.Width) * t.Height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // This reads whichever texture is bound, so it relies on the preceding Load having left the
    // atlas texture bound.
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    return out;
  }
};

TEST_F(DrawingAtlasImage, EveryColourTypeBecomesEightBitRgba) {
  auto layout = [](uint32_t w, int type, int depth, std::vector<uint8_t> px) {
    PngLayout s;
    s.Width = w;
    s.Height = 1;
    s.ColorType = type;
    s.BitDepth = depth;
    s.Pixels = std::move(px);
    return s;
  };
  PngLayout palette = layout(2, PNG_COLOR_TYPE_PALETTE, 8, {0, 1});
  palette.Palette = {{9, 8, 7}, {4, 5, 6}};
  // Only the first palette entry has an alpha here; the second one must come out opaque.
  palette.Trns = {128};
  struct Case {
    const char* What;
    PngLayout Layout;
    std::vector<uint8_t> Rgba;
  } cases[] = {
      {"RGBA", layout(1, PNG_COLOR_TYPE_RGBA, 8, {10, 20, 30, 40}), {10, 20, 30, 40}},
      {"grey with alpha", layout(1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {100, 50}), {100, 100, 100, 50}},
      {"RGB is opaque", layout(1, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3}), {1, 2, 3, 255}},
      {"grey is opaque", layout(1, PNG_COLOR_TYPE_GRAY, 8, {77}), {77, 77, 77, 255}},
      {"1-bit grey", layout(2, PNG_COLOR_TYPE_GRAY, 1, {0x80}), {255, 255, 255, 255, 0, 0, 0, 255}},
      {"palette with transparency", palette, {9, 8, 7, 128, 4, 5, 6, 255}},
      {"16-bit RGBA keeps the high bytes", layout(1, PNG_COLOR_TYPE_RGBA, 16, {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0}),
       {0x12, 0x56, 0x9A, 0xDE}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    ASSERT_TRUE(Load(EncodePng(c.Layout)));
    EXPECT_EQ(Sprites().FMegaTex.Width, c.Layout.Width);
    EXPECT_EQ(Sprites().FMegaTex.Height, 1u);
    EXPECT_NE(Sprites().FMegaTex.ID, 0u);
    EXPECT_EQ(Texels(), c.Rgba);
  }
}

TEST_F(DrawingAtlasImage, DamagedOrOversizedImagesAreRefused) {
  const std::vector<uint8_t> good = EncodeRgbaPng(4, 4, std::vector<uint8_t>(64, 200));
  PngLayout wide;
  wide.Width = 16385;
  wide.Height = 1;
  wide.ColorType = PNG_COLOR_TYPE_GRAY;
  wide.Pixels.assign(16385, 0);
  // In order: no data, data that is no PNG, a valid file cut in half, and a well-formed image that
  // is refused for its width alone.
  const std::vector<std::vector<uint8_t>> bad = {
      {},
      {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'},
      std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size() / 2)),
      EncodePng(wide),
  };
  for (size_t i = 0; i < bad.size(); ++i) {
    EXPECT_FALSE(Load(bad[i])) << "image " << i;
    // SetUp has already loaded an atlas, so a zero ID also shows that a refused image does not
    // leave the old texture in use. The good image afterwards shows that loading still works after
    // refusals.
    EXPECT_EQ(Sprites().FMegaTex.ID, 0u) << "image " << i;
  }
  EXPECT_TRUE(Load(good));
}

TEST_F(DrawingAtlasImage, AMissingOrUnusableImageStopsTheGameNamingIt) {
  // In this style the child process starts the test program afresh instead of continuing from a
  // fork, which matters with a GL context open. What the statements below do to the globals stays
  // in the child.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::vector<uint8_t> index = AtlasIndexBytes({{"Quad", 1, 1, 0, 0}});
  PngLayout tall;
  tall.Width = 1;
  tall.Height = 20000;
  tall.ColorType = PNG_COLOR_TYPE_GRAY;
  tall.Pixels.assign(20000, 0);
  EXPECT_EXIT(StartRenderer({{"MegaTex.atl", index}}), ::testing::ExitedWithCode(1),
              "\"MegaTex.png\" is missing from the resource pack .*Grimhollow.scd");
  // The steps are spelled out here because the pack has to be absent altogether: Storage is
  // pointed at a file name in a new, empty folder.
  EXPECT_EXIT(
      {
        testing_support::StartServices({});
        delete Storage;
        Storage = new TStorage(MakeTempDir() + "/Grimhollow.scd");
        Storage->LoadResource();
        AttachRenderer();
      },
      ::testing::ExitedWithCode(1), "resource pack .*Grimhollow.scd is missing or cannot be read");
  EXPECT_EXIT(StartRenderer({{"MegaTex.png", {1, 2, 3}}, {"MegaTex.atl", index}}),
              ::testing::ExitedWithCode(1), "\"MegaTex.png\".*not a PNG image");
  EXPECT_EXIT(StartRenderer({{"MegaTex.png", EncodePng(tall)}, {"MegaTex.atl", index}}),
              ::testing::ExitedWithCode(1), "\"MegaTex.png\".*1 x 20000 pixels");
}

}  // namespace
