#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/Input.h"
#include "engine/Settings.h"
#include "platform/Clock.h"
#include "render/OGL.h"
#include "render/uOGL.h"
#include "support/DrawingFixture.h"
#include "support/TestPng.h"
#include "support/TestSupport.h"

namespace {

struct ResizeCase {
  uint32_t Width, Height;
  int32_t X, Y, W, H;
};

TEST(OGLResize, DrawnAreaIsTheLargestWhole4By3Area) {
  const ResizeCase cases[] = {
      {1280, 960, 0, 0, 1280, 960},
      {1920, 1080, 240, 0, 1440, 1080},
      {1280, 1024, 0, 32, 1280, 960},
      {640, 480, 0, 0, 640, 480},
      // Taller than 4:3 with a width that is no multiple of 8: anchored left, not centred.
      {645, 900, 0, 210, 640, 480},
      {1287, 1200, 0, 120, 1280, 960},
      // Wider than 4:3 with odd sizes: bars left and right.
      {1000, 601, 100, 0, 800, 600},
      // Empty or tiny client areas leave an empty drawn area.
      {0, 0, 0, 0, 0, 0},
      {0, 500, 0, 250, 0, 0},
      {500, 0, 250, 0, 0, 0},
      {7, 5, 0, 2, 0, 0},
  };
  for (const ResizeCase& c : cases) {
    TOGL ogl(0);
    ogl.Resize(c.Width, c.Height);
    SCOPED_TRACE(std::to_string(c.Width) + "x" + std::to_string(c.Height));
    EXPECT_EQ(std::make_tuple(ogl.RenderX, ogl.RenderY, ogl.RenderW, ogl.RenderH),
              std::make_tuple(c.X, c.Y, c.W, c.H));
    EXPECT_EQ(ogl.propW, ogl.RenderW);
    EXPECT_EQ(ogl.propH, ogl.RenderH);
  }
}

struct MouseCase {
  uint32_t Width, Height;
  int32_t MouseX, MouseY;
  int32_t X, Y;
};

TEST(OGLMouse, ClientPixelsMapToTheLogicalScreen) {
  const MouseCase cases[] = {
      {1280, 960, 640, 480, 320, 240},
      {1280, 960, 0, 0, 0, 0},
      {1280, 960, 1280, 960, 640, 480},
      {1280, 960, 3, 5, 1, 2},  // truncated, not rounded
      {1280, 960, 2000, -5, 640, 0},
      {1920, 1080, 240, 540, 0, 240},
      {1920, 1080, 1680, 540, 640, 240},
      {1920, 1080, 100, 540, 0, 240},
      {1920, 1080, 960, 0, 320, 0},
      {1280, 1024, 640, 32, 320, 0},
      {1280, 1024, 640, 992, 320, 480},
      {1280, 1024, 640, 512, 320, 240},
      {1280, 1024, 640, 1010, 320, 480},
      {645, 900, 320, 450, 320, 240},
  };
  for (const MouseCase& c : cases) {
    TOGL ogl(0);
    ogl.Resize(c.Width, c.Height);
    const TPoint p = ogl.CalcMouseCoords(TPoint{c.MouseX, c.MouseY});
    SCOPED_TRACE(std::to_string(c.Width) + "x" + std::to_string(c.Height) + " at " + std::to_string(c.MouseX) + "," +
                 std::to_string(c.MouseY));
    EXPECT_EQ(p, (TPoint{c.X, c.Y}));
  }
}

TEST(OGLMouse, EmptyDrawnAreaStillAnswersInsideTheScreen) {
  const std::tuple<uint32_t, uint32_t> sizes[] = {{0, 0}, {0, 500}, {500, 0}, {7, 5}};
  const TPoint mice[] = {{0, 0}, {100, 100}, {-50, 9999}, {INT32_MAX, INT32_MIN}};
  for (const auto& [w, h] : sizes) {
    TOGL ogl(0);
    ogl.Resize(w, h);
    for (const TPoint m : mice) {
      const TPoint p = ogl.CalcMouseCoords(m);
      EXPECT_GE(p.X, 0);
      EXPECT_LE(p.X, 640);
      EXPECT_GE(p.Y, 0);
      EXPECT_LE(p.Y, 480);
    }
  }
}

uint32_t Le32(const std::vector<uint8_t>& B, size_t At) {
  return B[At] | (B[At + 1] << 8) | (B[At + 2] << 16) | (static_cast<uint32_t>(B[At + 3]) << 24);
}

TEST(OGLScreenShot, BmpHeaderIsTheStandard54Bytes) {
  const std::vector<uint8_t> h = BmpHeader(640, 480);
  const std::vector<uint8_t> expected = {
      'B', 'M', 0x36, 0x10, 0x0E, 0x00, 0, 0, 0, 0, 54, 0, 0, 0,        // file header
      40, 0, 0, 0, 0x80, 0x02, 0, 0, 0xE0, 0x01, 0, 0, 1, 0, 24, 0,      // size, width, height, planes, bits
      0, 0, 0, 0, 0x00, 0x10, 0x0E, 0x00, 0, 0, 0, 0, 0, 0, 0, 0,        // compression, image size, ppm
      0, 0, 0, 0, 0, 0, 0, 0};                                           // colours used, important
  EXPECT_EQ(h, expected);

  const std::vector<uint8_t> big = BmpHeader(1440, 1080);
  EXPECT_EQ(Le32(big, 2), 1440u * 1080u * 3u + 54u);
  EXPECT_EQ(Le32(big, 18), 1440u);
  EXPECT_EQ(Le32(big, 22), 1080u);
  EXPECT_EQ(Le32(big, 34), 1440u * 1080u * 3u);
}

// A renderer without a window: Init finds no context, so only the procedures run.
class OGLSteps : public ::testing::Test {
 protected:
  void SetUp() override {
    Input = TInput{};
    Ogl.Init([this] { ++Renders; }, [this] { ++Updates; });
  }
  void TearDown() override { Input = TInput{}; }

  // One update tick with Print Screen down or up, the way the frame driver feeds Input.
  void Tick(bool PrintScreenDown) {
    Input.PrintScreen.UpdateState(PrintScreenDown);
    Input.PrintScreen.CoolDown();
    Ogl.FUpdate();
    Ogl.FRender();
  }

  TOGL Ogl{0};
  int Updates = 0;
  int Renders = 0;
};

TEST_F(OGLSteps, StepsRunOnlyWhileActive) {
  ASSERT_FALSE(Ogl.HasContext());
  Ogl.FUpdate();
  Ogl.FRender();
  EXPECT_EQ(Updates + Renders, 0);
  Ogl.Active = true;
  Ogl.FUpdate();
  Ogl.FRender();
  Ogl.FRender();
  EXPECT_EQ(Updates, 1);
  EXPECT_EQ(Renders, 2);
  // The first second of frames is still being counted.
  EXPECT_EQ(Ogl.FPS(), 0);
}

TEST_F(OGLSteps, PrintScreenReleasesWithin120UpdatesMakeOneShot) {
  Ogl.Active = true;
  auto shotsDuring = [this](auto Ticks) {
    testing::internal::CaptureStderr();
    Ticks();
    const std::string err = testing::internal::GetCapturedStderr();
    int count = 0;
    for (size_t at = err.find("Screenshot"); at != std::string::npos; at = err.find("Screenshot", at + 1)) ++count;
    return count;
  };
  EXPECT_EQ(shotsDuring([this] {
              Tick(true);
              Tick(false);  // released: the render of this tick takes the shot
              for (int i = 0; i < 50; ++i) Tick(false);
              Tick(true);
              Tick(false);  // 52 updates later: lost
            }),
            1);
  EXPECT_EQ(shotsDuring([this] {
              for (int i = 0; i < 120; ++i) Tick(false);
              Tick(true);
              Tick(false);
            }),
            1);
}

// The loop on a clock of the test's own, in microseconds: time moves only when the loop
// sleeps or when a procedure stalls it, so every pass is known in advance.
class OGLLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetClockSource({[this] { return Now; }, [] { return int64_t{1000000}; }, [this](uint32_t Ms) {
                                Sleeps.push_back(Ms);
                                Now += int64_t{Ms} * 1000;
                              }});
  }
  void TearDown() override { platform::SetClockSource({}); }

  // Runs the loop until Frames frames are drawn; Swap moves the clock for each of them.
  void Run(int Frames, const std::function<void(int Frame)>& Swap) {
    TOGL ogl(0);
    ogl.Init(
        [&] {
          UpdatesAtRender.push_back(Updates);
          FpsAtRender.push_back(ogl.FPS());
          Swap(static_cast<int>(UpdatesAtRender.size()));
          if (static_cast<int>(UpdatesAtRender.size()) == Frames) ogl.Active = false;
        },
        [&] { ++Updates; });
    ogl.Loop(60);
  }

  // Frames that showed no update the frame before them had not already shown.
  int UnchangedFrames() const {
    int unchanged = 0;
    for (size_t i = 1; i < UpdatesAtRender.size(); ++i) unchanged += UpdatesAtRender[i] == UpdatesAtRender[i - 1];
    return unchanged;
  }

  int64_t Now = 0;
  std::vector<uint32_t> Sleeps;
  int Updates = 0;
  std::vector<int> UpdatesAtRender, FpsAtRender;
};

TEST_F(OGLLoop, FixedUpdatesCatchUpAfterAStall) {
  Run(30, [this](int Frame) {
    if (Frame == 20) Now += 2000000;  // a two-second stall
  });
  // The first pass runs exactly one update; the stall is made up by 2000 / 16 = 125 updates
  // in a row before the next frame.
  EXPECT_EQ(UpdatesAtRender.front(), 1);
  EXPECT_EQ(UpdatesAtRender[20] - UpdatesAtRender[19], 125);
  EXPECT_EQ(Sleeps.front(), 1000u);
  // Frames of the first counting window show as 0; the stall closes it.
  EXPECT_EQ(FpsAtRender[19], 0);
  EXPECT_GT(FpsAtRender[20], 0);
}

// Three seconds of frames with a swap of each kind: only a swap that waits for the display
// (the next 60 Hz refresh) may present frames that no update changed.
TEST_F(OGLLoop, FramesNoUpdateChangedAreDrawnOnlyWhenTheDisplayPacesTheSwap) {
  struct SwapCase {
    const char* Name;
    std::function<int64_t(int64_t Now)> SwapReturns;
    bool Paced;
  };
  const SwapCase cases[] = {
      // Slow but not waiting: 6 ms inside the swap, far from the 16.7 ms of a refresh.
      {"slow non-waiting swap", [](int64_t T) { return T + 6000; }, false},
      {"fast non-waiting swap", [](int64_t T) { return T + 300; }, false},
      // Frames that take most of a refresh period, without waiting for it.
      {"14 ms frames, not waiting", [](int64_t T) { return T + 14000; }, false},
      {"swap waiting for a 60 Hz display", [](int64_t T) { return (T / 16667 + 1) * 16667; }, true},
  };
  for (const SwapCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Now = 0;
    Sleeps.clear();
    Updates = 0;
    UpdatesAtRender.clear();
    FpsAtRender.clear();
    Run(190, [&](int) { Now = c.SwapReturns(Now); });
    if (c.Paced) {
      // Each pass draws and the display sets the rate; nothing but the first second sleeps.
      EXPECT_EQ(Sleeps, std::vector<uint32_t>{1000});
      EXPECT_EQ(FpsAtRender.back(), 60);
    } else {
      // After the first few frames that measure the swap, one frame per update: 62.5 a second.
      EXPECT_LE(UnchangedFrames(), TSwapPacing::csSamples);
      EXPECT_GE(FpsAtRender.back(), 62);
      EXPECT_LE(FpsAtRender.back(), 63);
      EXPECT_GT(Sleeps.size(), 100u);
    }
  }
}

// Drawing on a real GL context: a hidden 640 x 480 window under Xvfb, with a one-pixel atlas.
class DrawingOGL : public testing_support::DrawingFixture {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(DrawingFixture::SetUp());
    ASSERT_NO_FATAL_FAILURE(StartRenderer({{"MegaTex.png", testing_support::EncodeRgbaPng(1, 1, {0, 0, 0, 0})},
                                           {"MegaTex.atl", testing_support::AtlasIndexBytes({})}}));
  }

  // The pixel (x, y) of the back buffer, y from the top, as R, G, B.
  std::tuple<int, int, int> PixelAt(int X, int Y) {
    Grab();
    const testing_support::Rgb c = At(X, Y);
    return {c.R, c.G, c.B};
  }

  std::vector<std::filesystem::path> Shots() {
    std::vector<std::filesystem::path> out;
    for (const auto& e : std::filesystem::directory_iterator(Settings->AppPath()))
      if (e.path().extension() == ".bmp") out.push_back(e.path());
    return out;
  }
};

TEST_F(DrawingOGL, LinesLandWhereTheLogicalScreenSays) {
  OGL->Clear();
  OGL->Blend(blNone);
  OGL->Color(TRGB{255, 0, 0});
  OGL->DrawLine(TPoint{100, 50}, TPoint{500, 50});
  OGL->Color(0.0f, 1.0f, 0.0f, 1.0f);
  OGL->DrawPoints({TPoint{20, 400}});
  EXPECT_EQ(PixelAt(300, 50), std::make_tuple(255, 0, 0));
  EXPECT_EQ(PixelAt(300, 60), std::make_tuple(0, 0, 0));
  // A point on a pixel corner may light any of the four pixels around it.
  bool pointSeen = false;
  for (int y = 399; y <= 400; ++y)
    for (int x = 19; x <= 20; ++x) pointSeen = pointSeen || PixelAt(x, y) == std::make_tuple(0, 255, 0);
  EXPECT_TRUE(pointSeen);
  EXPECT_EQ(PixelAt(40, 400), std::make_tuple(0, 0, 0));
}

TEST_F(DrawingOGL, BlendModesCombineAsTheirTableSays) {
  OGL->Clear();
  OGL->Blend(blNone);
  OGL->Color(static_cast<uint8_t>(100), static_cast<uint8_t>(100), static_cast<uint8_t>(100), static_cast<uint8_t>(255));
  OGL->DrawLine(TPoint{0, 10}, TPoint{640, 10});
  OGL->DrawLine(TPoint{0, 20}, TPoint{640, 20});
  OGL->DrawLine(TPoint{0, 30}, TPoint{640, 30});
  OGL->Blend(blSub);
  OGL->Color(TRGBA{200, 0, 0, 128});
  OGL->DrawLine(TPoint{0, 10}, TPoint{640, 10});
  OGL->Blend(blAdd);
  OGL->DrawLine(TPoint{0, 20}, TPoint{640, 20});
  OGL->Blend(blMult);
  OGL->Color(TRGBA{128, 255, 0, 255});
  OGL->DrawLine(TPoint{0, 30}, TPoint{640, 30});
  const auto [r1, g1, b1] = PixelAt(320, 10);
  EXPECT_NEAR(r1, 150, 2);
  EXPECT_NEAR(g1, 50, 2);
  const auto [r2, g2, b2] = PixelAt(320, 20);
  EXPECT_NEAR(r2, 200, 2);
  EXPECT_NEAR(g2, 100, 2);
  const auto [r3, g3, b3] = PixelAt(320, 30);
  EXPECT_NEAR(r3, 50, 2);
  EXPECT_NEAR(g3, 100, 2);
  EXPECT_NEAR(b3, 0, 2);
}

TEST_F(DrawingOGL, ScreenShotWritesTheDrawnAreaAsBottomUpBgr) {
  OGL->Clear();
  OGL->Blend(blNone);
  OGL->Color(TRGB{10, 20, 250});
  OGL->DrawLine(TPoint{0, 1}, TPoint{640, 1});
  std::vector<std::string> reported;
  OGL->OnScreenShot = [&reported](const std::string& AFile) { reported.push_back(AFile); };
  ASSERT_TRUE(OGL->ScreenShot());
  const auto shots = Shots();
  ASSERT_EQ(shots.size(), 1u);
  // The renderer reports the file; what the player is told is the caller's.
  EXPECT_EQ(reported, std::vector<std::string>{shots[0].string()});
  const std::string name = shots[0].filename().string();
  // "Grimhollow YYYY-MM-DD HH_MM_SS.bmp"
  ASSERT_EQ(name.size(), std::string("Grimhollow 2026-01-01 00_00_00.bmp").size()) << name;
  EXPECT_EQ(name.substr(0, 11), "Grimhollow ");
  EXPECT_EQ(name[15], '-');
  EXPECT_EQ(name[21], ' ');
  EXPECT_EQ(name[24], '_');

  const std::string bytes = testing_support::ReadTextFile(shots[0].string());
  ASSERT_EQ(bytes.size(), 54u + 640u * 480u * 3u);
  const std::vector<uint8_t> data(bytes.begin(), bytes.end());
  EXPECT_EQ(std::vector<uint8_t>(data.begin(), data.begin() + 54), BmpHeader(640, 480));
  // The line at the top (logical y 1) is in the last rows of a bottom-up image.
  const size_t topRow = 54 + static_cast<size_t>(480 - 2) * 640 * 3;
  EXPECT_EQ(std::make_tuple(int(data[topRow + 300 * 3]), int(data[topRow + 300 * 3 + 1]), int(data[topRow + 300 * 3 + 2])),
            std::make_tuple(250, 20, 10));
  const size_t bottomRow = 54;
  EXPECT_EQ(int(data[bottomRow + 300 * 3 + 2]), 0);
}

TEST_F(DrawingOGL, ScreenShotIntoAMissingFolderFailsAndSaysSo) {
  std::filesystem::remove_all(Settings->AppPath());
  testing::internal::CaptureStderr();
  EXPECT_FALSE(OGL->ScreenShot());
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Cannot write the screenshot"), std::string::npos) << err;
}

}  // namespace
