#pragma once
// A hidden window with a compatibility-profile GL context, for drawing tests and tools that
// render without showing anything (works under Xvfb with Mesa's software renderer).
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class OffscreenGL {
 public:
  OffscreenGL() = default;
  ~OffscreenGL();
  OffscreenGL(const OffscreenGL&) = delete;
  OffscreenGL& operator=(const OffscreenGL&) = delete;

  // Makes a hidden Width x Height window and, with MakeContext, a GL context on it, current,
  // with the viewport covering it. Without MakeContext the caller creates the context on
  // WindowHandle() (as the renderer does on the game's window). False (see Error) when
  // there is no display or no GL.
  bool Open(int Width, int Height, bool MakeContext = true);
  void Close();
  bool IsOpen() const { return FWindow != nullptr; }
  // The window, in the form the window and GL-context layers take it.
  uintptr_t WindowHandle() const { return reinterpret_cast<uintptr_t>(FWindow); }
  const std::string& Error() const { return FError; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  // The RGBA bytes of what has been drawn so far in the current context, rows from the top.
  std::vector<uint8_t> ReadPixels() const;

 private:
  void* FWindow = nullptr;
  void* FContext = nullptr;
  bool FVideoStarted = false;
  int FWidth = 0;
  int FHeight = 0;
  std::string FError;
};

}  // namespace platform
