#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Settings.h"
#include "platform/Audio.h"
#include "platform/GLContext.h"
#include "platform/WindowSurface.h"
#include "render/GL.h"
#include "render/uOGL.h"
#include "support/DrawingFixture.h"
#include "support/FrameScene.h"
#include "support/TestSupport.h"

namespace {

// The renderer on a hidden window of a chosen size, drawing the colourful scene.
class DrawingPresent : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("GRIMHOLLOW_NO_MESSAGE_BOX", "1", 1);
    platform::audio::UseNoDevice(true);
    testing_support::StartServices(testing_support::ColourfulAtlas());
  }

  void TearDown() override {
    testing_support::StopServices();
    platform::DestroyGLContext();
    Window.Close();
    Extra.clear();
  }

  // The renderer as the game starts it, on a W x H window, with the given [Window] keys.
  void Start(int W, int H, const std::string& Present, const std::string& RenderScale) {
    // A test may call Start several times, so the context of the earlier window goes before the
    // window is opened again.
    platform::DestroyGLContext();
    ASSERT_TRUE(Window.Open(W, H, false)) << "drawing tests need a display: " << Window.Error();
    // An empty string writes nothing and leaves the setting as it stands. Both keys are in place
    // before Init runs.
    if (!Present.empty()) Settings->SetValue("Window", "Present", Present);
    if (!RenderScale.empty()) Settings->SetValue("Window", "RenderScale", RenderScale);
    delete OGL;
    OGL = new TOGL(Window.WindowHandle());
    OGL->Init(Scene, nullptr);
    ASSERT_TRUE(OGL->HasContext());
    OGL->Resize(static_cast<uint32_t>(W), static_cast<uint32_t>(H));
    // FRender runs the scene only while Active is set, and CpuFrame depends on that.
    OGL->Active = true;
  }

  static void Scene() {
    testing_support::DrawColourfulScene();
    if (!Extra.empty()) {
      OGL->Blend(blNone);
      OGL->Color(TRGB{0, 255, 255});
      OGL->DrawPoints(Extra);
    }
  }
  // Points of one logical pixel that Scene draws last, to change single rows.
  static inline std::vector<TPoint> Extra;

  // A frame on the GL path as the window would show it (read before the swap), 0xRRGGBB
  // per pixel, rows from the top.
  std::vector<uint32_t> GLFrame(TFrameMethod& Method) {
    const TDrawnArea area{Window.Width(), Window.Height(), OGL->RenderX, OGL->RenderY, OGL->RenderW, OGL->RenderH};
    Method = OGL->FrameTarget().Begin(area);
    Scene();
    OGL->FrameTarget().End(area);
    const std::vector<uint8_t> rgba = Window.ReadPixels();
    std::vector<uint32_t> out(rgba.size() / 4);
    for (size_t i = 0; i < out.size(); ++i)
      out[i] = static_cast<uint32_t>(rgba[4 * i]) << 16 | static_cast<uint32_t>(rgba[4 * i + 1]) << 8 | rgba[4 * i + 2];
    return out;
  }

  // A frame on the CPU path: what the window surface holds after it, 0xRRGGBB.
  std::vector<uint32_t> CpuFrame() {
    OGL->FRender();
    platform::SurfacePixels s;
    std::string why;
    if (!platform::WindowSurface(s, why)) {
      // The empty result then fails the caller's size check, so no pixel of it is indexed.
      ADD_FAILURE() << why;
      return {};
    }
    std::vector<uint32_t> out(static_cast<size_t>(s.Width) * s.Height);
    for (int y = 0; y < s.Height; ++y)
      for (int x = 0; x < s.Width; ++x) {
        // Stride counts pixels, not bytes, and may differ from the width. The mask drops the top
        // byte; on a surface that is not Bgra, red and blue change places, so 0x563412 becomes
        // 0x123456.
        const uint32_t p = s.Pixels[static_cast<size_t>(y) * s.Stride + x] & 0xFFFFFF;
        out[static_cast<size_t>(y) * s.Width + x] =
            s.Bgra ? p : (p & 0xFF) << 16 | (p & 0xFF00) | p >> 16;
      }
    return out;
  }

  std::vector<std::filesystem::path> Shots() const {
    std::vector<std::filesystem::path> out;
    for (const auto& e : std::filesystem::directory_iterator(Settings->AppPath()))
      if (e.path().extension() == ".bmp") out.push_back(e.path());
    return out;
  }

  platform::OffscreenGL Window;
};

// On the CPU path the window shows what the GL path's stretch shows, bars included, and
// Print Screen saves that picture; switching at run time goes both ways.
TEST_F(DrawingPresent, TheCpuPathShowsTheStretchedPicture) {
  struct Size {
    int W, H;
    int MaxDiffering;  // on a fractional scale GL's texture coordinates may round the other way
  };
  // 1280 x 960 is an exact doubling and allows no difference. 1920 x 1080 has a drawn area of 1440
  // x 1080, 2.25 times the logical screen, and allows one pixel in a hundred: 15552.
  for (const Size& size : {Size{1280, 960, 0}, Size{1920, 1080, 1440 * 1080 / 100}, Size{1000, 700, 1000 * 750 / 100}}) {
    SCOPED_TRACE(std::to_string(size.W) + " x " + std::to_string(size.H));
    Start(size.W, size.H, "gl", "");
    ASSERT_EQ(OGL->ActivePresent(), ppGL);
    EXPECT_TRUE(OGL->OffersPresent(ppCPU));
    TFrameMethod method;
    const std::vector<uint32_t> gl = GLFrame(method);
    ASSERT_EQ(method, fmFramebuffer);

    ASSERT_TRUE(OGL->ChoosePresent(pcCPU));
    ASSERT_EQ(OGL->ActivePresent(), ppCPU);
    const std::vector<uint32_t> cpu = CpuFrame();
    ASSERT_EQ(cpu.size(), gl.size());
    // RenderY counts from the bottom of the window, as GL does, while both vectors start at the
    // top row.
    const int top = size.H - OGL->RenderY - OGL->RenderH;
    int differing = 0, lit = 0, barsLit = 0;
    for (int y = 0; y < size.H; ++y)
      for (int x = 0; x < size.W; ++x) {
        const size_t i = static_cast<size_t>(y) * size.W + x;
        const bool inside = x >= OGL->RenderX && x < OGL->RenderX + OGL->RenderW && y >= top && y < top + OGL->RenderH;
        if (inside) {
          differing += cpu[i] != gl[i];
          lit += cpu[i] != 0;
        } else {
          barsLit += cpu[i] != 0;
        }
      }
    EXPECT_GT(lit, 10000) << "the scene drew too little to compare";
    EXPECT_LE(differing, size.MaxDiffering);
    EXPECT_EQ(barsLit, 0);

    // The CPU path is still active here, so the file is held against the cpu picture, bars left
    // out.
    ASSERT_TRUE(OGL->ScreenShot());
    const auto shots = Shots();
    ASSERT_EQ(shots.size(), 1u);
    const std::string bytes = testing_support::ReadTextFile(shots[0].string());
    ASSERT_EQ(bytes.size(), 54u + static_cast<size_t>(OGL->RenderW) * OGL->RenderH * 3);
    int shotDiffering = 0;
    for (int y = 0; y < OGL->RenderH; ++y)
      for (int x = 0; x < OGL->RenderW; ++x) {
        // Rows are stored bottom-up, so picture row 0 is file row RenderH - 1, and each pixel is
        // blue, green, red. Going through uint8_t first keeps a byte above 127 from being
        // sign-extended into the other channels.
        const size_t at = 54 + (static_cast<size_t>(OGL->RenderH - 1 - y) * OGL->RenderW + x) * 3;
        const uint32_t bgr = static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 2])) << 16 |
                             static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 8 |
                             static_cast<uint8_t>(bytes[at]);
        shotDiffering += bgr != cpu[static_cast<size_t>(top + y) * size.W + OGL->RenderX + x];
      }
    EXPECT_EQ(shotDiffering, 0);
    // The next size expects to find exactly one shot.
    std::filesystem::remove(shots[0]);

    ASSERT_TRUE(OGL->ChoosePresent(pcGL));
    EXPECT_EQ(OGL->ActivePresent(), ppGL);
    EXPECT_EQ(GLFrame(method), gl);
  }
}

// A context made anew holds none of the renderer's objects (the atlas, the offscreen target)
// and starts from GL's defaults, whatever the layer had set: once the renderer has made them
// again, the frame is the one drawn before, with the batching off and on.
TEST_F(DrawingPresent, ANewContextDrawsTheFrameOfBeforeOnceTheRendererRestoresIt) {
  for (const bool batching : {false, true}) {
    SCOPED_TRACE(batching ? "batching" : "no batching");
    Start(1000, 750, "gl", "");
    glshim::SetBatching(batching);
    TFrameMethod method;
    const std::vector<uint32_t> before = GLFrame(method);
    ASSERT_EQ(method, fmFramebuffer);
    EXPECT_GT(std::count_if(before.begin(), before.end(), [](uint32_t P) { return P != 0; }), 10000)
        << "the scene drew too little to compare";

    platform::DestroyGLContext();
    ASSERT_TRUE(platform::CreateGLContext(Window.WindowHandle()));
    OGL->ContextRestored();
    EXPECT_EQ(OGL->ActivePresent(), ppGL);
    const std::vector<uint32_t> after = GLFrame(method);
    EXPECT_EQ(method, fmFramebuffer);
    EXPECT_TRUE(after == before) << "the frame on the new context differs from the one before";
    glshim::SetBatching(false);
  }
}

TEST_F(DrawingPresent, OnAGraphicsCardTheDefaultDrawsStraightLikeRenderScaleZero) {
  Start(1280, 960, "", "0");
  TFrameMethod method;
  const std::vector<uint32_t> straight = GLFrame(method);
  ASSERT_EQ(method, fmDirect);

  for (const char* present : {"", "gl", "auto", "nonsense"}) {
    SCOPED_TRACE(std::string("Present=") + present);
    // The services are restarted within the test, so that a round does not run on the RenderScale
    // of 0 written for the reference frame.
    testing_support::StopServices();
    SetUp();
    Start(1280, 960, present, "");
    // Makes the renderer act as on a graphics card whatever the machine has; choosing the same
    // present again lets that answer take effect.
    OGL->SetSoftwareRenderer(false);
    ASSERT_TRUE(OGL->ChoosePresent(OGL->PresentChoice()));
    EXPECT_EQ(OGL->ActivePresent(), ppGL);
    EXPECT_EQ(GLFrame(method), straight);
    EXPECT_EQ(method, fmDirect);
  }
}

TEST_F(DrawingPresent, AutoOnASoftwareRasteriserPresentsOnTheCpu) {
  Start(1280, 960, "", "");
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  if (!OGL->SoftwareRenderer()) GTEST_SKIP() << "a graphics card: " << renderer;
  EXPECT_EQ(OGL->PresentChoice(), pcAuto);
  EXPECT_EQ(OGL->ActivePresent(), ppCPU);
  OGL->FRender();
  EXPECT_EQ(OGL->PixelScale(), 1);
}

// The CPU path scales and presents only the rows that changed since the last frame. Frame
// after frame the window (the presented parts of the surface over what it showed) holds
// exactly what presenting every frame whole gives: the first frame, the same again, one
// logical row changed, that row back and two others far apart changed (a pixel at either
// end of a row), the same again, and the picture back as it was.
TEST_F(DrawingPresent, OnlyTheChangedRowsArePresentedAndTheWindowShowsEachFrameWhole) {
  const std::vector<std::vector<TPoint>> frames = {
      {}, {}, {TPoint{200, 100}, TPoint{201, 100}}, {TPoint{0, 3}, TPoint{639, 400}}, {TPoint{0, 3}, TPoint{639, 400}},
      {}};
  for (const auto& [w, h] : {std::pair{1280, 960}, std::pair{1920, 1080}, std::pair{1000, 700}}) {
    SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
    std::vector<std::vector<uint32_t>> shown[2];
    for (const bool every : {true, false}) {
      SCOPED_TRACE(every ? "every row" : "changed rows");
      Start(w, h, "cpu", "");
      ASSERT_EQ(OGL->ActivePresent(), ppCPU);
      TCpuPresent& cpu = OGL->CpuPresent();
      cpu.ScaleEveryRow(every);
      std::vector<uint32_t> screen(static_cast<size_t>(w) * h, 0xDEADBEEFu);
      for (size_t f = 0; f < frames.size(); ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        Extra = frames[f];
        const std::vector<uint32_t> surface = CpuFrame();
        ASSERT_EQ(surface.size(), screen.size());
        if (cpu.PresentedWhole()) screen = surface;
        for (const platform::SurfaceRect& band : cpu.PresentedBands())
          for (int32_t y = band.Y; y < band.Y + band.H; ++y)
            std::copy_n(surface.begin() + static_cast<ptrdiff_t>(y) * w + band.X, band.W,
                        screen.begin() + static_cast<ptrdiff_t>(y) * w + band.X);
        EXPECT_EQ(screen, surface) << "the window is behind its surface";
        shown[every].push_back(screen);
        if (every || f == 0) {
          EXPECT_TRUE(cpu.PresentedWhole());
          continue;
        }
        EXPECT_FALSE(cpu.PresentedWhole());
        // Each logical row is at most this many window rows.
        const int32_t rowsPerRow = (OGL->RenderH + 479) / 480;
        const std::vector<platform::SurfaceRect>& bands = cpu.PresentedBands();
        const size_t expectedBands[] = {0, 0, 1, 3, 0, 2};
        ASSERT_EQ(bands.size(), expectedBands[f]);
        for (const platform::SurfaceRect& band : bands) {
          EXPECT_EQ(band.X, OGL->RenderX);
          EXPECT_EQ(band.W, OGL->RenderW);
          EXPECT_GE(band.H, 1);
          EXPECT_LE(band.H, rowsPerRow);
        }
      }
    }
    EXPECT_EQ(shown[false], shown[true]);
  }
}

}  // namespace
