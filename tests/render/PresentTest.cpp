#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "render/Present.h"

namespace {

TEST(Present, SettingValuesAndRendererNames) {
  const std::pair<const char*, TPresentChoice> choices[] = {
      {"auto", pcAuto}, {"gl", pcGL}, {"GL", pcGL}, {"Cpu", pcCPU}, {"", pcAuto}, {"opengl", pcAuto}, {" cpu", pcAuto}};
  for (const auto& [text, choice] : choices) EXPECT_EQ(ParsePresentChoice(text), choice) << '"' << text << '"';

  const std::pair<const char*, bool> renderers[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true}, {"softpipe", true}, {"Mesa X11 Software Rasterizer", true},
      {"swrast", true}, {"Google SwiftShader", true},
      {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader driver)", true},
      {"ANGLE (Mesa, llvmpipe (LLVM 15.0.6, 256 bits), OpenGL 4.5)", true}, {"WebKit WebGL", false},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false}, {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
      {"AMD Radeon RX 580 (radeonsi, polaris10, LLVM 15.0.6, DRM 3.49)", false}, {"", false}};
  for (const auto& [name, software] : renderers) EXPECT_EQ(IsSoftwareRenderer(name), software) << name;
}

TEST(Present, PlanByChoiceScaleAndRenderer) {
  struct Case {
    TPresentChoice Choice;
    int32_t RenderScale;  // negative: auto
    bool Software;
    TPresentPlan Plan;
  };
  const Case cases[] = {
      {pcAuto, -1, false, {ppGL, 0}},   // a graphics card draws straight, as the drawing rules define
      {pcAuto, -1, true, {ppCPU, 1}},   // a software rasteriser draws 640 x 480 and scales on the CPU
      {pcGL, -1, true, {ppGL, 1}},      // forced GL on software keeps the cheap stretch
      {pcGL, -1, false, {ppGL, 0}},
      {pcCPU, -1, false, {ppCPU, 1}},
      {pcAuto, 2, false, {ppGL, 2}},    // an explicit scale is kept
      {pcAuto, 2, true, {ppCPU, 2}},
      {pcAuto, 0, true, {ppGL, 0}},     // straight drawing asked for: only GL does that
      {pcCPU, 0, true, {ppCPU, 64}},    // ... unless CPU is forced: the largest multiple
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(PresentChoiceName(c.Choice)) + " scale " + std::to_string(c.RenderScale) +
                 (c.Software ? " software" : " hardware"));
    const TPresentPlan plan = PlanPresent(c.Choice, c.RenderScale, c.Software);
    EXPECT_EQ(plan.Path, c.Plan.Path);
    EXPECT_EQ(plan.MaxScale, c.Plan.MaxScale);
  }
}

// llvmpipe draws in the game's thread where the picture is drawn at 640 x 480; with Mesa's
// own count where it is drawn at the window's size or a multiple of 640 x 480.
TEST(Present, SoftwareRendererThreadsFollowThePlannedPictureSize) {
  struct Case {
    TPresentChoice Choice;
    int32_t RenderScale;
    int32_t Threads;
  };
  constexpr int32_t mesa = csMesaThreads;
  const Case cases[] = {{pcAuto, -1, 0},   {pcCPU, -1, 0}, {pcGL, -1, 0},  {pcGL, 1, 0},      {pcAuto, 1, 0},
                        {pcAuto, 0, mesa}, {pcGL, 0, mesa}, {pcCPU, 0, mesa}, {pcAuto, 2, mesa}, {pcCPU, 3, mesa}};
  for (const Case& c : cases)
    EXPECT_EQ(SoftwareRendererThreads(c.Choice, c.RenderScale), c.Threads)
        << PresentChoiceName(c.Choice) << " RenderScale=" << c.RenderScale;
}

// Every target pixel shows the source pixel under its centre, as a nearest-filtered texture
// stretched over the target would; source rows stored bottom to top as GL reads them back.
TEST(PictureScaler, EachPixelShowsTheSourcePixelUnderItsCentre) {
  struct Size {
    int32_t SW, SH, TW, TH;
  };
  const Size sizes[] = {{640, 480, 640, 480},  {640, 480, 1280, 960}, {640, 480, 1920, 1440}, {640, 480, 1440, 1080},
                        {640, 480, 1000, 750}, {640, 480, 320, 240},  {7, 5, 23, 11},         {1280, 960, 1440, 1080},
                        {640, 480, 1441, 1081}, {640, 480, 2880, 2160}, {640, 480, 2250, 1700}, {3, 2, 8, 5},
                        {5, 3, 26, 4}};
  TPictureScaler scaler;  // one scaler for all: its tables must follow the size
  for (const Size& s : sizes) {
    SCOPED_TRACE(std::to_string(s.SW) + "x" + std::to_string(s.SH) + " to " + std::to_string(s.TW) + "x" +
                 std::to_string(s.TH));
    std::vector<uint32_t> source(static_cast<size_t>(s.SW) * s.SH);
    for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<uint32_t>(i * 2654435761u);
    // The target sits inside a larger surface whose border must stay untouched.
    const int32_t stride = s.TW + 9, rows = s.TH + 2;
    std::vector<uint32_t> surface(static_cast<size_t>(stride) * rows, 0xDEADBEEFu);
    uint32_t* target = surface.data() + stride + 4;
    scaler.Scale(source.data() + static_cast<size_t>(s.SH - 1) * s.SW, s.SW, s.SH, -s.SW, target, s.TW, s.TH, stride);
    int wrong = 0;
    for (int32_t y = 0; y < s.TH; ++y)
      for (int32_t x = 0; x < s.TW; ++x) {
        const auto sx = static_cast<int32_t>(std::floor((x + 0.5) * s.SW / s.TW));
        const auto sy = static_cast<int32_t>(std::floor((y + 0.5) * s.SH / s.TH));
        // Row sy from the top is stored at SH - 1 - sy.
        wrong += target[static_cast<size_t>(y) * stride + x] != source[static_cast<size_t>(s.SH - 1 - sy) * s.SW + sx];
      }
    EXPECT_EQ(wrong, 0);
    int touched = 0;
    for (int32_t y = 0; y < rows; ++y)
      for (int32_t x = 0; x < stride; ++x) {
        const bool inside = y >= 1 && y <= s.TH && x >= 4 && x < 4 + s.TW;
        touched += !inside && surface[static_cast<size_t>(y) * stride + x] != 0xDEADBEEFu;
      }
    EXPECT_EQ(touched, 0);
  }
}

}  // namespace

// A picture that changed in some rows is brought up to date by scaling only the target rows
// of those: FirstTargetOf finds them, ScaleRows writes them as Scale would and nothing else.
TEST(PictureScaler, ScalingSomeRowsWritesThoseAsAWholeScaleWould) {
  struct Size {
    int32_t SW, SH, TW, TH;
  };
  const Size sizes[] = {{640, 480, 1280, 960}, {640, 480, 1440, 1080}, {640, 480, 640, 480},
                        {640, 480, 1000, 750}, {640, 480, 320, 240},   {7, 5, 23, 11}};
  for (const Size& s : sizes) {
    SCOPED_TRACE(std::to_string(s.SW) + "x" + std::to_string(s.SH) + " to " + std::to_string(s.TW) + "x" +
                 std::to_string(s.TH));
    for (int32_t row = 0; row <= s.SH; ++row) {
      int32_t first = 0;
      while (first < s.TH && NearestSource(first, s.SH, s.TH) < row) ++first;
      ASSERT_EQ(FirstTargetOf(row, s.SH, s.TH), first) << "source row " << row;
    }
    std::vector<uint32_t> source(static_cast<size_t>(s.SW) * s.SH);
    for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<uint32_t>(i * 2654435761u);
    const uint32_t* bottomUp = source.data() + static_cast<size_t>(s.SH - 1) * s.SW;
    std::vector<uint32_t> whole(static_cast<size_t>(s.TW) * s.TH);
    TPictureScaler scaler;
    scaler.Scale(bottomUp, s.SW, s.SH, -s.SW, whole.data(), s.TW, s.TH, s.TW);
    // Source bands: one row, the first, the last, a few in the middle, all.
    const int32_t bands[][2] = {{s.SH / 3, s.SH / 3 + 1}, {0, 1}, {s.SH - 1, s.SH}, {s.SH / 4, s.SH / 2}, {0, s.SH}};
    for (const auto& band : bands) {
      SCOPED_TRACE("source rows " + std::to_string(band[0]) + " to " + std::to_string(band[1]));
      const int32_t from = FirstTargetOf(band[0], s.SH, s.TH), to = FirstTargetOf(band[1], s.SH, s.TH);
      std::vector<uint32_t> part(whole.size(), 0xDEADBEEFu);
      scaler.ScaleRows(bottomUp, s.SW, s.SH, -s.SW, part.data(), s.TW, s.TH, s.TW, from, to);
      int wrong = 0;
      for (int32_t y = 0; y < s.TH; ++y)
        for (int32_t x = 0; x < s.TW; ++x) {
          const size_t i = static_cast<size_t>(y) * s.TW + x;
          wrong += part[i] != (y >= from && y < to ? whole[i] : 0xDEADBEEFu);
        }
      EXPECT_EQ(wrong, 0);
    }
  }
}
