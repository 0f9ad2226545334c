#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Settings.h"
#include "engine/Utils.h"
#include "platform/GLContext.h"
#include "render/uOGL.h"
#include "support/DrawingFixture.h"
#include "support/FrameScene.h"
#include "support/TestPng.h"
#include "support/TestSupport.h"

namespace {

// A 1280 x 960 window (a drawn area twice the logical screen) with the colourful atlas and
// scene.
class DrawingFrameTarget : public ::testing::Test {
 protected:
  static constexpr int Width = 1280, Height = 960;

  void SetUp() override {
    setenv("GRIMHOLLOW_NO_MESSAGE_BOX", "1", 1);
    platform::audio::UseNoDevice(true);
    testing_support::StartServices(testing_support::ColourfulAtlas());
  }

  void TearDown() override {
    CloseWindow();
    testing_support::StopServices();
  }

  // A hidden window of the given size with the game's renderer on it.
  void OpenWindow(int W, int H) {
    CloseWindow();
    ASSERT_TRUE(Window.Open(W, H, false)) << "drawing tests need a display: " << Window.Error();
    delete OGL;
    OGL = new TOGL(Window.WindowHandle());
    Settings->SetValue("Window", "Present", "gl");
    OGL->Init(nullptr, nullptr);
    ASSERT_TRUE(OGL->HasContext());
  }

  void CloseWindow() {
    platform::DestroyGLContext();
    Window.Close();
  }

  static void Scene() { testing_support::DrawColourfulScene(); }

  // The frame drawn through the frame target on a drawn area of the given client size, in a
  // window of the given size (by default the client's).
  std::vector<uint8_t> Frame(uint32_t ClientW, uint32_t ClientH, int32_t MaxScale, bool PreferCopy,
                             TFrameMethod& Method, int WindowW = 0, int WindowH = 0) {
    OpenWindow(WindowW > 0 ? WindowW : static_cast<int>(ClientW), WindowH > 0 ? WindowH : static_cast<int>(ClientH));
    if (!OGL || !OGL->HasContext()) return {};
    OGL->Resize(ClientW, ClientH);
    OGL->FrameTarget().Configure(MaxScale, PreferCopy);
    const TDrawnArea area{static_cast<int32_t>(ClientW), static_cast<int32_t>(ClientH), OGL->RenderX, OGL->RenderY,
                          OGL->RenderW, OGL->RenderH};
    Method = OGL->FrameTarget().Begin(area);
    Scene();
    OGL->FrameTarget().End(area);
    return Window.ReadPixels();
  }

  // The pixel (X, Y) of a read-back of a window W pixels wide, Y from the top, as 0xRRGGBB.
  static uint32_t Px(const std::vector<uint8_t>& P, int X, int Y, int W = Width) {
    const uint8_t* p = &P[(static_cast<size_t>(Y) * W + X) * 4];
    return static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
  }

  platform::OffscreenGL Window;
};

TEST_F(DrawingFrameTarget, TheStretchedFrameIsTheDirectPictureTwiceAsLarge) {
  // A 640 x 480 window is drawn straight, as it always was.
  TFrameMethod method;
  const std::vector<uint8_t> direct = Frame(640, 480, 1, false, method);
  ASSERT_EQ(method, fmDirect);
  ASSERT_EQ(direct.size(), 640u * 480u * 4u);
  int lit = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) lit += Px(direct, x, y, 640) != 0;
  ASSERT_GT(lit, 10000) << "the scene drew too little to compare";

  for (const bool copy : {false, true}) {
    SCOPED_TRACE(copy ? "copied from the back buffer" : "framebuffer object");
    const std::vector<uint8_t> stretched = Frame(Width, Height, 1, copy, method);
    EXPECT_EQ(method, copy ? fmCopy : fmFramebuffer);
    EXPECT_EQ(OGL->FrameTarget().Scale(), 1);
    int differing = 0;
    for (int y = 0; y < Height; ++y)
      for (int x = 0; x < Width; ++x) differing += Px(stretched, x, y) != Px(direct, x / 2, y / 2, 640);
    if (!copy) {
      EXPECT_EQ(differing, 0);
    } else {
      // Drawn into the corner of a larger back buffer, a quad cut by the picture's edge is
      // clipped by the renderer's guard band instead, which samples a turned sprite a shade
      // differently on a handful of pixels along the edge.
      EXPECT_LE(differing, 64);
    }
  }
}

TEST_F(DrawingFrameTarget, LetterboxBarsStayBlackAroundTheStretchedFrame) {
  // A client area wider than 4:3: the 1200 x 900 drawn area is centred with 40-pixel bars.
  TFrameMethod method;
  const std::vector<uint8_t> p = Frame(Width, 900, 1, true, method, Width, Height);
  ASSERT_EQ(method, fmCopy);
  ASSERT_EQ(OGL->RenderX, 40);
  // The copy path draws the small picture into the corner first: none of it may remain.
  for (int y = 60; y < Height; y += 7)
    for (int x : {0, 20, 39, 1240, 1279}) ASSERT_EQ(Px(p, x, y), 0u) << x << "," << y;
  // The picture's top-left sprite (at logical 10..82) lands at 40 + 10 * 1.875.
  EXPECT_NE(Px(p, 40 + 30, 60 + 30), 0u);
}

TEST_F(DrawingFrameTarget, ScaleSettingAndWindowSizeDecideTheMethod) {
  struct Case {
    uint32_t W, H;
    int32_t MaxScale;
    TFrameMethod Method;
    int32_t Scale;
  };
  const Case cases[] = {
      {1280, 960, 0, fmDirect, 0},       // 0: straight at the window's resolution
      {1280, 960, 2, fmDirect, 0},       // two times fits exactly: the same pixels, straight
      {1280, 960, 1, fmFramebuffer, 1},
      {1279, 959, 2, fmFramebuffer, 1},  // two times no longer fits
      {639, 479, 1, fmDirect, 0},        // smaller than the logical screen
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.W) + "x" + std::to_string(c.H) + " at most " + std::to_string(c.MaxScale));
    TFrameMethod method;
    Frame(c.W, c.H, c.MaxScale, false, method, Width, Height);
    EXPECT_EQ(method, c.Method);
    EXPECT_EQ(OGL->FrameTarget().Scale(), c.Scale);
  }
}

}  // namespace

namespace {

TEST_F(DrawingFrameTarget, ATextureTooLargeForTheContextFallsBackToDrawingStraightWithOneLine) {
  OpenWindow(640, 480);
  // A drawn area a little over k times the logical screen, k just enough for a texture wider
  // than the renderer gives.
  GLint maxSide = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
  const int32_t k = maxSide / 640 + 1;
  const uint32_t w = 640 * k + 8, h = 480 * k + 6;
  OGL->Resize(w, h);
  OGL->FrameTarget().Configure(k, false);
  const TDrawnArea area{static_cast<int32_t>(w), static_cast<int32_t>(h), OGL->RenderX, OGL->RenderY, OGL->RenderW,
                        OGL->RenderH};
  testing::internal::CaptureStderr();
  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_EQ(OGL->FrameTarget().Begin(area), fmDirect);
    OGL->FrameTarget().End(area);
  }
  const std::string err = testing::internal::GetCapturedStderr();
  const std::string size = std::to_string(640 * k) + " x " + std::to_string(480 * k);
  EXPECT_NE(err.find("cannot draw offscreen at " + size), std::string::npos) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

}  // namespace
