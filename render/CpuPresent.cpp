#include "render/CpuPresent.h"

#include <algorithm>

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
  return "";
}

void TCpuPresent::Stop() {
  if (!FRunning) return;
  platform::CloseWindowSurface();
  platform::MoveGLContextOnscreen();
  FRunning = false;
  FShown = false;
}

bool TCpuPresent::Show(TFrameTarget& Target, const TDrawnArea& Area, std::string& Why) {
  FShown = false;
  platform::SurfacePixels& surface = FSurface;
  if (!platform::WindowSurface(surface, Why)) return false;
  const int32_t w = Target.PictureW(), h = Target.PictureH();
  FPicture.resize(static_cast<size_t>(w) * static_cast<size_t>(std::max(h, 0)));
  if (FPicture.empty() || !Target.ReadBack(FPicture.data(), surface.Bgra)) {
    Why = "the frame was not drawn offscreen";
    return false;
  }
  const int32_t top = Area.ClientH - Area.Y - Area.H;
  const bool fits = Area.W > 0 && Area.H > 0 && Area.X >= 0 && top >= 0 && Area.X + Area.W <= surface.Width &&
                    top + Area.H <= surface.Height;
  FWhole = surface.Fresh || !fits || Area.X != FX || top != FY || Area.W != FW || Area.H != FH;
  if (FWhole)
    for (int32_t y = 0; y < surface.Height; ++y)
      std::fill_n(surface.Pixels + static_cast<size_t>(y) * surface.Stride, surface.Width, 0u);
  FX = Area.X;
  FY = top;
  FW = fits ? Area.W : 0;
  FH = fits ? Area.H : 0;
  // Read back, the rows run from the bottom.
  if (fits)
    FScaler.Scale(FPicture.data() + static_cast<size_t>(h - 1) * w, w, h, -static_cast<std::ptrdiff_t>(w),
                  surface.Pixels + static_cast<size_t>(top) * surface.Stride + Area.X, Area.W, Area.H, surface.Stride);
  FShown = true;
  return true;
}

void TCpuPresent::Present() {
  if (!FRunning || !FShown) return;
  if (FWhole || FW == 0) platform::PresentWindowSurface(0, 0, 0, 0);
  else platform::PresentWindowSurface(FX, FY, FW, FH);
}

std::vector<uint8_t> TCpuPresent::DrawnAreaBgr() const {
  std::vector<uint8_t> out(static_cast<size_t>(FW) * static_cast<size_t>(FH) * 3);
  const platform::SurfacePixels& surface = FSurface;
  if (out.empty() || !FShown) return out;
  for (int32_t y = 0; y < FH; ++y) {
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
