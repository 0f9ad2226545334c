#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "LevelWorld.h"
#include "engine/Utils.h"
#include "game/UMain.h"
#include "platform/Audio.h"
#include "platform/GLContext.h"
#include "platform/OffscreenGL.h"
#include "render/uOGL.h"
#include "support/TestPng.h"
#include "support/TestSupport.h"

using namespace level_world;

namespace {

struct Rgb {
  int R, G, B;
};

std::ostream& operator<<(std::ostream& Out, const Rgb& C) {
  return Out << "(" << C.R << ", " << C.G << ", " << C.B << ")";
}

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
  return {{"MegaTex.png", testing_support::EncodeRgbaPng(64, 64, std::vector<uint8_t>(64 * 64 * 4, 255))},
          {"MegaTex.atl", testing_support::AtlasIndexBytes(rects)}};
}

class DrawingLevel : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("GRIMHOLLOW_NO_MESSAGE_BOX", "1", 1);
    platform::audio::UseNoDevice(true);
    ASSERT_TRUE(Window.Open(640, 480, false)) << "drawing tests need a display (run under xvfb-run): "
                                              << Window.Error();
  }

  // Loads Rows as level 1 (blue back wall, red rock), clears the screen and draws one frame.
  void Draw(const std::vector<std::string>& Rows, TLevelState State = lsPlay) {
    std::vector<TPackEntry> pack = WhiteAtlasPack();
    pack.push_back(LevelEntry(1, Rows, {"BackWallColor=(0,0,255)", "SideWallColor=(255,0,0)"}));
    pack.push_back(Lines("ExitTimer.seq", {"Count=4"}));
    testing_support::StartServices(pack);
    delete OGL;
    OGL = new TOGL(Window.WindowHandle());
    OGL->Init(nullptr, nullptr);
    ASSERT_TRUE(OGL->HasContext());
    OGL->Resize(640, 480);
    TheGame = TGame{};
    Level = TLevel{};
    Level.Create();
    Player = TPlayer{};
    Player.Create();
    ASSERT_TRUE(Level.Load(1));
    Level.State = State;
    Level.seqExitTimer.Reset(2);
    OGL->Clear();
    OGL->Blend(blSub);
    Level.Render();
    Pixels = Window.ReadPixels();
  }

  void TearDown() override {
    platform::DestroyGLContext();
    testing_support::StopServices();
    Window.Close();
  }

  // The pixel in the middle of cell (cx, cy), through the camera.
  Rgb CellMiddle(int cx, int cy) const {
    return Screen(32 * cx + 16 - Camera.UpperLeft().X, 32 * cy + 16 - Camera.UpperLeft().Y);
  }

  Rgb Screen(int x, int y) const {
    const uint8_t* p = &Pixels[(static_cast<size_t>(y) * 640 + x) * 4];
    return Rgb{p[0], p[1], p[2]};
  }

  static void ExpectNear(const char* What, Rgb Seen, Rgb Expected) {
    EXPECT_TRUE(std::abs(Seen.R - Expected.R) <= 3 && std::abs(Seen.G - Expected.G) <= 3 &&
                std::abs(Seen.B - Expected.B) <= 3)
        << What << ": seen " << Seen << ", expected about " << Expected;
  }

  platform::OffscreenGL Window;
  std::vector<uint8_t> Pixels;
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
