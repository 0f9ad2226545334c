#pragma once
// How a page's canvas is sized: pure arithmetic, the same in a page and in the tests.
#include <cstdint>

namespace platform {

// Where pixel art looks best (a page, whose screens run from phones to 4K): the whole factor
// of the largest multiple of 640 x 480 that fits AWidth x AHeight, when that keeps at least
// 85% of the height AFitH the free fit would have; 0 when it does not (the free fit stays).
int32_t WholeScaleFit(int32_t AWidth, int32_t AHeight, int32_t AFitH);

struct PageCanvasFit {
  int32_t Width = 0, Height = 0;        // the backing store, in pixels
  double CssWidth = 0, CssHeight = 0;   // the canvas on the page, in CSS pixels
  bool Smooth = false;                  // the browser scales the picture down smoothly
};

// The canvas for a game area of AStageW x AStageH CSS pixels at ARatio device pixels each.
// - Normally the backing store has the device's pixels, so the browser scales nothing.
// - Where that cannot hold 640 x 480 it is made just large enough, and scaled down smoothly
//   (nearest pixels below that size drop whole rows).
// - ALogical: the picture is drawn at its own 640 x 480 and the browser scales the canvas up
//   with nearest pixels, by the whole factor where WholeScaleFit gives one. The canvas then
//   covers just what that scale fills, so each picture pixel is as large as every other.
PageCanvasFit FitPageCanvasTo(double AStageW, double AStageH, double ARatio, bool ALogical);

}  // namespace platform
