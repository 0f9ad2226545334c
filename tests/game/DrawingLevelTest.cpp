#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "LevelWorld.h"
#include "engine/Utils.h"
#include "game/UMain.h"
#include "render/uOGL.h"
#include "support/DrawingFixture.h"
#include "support/TestPng.h"
#include "support/TestSupport.h"

using namespace level_world;

namespace {

using testing_support::Rgb;

// Every sprite is a rectangle of the same white square; wall edges are 4 x 4 pixels at the
// cell's corner so that the middle of a cell shows the tile under them.
std::vector<TPackEntry> WhiteAtlasPack() {
  std::vector<testing_support::AtlasRect> rects = {{"Unused", 32, 32, 0, 0}};
  auto add = [&rects](const std::string& name, int w, int h) { rects.emplace_back(name, w, h, 0, 0); };
  for (int i = 1; i <= 6; ++i) add("Back0" + std::to_string(i), 32, 32);
  add("Solid", 32, 32);
  add("SolidWhite", 32, 32);
  for (int i = 1; i <= 8; ++i) add(i == 1 ? "Bulb" : "Bulb0" + std::to_string(i), 32, 32);
  add("Platform01", 32, 32);
  add("Shadow", 32, 32);
  for (const char* side : {"D", "L", "U", "R"})
    for (int i = 1; i <= 4; ++i) add(std::string("Wall ") + side + "0" + std::to_string(i), 4, 4);
  add("Font", 128, 256);
  add("Face", 64, 64);
  // Large enough for the font's 128 x 256 glyph grid: rectangles outside the texture are not drawn.
  return {{"MegaTex.png", testing_support::EncodeRgbaPng(128, 256, std::vector<uint8_t>(128 * 256 * 4, 255))},
          {"MegaTex.atl", testing_support::AtlasIndexBytes(rects)}};
}

class DrawingLevel : public testing_support::DrawingFixture {
 protected:
  // The game's renderer on the hidden window, with the white atlas and Extra in the pack.
  void StartRenderer(const std::vector<TPackEntry>& Extra) {
    std::vector<TPackEntry> pack = WhiteAtlasPack();
    pack.insert(pack.end(), Extra.begin(), Extra.end());
    testing_support::StartServices(pack);
    AttachRenderer();
    OGL->Clear();
    OGL->Blend(blSub);
  }

  // Loads Rows as level 1 (blue back wall, red rock), clears the screen and draws one frame.
  void Draw(const std::vector<std::string>& Rows, TLevelState State = lsPlay) {
    StartRenderer({LevelEntry(1, Rows, {"BackWallColor=(0,0,255)", "SideWallColor=(255,0,0)"}),
                   Lines("ExitTimer.seq", {"Count=4"})});
    TheGame = TGame{};
    Level = TLevel{};
    Level.Create();
    Player = TPlayer{};
    Player.Create();
    ASSERT_TRUE(Level.Load(1));
    Level.State = State;
    Level.seqExitTimer.Reset(2);
    Level.Render();
    Pixels = Window.ReadPixels();
  }

  // The pixel in the middle of cell (cx, cy), through the camera.
  Rgb CellMiddle(int cx, int cy) const {
    return Screen(32 * cx + 16 - Camera.UpperLeft().X, 32 * cy + 16 - Camera.UpperLeft().Y);
  }

  Rgb Screen(int x, int y) const { return At(x, y); }

  bool Lit(int x, int y) const { return Screen(x, y).R > 0; }

  static void ExpectNear(const char* What, Rgb Seen, Rgb Expected) {
    EXPECT_TRUE(std::abs(Seen.R - Expected.R) <= 3 && std::abs(Seen.G - Expected.G) <= 3 &&
                std::abs(Seen.B - Expected.B) <= 3)
        << What << ": seen " << Seen << ", expected about " << Expected;
  }
};

}  // namespace

TEST_F(DrawingLevel, RockTakesTheColourLeftByThePreviousCell) {
  Draw({"#.#"});
  // Open space shows the back-wall colour.
  ExpectNear("open cell", CellMiddle(1, 0), {0, 0, 255});
  // The first rock of the grid is drawn again in the shadow colour (and has a shadow, its
  // right side being open): blue, then twice 70 % of dark grey.
  ExpectNear("first rock", CellMiddle(0, 0), {23, 23, 46});
  // Rock after an ordinary cell takes the side-wall colour that cell set.
  ExpectNear("rock after open space", CellMiddle(2, 0), {255, 0, 0});
}

TEST_F(DrawingLevel, LavaGlowsAndTintsTheRockAfterIt) {
  Draw({"#~#"});
  // The glow adds 20 % of (0.9, 0.1, 0.1) to the back wall.
  ExpectNear("lava", CellMiddle(1, 0), {46, 5, 255});
  // The rock after it is drawn in that tint over the back wall.
  ExpectNear("rock after lava", CellMiddle(2, 0), {46, 5, 209});
}

TEST_F(DrawingLevel, OverlaysCoverTheScreen) {
  Draw({"#.#"}, lsFadeOut);
  ExpectNear("fade-out at frame 2 of 4", Screen(10, 10), {128, 128, 128});
  Draw({"#.#"}, lsPause);
  ExpectNear("pause", Screen(10, 10), {204, 204, 204});
}

TEST_F(DrawingLevel, IntroRadioLineAndAboutText) {
  StartRenderer({});
  Intro = TIntro{};
  Intro.Create();
  Intro.Init();
  Intro.State = insDialog;
  Intro.FadeInOut = 1;
  Intro.Ticks = 100;
  Intro.Radio_FaceId = OGL->Sprites().GetIdByName("Face");
  Intro.Radio_Text = "ab|cde";
  Intro.Render();
  Pixels = Window.ReadPixels();
  EXPECT_TRUE(Lit(33, 381) && Lit(95, 443)) << "the face at (32, 380)";
  EXPECT_FALSE(Lit(96, 381));
  // "|" breaks the line: "ab" at (104, 380), "cde" 16 pixels lower, no glyph for the bar.
  EXPECT_TRUE(Lit(104, 380) && Lit(119, 395));
  EXPECT_FALSE(Lit(120, 385));
  EXPECT_TRUE(Lit(104, 396) && Lit(127, 411));
  EXPECT_FALSE(Lit(128, 400));

  // The face and the text go together 30 ticks before the next line.
  OGL->Clear();
  Intro.Radio_FaceId = -1;
  Intro.Render();
  Pixels = Window.ReadPixels();
  EXPECT_FALSE(Lit(104, 380));

  OGL->Clear();
  Intro.State = insAbout;
  Intro.About_Ticks = 100;
  Intro.Title_Text = {"abcd", "ab"};
  Intro.Render();
  Pixels = Window.ReadPixels();
  // Centred lines 20 pixels apart, at 90 % strength.
  ExpectNear("about line 0", Screen(304, 141), {229, 229, 229});
  EXPECT_TRUE(Lit(335, 155));
  EXPECT_FALSE(Lit(303, 141));
  EXPECT_FALSE(Lit(336, 141));
  EXPECT_TRUE(Lit(312, 160) && Lit(327, 175));
  EXPECT_FALSE(Lit(311, 165));
  EXPECT_FALSE(Lit(328, 165));
}

// A level larger than the screen: only the cells in view are visited, and the picture is the
// one every cell would give.
class DrawingLevelView : public DrawingLevel {
 protected:
  static std::vector<std::string> Rows() {
    const std::string open = "#" + std::string(29, '.');
    std::vector<std::string> rows(20, open);
    rows[0] = "#" + std::string(28, '.') + "~";  // lava at the far end of the first row
    rows[2] = rows[19] = std::string(30, '#');
    rows[4] = rows[6] = "#...#" + std::string(25, '.');
    rows[5] = "#..~#" + std::string(25, '.');
    return rows;
  }
};

TEST_F(DrawingLevelView, RockAtTheStartOfARowTakesTheColourLeftAtTheEndOfTheRowAbove) {
  Draw(Rows());
  ASSERT_EQ(Camera.UpperLeft(), (TPoint{0, 0}));
  // (29, 0) is far out of view, yet the rock at (0, 1) follows it in the grid's order and is
  // drawn in its lava tint, as the rock at (4, 5) after the lava at (3, 5) is.
  EXPECT_EQ(CellMiddle(0, 1), CellMiddle(4, 5));
  // After ordinary rock at (29, 2) the side-wall colour is in force instead.
  EXPECT_NE(CellMiddle(0, 3), CellMiddle(0, 1));
  ExpectNear("rock after rock", CellMiddle(0, 3), {255, 0, 0});
}

TEST_F(DrawingLevelView, CellsCutByTheScreenEdgesAreDrawn) {
  Draw(Rows());
  Camera.Init(30 * 32, 20 * 32, TPoint{420, 290});
  ASSERT_EQ(Camera.UpperLeft(), (TPoint{100, 50}));
  OGL->Clear();
  Level.Render();
  Pixels = Window.ReadPixels();
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{639, 0}, std::pair{0, 479}, std::pair{639, 479}})
    ExpectNear("open cell at a corner of the screen", Screen(x, y), {0, 0, 255});
}
