/*
 * Works out a canvas's backing store and its size on the page from the game area, without touching
 * a browser. FitPageCanvasTo converts to device pixels, then either keeps or enlarges that size,
 * or divides it by a scale that WholeScaleFit may round to a whole factor.
 */
#include "platform/PageCanvas.h"

#include <algorithm>
#include <cmath>

namespace platform {

int32_t WholeScaleFit(int32_t AWidth, int32_t AHeight, int32_t AFitH) {
  const int32_t k = std::min(AWidth / 640, AHeight / 480);
  if (k < 1 || AFitH <= 0) return 0;
  // For 1920 x 1080, k is 2 and 960 rows pass 85% of 1080; for 1366 x 768, 480 rows fall short and
  // the answer is 0.
  return static_cast<int64_t>(480) * k * 100 >= static_cast<int64_t>(AFitH) * 85 ? k : 0;
}

PageCanvasFit FitPageCanvasTo(double AStageW, double AStageH, double ARatio, bool ALogical) {
  PageCanvasFit fit;
  // Written as a negation so that NaN is refused too.
  if (!(AStageW >= 1 && AStageH >= 1)) return fit;
  const double ratio = ARatio > 0 ? ARatio : 1;
  const double w = AStageW * ratio, h = AStageH * ratio;
  fit.CssWidth = AStageW;
  fit.CssHeight = AStageH;
  const double fits = std::min(w / 640, h / 480);
  if (fits < 1 || !ALogical) {
    const double grow = std::max({1.0, 640.0 / w, 480.0 / h});
    fit.Width = static_cast<int32_t>(w * grow + 0.5);
    fit.Height = static_cast<int32_t>(h * grow + 0.5);
    fit.Smooth = grow > 1.0;
    return fit;
  }
  // The height the free fit of 4:3 would take, as the renderer letterboxes.
  const int32_t fitH = static_cast<int32_t>(std::min(h, w * 3 / 4));
  const int32_t whole = WholeScaleFit(static_cast<int32_t>(w), static_cast<int32_t>(h), fitH);
  const double scale = whole > 0 ? whole : fits;
  // (A hair of slack: a fit of exactly 640 must not round down to 639.)
  fit.Width = std::max<int32_t>(640, static_cast<int32_t>(std::floor(w / scale + 1e-6)));
  fit.Height = std::max<int32_t>(480, static_cast<int32_t>(std::floor(h / scale + 1e-6)));
  // 1920 x 1080 at ratio 1 gives scale 2, a 960 x 540 store and the full area.
  fit.CssWidth = std::min(AStageW, fit.Width * scale / ratio);
  fit.CssHeight = std::min(AStageH, fit.Height * scale / ratio);
  return fit;
}

}  // namespace platform
