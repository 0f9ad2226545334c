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

// The names of the sprites a level draws, with the font last.
std::vector<std::string> LevelSpriteNames() {
  std::vector<std::string> names;
  for (int i = 1; i <= 6; ++i) names.push_back("Back0" + std::to_string(i));
  names.insert(names.end(), {"Solid", "SolidWhite"});
  for (int i = 1; i <= 8; ++i) names.push_back(i == 1 ? "Bulb" : "Bulb0" + std::to_string(i));
  names.insert(names.end(), {"Platform01", "Shadow"});
  for (const char* side : {"D", "L", "U", "R"})
    for (int i = 1; i <= 4; ++i) names.push_back(std::string("Wall ") + side + "0" + std::to_string(i));
  names.push_back("Font");
  return names;
}

bool IsWall(const std::string& Name) { return Name.rfind("Wall ", 0) == 0; }

// Every sprite is a rectangle of the same white square; wall edges are 4 x 4 pixels at the
// cell's corner so that the middle of a cell shows the tile under them.
std::vector<TPackEntry> WhiteAtlasPack() {
  std::vector<testing_support::AtlasRect> rects = {{"Unused", 32, 32, 0, 0}};
  for (const std::string& name : LevelSpriteNames()) {
    const int w = name == "Font" ? 128 : IsWall(name) ? 4 : 32;
    rects.emplace_back(name, w, name == "Font" ? 256 : w, 0, 0);
  }
  rects.emplace_back("Face", 64, 64, 0, 0);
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

  // The game, the level and the hero made afresh, then level 1 of the pack loaded.
  static bool LoadFirstLevel() {
    TheGame = TGame{};
    Level = TLevel{};
    Level.Create();
    Player = TPlayer{};
    Player.Create();
    return Level.Load(1);
  }

  // Loads Rows as level 1 (blue back wall, red rock), clears the screen and draws one frame.
  void Draw(const std::vector<std::string>& Rows, TLevelState State = lsPlay) {
    StartRenderer({LevelEntry(1, Rows, {"BackWallColor=(0,0,255)", "SideWallColor=(255,0,0)"}),
                   Lines("ExitTimer.seq", {"Count=4"})});
    ASSERT_TRUE(LoadFirstLevel());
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

TEST_F(DrawingLevel, EveryRockIsDrawnInTheSideWallColourWhateverCameBeforeIt) {
  Draw({"#.#"});
  // Open space shows the back-wall colour.
  ExpectNear("open cell", CellMiddle(1, 0), {0, 0, 255});
  // The first rock of the grid comes right after the shadow pass, and has a shadow itself.
  ExpectNear("first rock", CellMiddle(0, 0), {255, 0, 0});
  ExpectNear("rock after open space", CellMiddle(2, 0), {255, 0, 0});
}

TEST_F(DrawingLevel, LavaGlowsWithoutTintingTheRockAfterIt) {
  Draw({"#~#"});
  // The glow adds 20 % of (0.9, 0.1, 0.1) to the back wall.
  ExpectNear("lava", CellMiddle(1, 0), {46, 5, 255});
  ExpectNear("rock after lava", CellMiddle(2, 0), {255, 0, 0});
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

TEST_F(DrawingLevelView, RockInViewIsDrawnInTheSideWallColourWhateverTheGridHoldsBeforeIt) {
  Draw(Rows());
  ASSERT_EQ(Camera.UpperLeft(), (TPoint{0, 0}));
  // (0, 1) follows the lava at (29, 0), far out of view, in the grid's order; (4, 5) follows
  // the lava at (3, 5); (0, 3) follows rock.
  for (const auto& [x, y] : {std::pair{0, 1}, std::pair{4, 5}, std::pair{0, 3}})
    ExpectNear("rock", CellMiddle(x, y), {255, 0, 0});
}

// A context made anew has no cache texture and no atlas: once the renderer has made them
// again, the cache is drawn whole and the level looks as it did.
TEST_F(DrawingLevelView, CachedTilesComeBackOnANewContext) {
  Draw(Rows());
  Camera.Init(30 * 32, 20 * 32, TPoint{420, 290});
  const auto frame = [this] {
    OGL->Clear();
    OGL->Blend(blSub);
    Level.Render();
    return Window.ReadPixels();
  };
  const std::vector<uint8_t> before = frame();
  ASSERT_TRUE(OGL->FixedLayers().Show(Level.Layout, Camera.GetUpperLeft(), 1, [](const TWorldRect&) {}))
      << "the cache serves on this context";

  platform::DestroyGLContext();
  ASSERT_TRUE(platform::CreateGLContext(Window.WindowHandle()));
  OGL->ContextRestored();
  const std::vector<uint8_t> after = frame();
  EXPECT_TRUE(after == before) << "the level on the new context differs from the one before";
  ASSERT_TRUE(OGL->FixedLayers().Show(Level.Layout, Camera.GetUpperLeft(), 1, [](const TWorldRect&) {}));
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

// Tiles from a cache that the camera's moves fill strip by strip give the very pixels that
// drawing every tile each frame gives: on a large level of every kind of cell, with an atlas
// whose texels all differ, along a path of small steps, turns, wraps of the cache and jumps.
TEST_F(DrawingLevel, CachedTilesMatchTilesDrawnEveryFrame) {
  // Every sprite samples its own part of a noisy texture, some of it translucent.
  std::vector<uint8_t> texels(256 * 256 * 4);
  uint32_t seed = 12345;
  for (size_t i = 0; i < texels.size(); ++i) {
    seed = seed * 1664525u + 1013904223u;
    texels[i] = static_cast<uint8_t>(seed >> 24);
    if (i % 4 == 3 && (i / 4) % 3 != 0) texels[i] = 255;
  }
  // Bulbs, shadows and walls reach beyond their cell.
  std::vector<testing_support::AtlasRect> rects = {{"Unused", 32, 32, 0, 0}};
  int at = 0;
  for (const std::string& name : LevelSpriteNames()) {
    if (name == "Font") {
      rects.emplace_back(name, 128, 256, 0, 0);
      continue;
    }
    const bool wide = name.rfind("Bulb", 0) == 0 || name == "Shadow";
    rects.emplace_back(name, IsWall(name) ? 36 : wide ? 44 : 32, IsWall(name) ? 12 : wide ? 40 : 32, (at * 37) % 160,
                       (at * 23) % 160);
    ++at;
  }

  std::vector<std::string> rows(45, std::string(70, '.'));
  const std::string kinds = "#######....-~=|";
  for (size_t y = 0; y < rows.size(); ++y)
    for (size_t x = 0; x < rows[y].size(); ++x) {
      seed = seed * 1664525u + 1013904223u;
      rows[y][x] = kinds[(seed >> 16) % kinds.size()];
    }
  testing_support::StartServices({{"MegaTex.png", testing_support::EncodeRgbaPng(256, 256, texels)},
                                  {"MegaTex.atl", testing_support::AtlasIndexBytes(rects)},
                                  LevelEntry(1, rows, {"BackWallColor=(90,140,255)", "SideWallColor=(255,200,120)"})});
  AttachRenderer();
  ASSERT_TRUE(LoadFirstLevel());
  ASSERT_EQ(OGL->PixelScale(), 1);
  TLayerCache& cache = OGL->FixedLayers();

  // Drawn every frame, the tiles sample the atlas one texel to a pixel, as the cache does.
  const auto frame = [this](bool Cached) {
    OGL->FixedLayers().SetEnabled(Cached);
    OGL->Sprites().SampleNearest(!Cached);
    OGL->Clear();
    OGL->Blend(blSub);
    Level.Render();
    OGL->Sprites().SampleNearest(false);
    return Window.ReadPixels();
  };
  std::vector<TPoint> path;
  TPoint p{330, 250};
  for (int i = 0; i < 40; ++i) path.push_back(p = TPoint{p.X + 5, p.Y});       // right, past the margin
  for (int i = 0; i < 30; ++i) path.push_back(p = TPoint{p.X + 3, p.Y + 9});   // down and right
  for (int i = 0; i < 50; ++i) path.push_back(p = TPoint{p.X - 11, p.Y - 4});  // back up and left
  path.push_back(TPoint{2000, 1300});                                         // a jump: nothing kept
  path.push_back(TPoint{1980, 1270});
  path.push_back(TPoint{0, 0});                                               // a corner of the level
  path.push_back(TPoint{5000, 5000});                                         // the opposite corner
  for (int i = 0; i < 12; ++i) path.push_back(p = TPoint{1000 + 97 * i, 700 - 61 * i});  // long strides
  for (const TPoint& target : path) {
    Camera.Init(Level.Width * 32, Level.Height * 32, target);
    const std::vector<uint8_t> cached = frame(true);
    ASSERT_TRUE(cache.Show(Level.Layout, Camera.GetUpperLeft(), 1, [](const TWorldRect&) {}))
        << "the cache serves on this context";
    const std::vector<uint8_t> direct = frame(false);
    ASSERT_EQ(cached.size(), direct.size());
    size_t differing = 0;
    for (size_t i = 0; i < cached.size(); i += 4)
      differing += cached[i] != direct[i] || cached[i + 1] != direct[i + 1] || cached[i + 2] != direct[i + 2];
    ASSERT_EQ(differing, 0u) << "camera at " << Camera.GetUpperLeft().X << ", " << Camera.GetUpperLeft().Y;
  }
}
