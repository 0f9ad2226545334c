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
  // cleared when the surface is new. Only the rows that differ from the last frame shown are
  // scaled again (a new surface or drawn area takes them all). False, with Why, when the
  // frame or the surface is lost.
  bool Show(TFrameTarget& Target, const TDrawnArea& Area, std::string& Why);
  // Puts what Show drew on screen: the whole surface, or only the bands of rows it changed
  // (none when the frame is the last one again).
  void Present();
  // Scales and presents every frame whole, as it was before rows were compared (to compare).
  void ScaleEveryRow(bool AEvery) { FEveryRow = AEvery; }
  // What the last Present showed: the whole surface, or the bands (empty: nothing).
  bool PresentedWhole() const { return FPresentedWhole; }
  const std::vector<platform::SurfaceRect>& PresentedBands() const { return FPresentedBands; }
  // The drawn area of the shown picture as 24-bit rows from the bottom, blue first.
  std::vector<uint8_t> DrawnAreaBgr() const;

 private:
  bool FRunning = false;
  TPictureScaler FScaler;
  std::vector<uint32_t> FPicture;      // this frame as read back, rows from the bottom
  std::vector<uint32_t> FLastPicture;  // the frame last scaled into the surface
  int32_t FLastW = 0, FLastH = 0;      // its size; 0 when the surface does not hold it
  std::vector<platform::SurfaceRect> FBands;  // the rows Show scaled anew
  std::vector<platform::SurfaceRect> FPresentedBands;
  bool FPresentedWhole = false;
  platform::SurfacePixels FSurface;  // as the last Show found it
  // Where the last Show drew, in surface pixels from the top-left; FWhole: show it all.
  int32_t FX = 0, FY = 0, FW = 0, FH = 0;
  bool FWhole = false;
  bool FShown = false;
  bool FEveryRow = false;
  bool FPending = false;  // Show drew into the surface, Present has not shown it yet
};
