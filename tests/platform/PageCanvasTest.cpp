#include "platform/PageCanvas.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using platform::FitPageCanvasTo;
using platform::PageCanvasFit;
using platform::WholeScaleFit;

// A page snaps the picture to a whole multiple of 640 x 480 only where that keeps most of it.
TEST(PageCanvas, AWholeFactorWhereItCostsLittleOfThePicture) {
  struct Case {
    int32_t W, H, FitH, Factor;
  } cases[] = {
      {1920, 1080, 1080, 2},  // 960 of 1080: 89%
      {3840, 2160, 2160, 4},  // 1920 of 2160
      {1280, 829, 828, 0},    // 480 of 828: the free fit stays
      {2532, 1170, 1170, 0},  // 960 of 1170: 82%
      {1280, 960, 960, 2},
      {667, 480, 480, 1},
      {639, 480, 474, 0},     // no whole factor fits
      {1920, 1080, 0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(WholeScaleFit(c.W, c.H, c.FitH), c.Factor) << c.W << " x " << c.H;
}

TEST(PageCanvas, TheBackingStoreForEachKindOfPage) {
  struct Case {
    const char* What;
    double StageW, StageH, Ratio;
    bool Logical;
    PageCanvasFit Want;
  } cases[] = {
      {"device pixels", 1280, 961, 1, false, {1280, 961, 1280, 961, false}},
      {"device pixels at a ratio of 2", 844, 390, 2, false, {1688, 780, 844, 390, false}},
      {"too small: grown to hold the picture", 500, 360, 1, false, {667, 480, 500, 360, true}},
      {"too small even when drawn at its own size", 500, 360, 1, true, {667, 480, 500, 360, true}},
      // Twice 640 x 480 and one row to spare: the canvas leaves the row out.
      {"own size, twice", 1280, 961, 1, true, {640, 480, 1280, 960, false}},
      // 1920 x 1009: twice (960 of 1009 rows), the picture centred in a wider canvas.
      {"own size, twice, wide", 1920, 1009, 1, true, {960, 504, 1920, 1008, false}},
      // A phone on its side at a ratio of 3: 2.4375 times, no whole factor (82%).
      {"own size, a fraction", 844, 390, 3, true, {1038, 480, 843.5, 390, false}},
      {"own size, exactly", 640, 480, 1, true, {640, 480, 640, 480, false}},
      {"an empty stage", 0, 0, 1, true, {0, 0, 0, 0, false}},
  };
  for (const Case& c : cases) {
    const PageCanvasFit fit = FitPageCanvasTo(c.StageW, c.StageH, c.Ratio, c.Logical);
    EXPECT_EQ(fit.Width, c.Want.Width) << c.What;
    EXPECT_EQ(fit.Height, c.Want.Height) << c.What;
    EXPECT_NEAR(fit.CssWidth, c.Want.CssWidth, 0.5) << c.What;
    EXPECT_NEAR(fit.CssHeight, c.Want.CssHeight, 0.5) << c.What;
    EXPECT_EQ(fit.Smooth, c.Want.Smooth) << c.What;
  }
}

// Drawn at its own size, every picture pixel covers the same device pixels: the canvas is a
// whole multiple of its backing store, or (a fraction) never larger than the stage.
TEST(PageCanvas, DrawnAtItsOwnSizeThePictureFitsTheStage) {
  for (double ratio : {1.0, 1.25, 1.5, 2.0, 3.0})
    for (int w = 640; w <= 2600; w += 37)
      for (int h = 480; h <= 1500; h += 41) {
        const PageCanvasFit fit = FitPageCanvasTo(w / ratio, h / ratio, ratio, true);
        ASSERT_GE(fit.Width, 640) << w << " x " << h << " at " << ratio;
        ASSERT_GE(fit.Height, 480) << w << " x " << h << " at " << ratio;
        ASSERT_LE(fit.CssWidth, w / ratio + 1e-9);
        ASSERT_LE(fit.CssHeight, h / ratio + 1e-9);
        const double sx = fit.CssWidth * ratio / fit.Width, sy = fit.CssHeight * ratio / fit.Height;
        ASSERT_NEAR(sx, sy, 1e-9) << w << " x " << h << " at " << ratio;
        // The 640 x 480 picture takes the whole height or the whole width of the stage.
        ASSERT_TRUE(std::fabs(480 * sy - h) < sy + 1e-6 || std::fabs(640 * sx - w) < sx + 1e-6 ||
                    sx == std::floor(sx))
            << w << " x " << h << " at " << ratio;
      }
}

}  // namespace
