#include "render/CpuPresent.h"

#include <algorithm>
#include <cstring>

#include "platform/GLContext.h"
#include "platform/WindowSurface.h"
#include "render/GLFramebuffers.h"

std::string TCpuPresent::Start(uintptr_t Window) {
  if (FRunning) return "";
  if (!Framebuffers().Complete()) return "the context has no framebuffer objects";
  std::string why = platform::WhyNoWindowSurface();
  if (!why.empty()) return why;
  why = platform::MoveGLContextOffscreen();
  if (!why.empty()) return why;
  why = platform::OpenWindowSurface(Window);
  if (!why.empty()) {
    platform::MoveGLContextOnscreen();
    return why;
  }
  FRunning = true;
  FShown = false;
  FLastW = FLastH = 0;
  FPending = false;
  return "";
}

void TCpuPresent::Stop() {
  if (!FRunning) return;
  platform::CloseWindowSurface();
  platform::MoveGLContextOnscreen();
  FRunning = false;
  FShown = false;
}

namespace {

// Rows of the picture (from the top) that differ between two read-backs of W x H, rows from
// the bottom, as bands of source rows [first, end). Bands closer than csJoin rows are one:
// each band is one more copy for the window system, and the rows between cost little.
void ChangedRows(const uint32_t* ANow, const uint32_t* ALast, int32_t W, int32_t H,
                 std::vector<platform::SurfaceRect>& AOut) {
  constexpr int32_t csJoin = 4, csMostBands = 16;
  AOut.clear();
  const size_t rowBytes = static_cast<size_t>(W) * sizeof(uint32_t);
  for (int32_t row = 0; row < H; ++row) {
    const size_t at = static_cast<size_t>(H - 1 - row) * static_cast<size_t>(W);
    if (std::memcmp(ANow + at, ALast + at, rowBytes) == 0) continue;
    if (!AOut.empty() && (row - (AOut.back().Y + AOut.back().H) < csJoin || AOut.size() == csMostBands))
      AOut.back().H = row + 1 - AOut.back().Y;
    else
      AOut.push_back(platform::SurfaceRect{0, row, W, 1});
  }
}

}  // namespace

bool TCpuPresent::Show(TFrameTarget& Target, const TDrawnArea& Area, std::string& Why) {
  FShown = false;
  platform::SurfacePixels& surface = FSurface;
  if (!platform::WindowSurface(surface, Why)) {
    FLastW = FLastH = 0;
    return false;
  }
  const int32_t w = Target.PictureW(), h = Target.PictureH();
  FPicture.resize(static_cast<size_t>(w) * static_cast<size_t>(std::max(h, 0)));
  if (FPicture.empty() || !Target.ReadBack(FPicture.data(), surface.Bgra)) {
    Why = "the frame was not drawn offscreen";
    FLastW = FLastH = 0;
    return false;
  }
  const int32_t top = Area.ClientH - Area.Y - Area.H;
  const bool fits = Area.W > 0 && Area.H > 0 && Area.X >= 0 && top >= 0 && Area.X + Area.W <= surface.Width &&
                    top + Area.H <= surface.Height;
  // A frame shown but never presented leaves the screen behind the surface.
  FWhole = FEveryRow || FPending || surface.Fresh || !fits || Area.X != FX || top != FY || Area.W != FW || Area.H != FH;
  if (FWhole)
    for (int32_t y = 0; y < surface.Height; ++y)
      std::fill_n(surface.Pixels + static_cast<size_t>(y) * surface.Stride, surface.Width, 0u);
  FX = Area.X;
  FY = top;
  FW = fits ? Area.W : 0;
  FH = fits ? Area.H : 0;
  FBands.clear();
  if (fits) {
    // Read back, the rows run from the bottom.
    const uint32_t* source = FPicture.data() + static_cast<size_t>(h - 1) * w;
    uint32_t* target = surface.Pixels + static_cast<size_t>(top) * surface.Stride + Area.X;
    const std::ptrdiff_t sourceStride = -static_cast<std::ptrdiff_t>(w);
    if (FWhole || FLastW != w || FLastH != h) {
      FWhole = true;
      FScaler.Scale(source, w, h, sourceStride, target, Area.W, Area.H, surface.Stride);
    } else {
      ChangedRows(FPicture.data(), FLastPicture.data(), w, h, FBands);
      for (platform::SurfaceRect& band : FBands) {
        const int32_t from = FirstTargetOf(band.Y, h, Area.H), to = FirstTargetOf(band.Y + band.H, h, Area.H);
        FScaler.ScaleRows(source, w, h, sourceStride, target, Area.W, Area.H, surface.Stride, from, to);
        band = platform::SurfaceRect{Area.X, top + from, Area.W, to - from};
      }
      std::erase_if(FBands, [](const platform::SurfaceRect& Band) { return Band.H <= 0; });
    }
    // The next frame is compared with this one; the buffers trade places, nothing is copied.
    FPicture.swap(FLastPicture);
    FLastW = w;
    FLastH = h;
  } else {
    FLastW = FLastH = 0;
  }
  FShown = true;
  FPending = true;
  return true;
}

void TCpuPresent::Present() {
  if (!FRunning || !FShown) return;
  FPending = false;
  FPresentedWhole = FWhole || FW == 0;
  FPresentedBands.clear();
  if (FPresentedWhole) {
    platform::PresentWindowSurface();
    return;
  }
  FPresentedBands = FBands;
  platform::PresentWindowSurface(FBands.data(), static_cast<int32_t>(FBands.size()));
}

std::vector<uint8_t> TCpuPresent::DrawnAreaBgr() const {
  std::vector<uint8_t> out(static_cast<size_t>(FW) * static_cast<size_t>(FH) * 3);
  const platform::SurfacePixels& surface = FSurface;
  if (out.empty() || !FShown) return out;
  for (int32_t y = 0; y < FH; ++y) {
    // Output row 0 is the lowest one: with FY 10 and FH 960 it comes from surface row 969.
    const uint32_t* in = surface.Pixels + static_cast<size_t>(FY + FH - 1 - y) * surface.Stride + FX;
    uint8_t* o = out.data() + static_cast<size_t>(y) * FW * 3;
    for (int32_t x = 0; x < FW; ++x) {
      const uint32_t p = in[x];
      const uint8_t b0 = static_cast<uint8_t>(p), b1 = static_cast<uint8_t>(p >> 8), b2 = static_cast<uint8_t>(p >> 16);
      // In memory the bytes are b0 b1 b2 (little-endian): blue, green, red on a BGRA surface.
      o[3 * x] = surface.Bgra ? b0 : b2;
      o[3 * x + 1] = b1;
      o[3 * x + 2] = surface.Bgra ? b2 : b0;
    }
  }
  return out;
}
