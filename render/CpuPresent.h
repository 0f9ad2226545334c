#pragma once
// The CPU present path: the GL context moves to a hidden window, each frame is read back once
// from the offscreen target and scaled into the main window's surface, which is then shown.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/WindowSurface.h"
#include "render/FrameTarget.h"
#include "render/Present.h"

class TCpuPresent {
 public:
  // Moves drawing off Window and takes its surface. Empty when done, otherwise why not (and
  // everything is as it was).
  std::string Start(uintptr_t Window);
  // Gives the window back to GL.
  void Stop();
  bool Running() const { return FRunning; }
  // Reads the frame that Target holds and scales it into the drawn area; the bars are
  // cleared when the surface is new. False, with Why, when the frame or the surface is lost.
  bool Show(TFrameTarget& Target, const TDrawnArea& Area, std::string& Why);
  // Puts what Show drew on screen.
  void Present();
  // The drawn area of the shown picture as 24-bit rows from the bottom, blue first.
  std::vector<uint8_t> DrawnAreaBgr() const;

 private:
  bool FRunning = false;
  TPictureScaler FScaler;
  std::vector<uint32_t> FPicture;
  platform::SurfacePixels FSurface;  // as the last Show found it
  // Where the last Show drew, in surface pixels from the top-left; FWhole: show it all.
  int32_t FX = 0, FY = 0, FW = 0, FH = 0;
  bool FWhole = false;
  bool FShown = false;
};
