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
// Shows a part of the surface (X, Y from the top-left) or, with W or H 0, all of it.
bool PresentWindowSurface(int32_t X, int32_t Y, int32_t W, int32_t H);
// Stops using the surface; the window can then show GL frames again.
void CloseWindowSurface();

}  // namespace platform
