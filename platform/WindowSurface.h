#pragma once
// A window's pixels as memory the CPU writes and then shows, with no GL behind them. The
// window keeps its GL flag: its context can move to a hidden window (GLContext.h) and back.
#include <cstdint>
#include <string>

namespace platform {

struct SurfacePixels {
  uint32_t* Pixels = nullptr;
  int32_t Width = 0, Height = 0;
  int32_t Stride = 0;  // pixels from one row to the next
  // Bytes in memory blue, green, red, unused (as GL_BGRA reads them); else red, green, blue.
  bool Bgra = true;
  // Made anew (first use, a changed size, or the window was uncovered): every pixel must be
  // drawn and the whole surface shown.
  bool Fresh = false;
};

// Empty where a window's pixels can be written directly, otherwise why not: a browser page's
// canvas is drawn by WebGL and cannot be written as memory as well.
std::string WhyNoWindowSurface();
// Starts writing Window's pixels directly. Empty when done, otherwise why not.
std::string OpenWindowSurface(uintptr_t Window);
bool WindowSurfaceOpen();
// The surface as it is now, made again after the window changed size. False when it cannot
// be had (see Why).
bool WindowSurface(SurfacePixels& Out, std::string& Why);
// A part of the surface, X and Y from the top-left.
struct SurfaceRect {
  int32_t X = 0, Y = 0, W = 0, H = 0;
};
// Shows the whole surface.
bool PresentWindowSurface();
// Shows only those parts of the surface; the rest of the window keeps what it showed.
bool PresentWindowSurface(const SurfaceRect* Rects, int32_t Count);
// Stops using the surface; the window can then show GL frames again.
void CloseWindowSurface();

}  // namespace platform
