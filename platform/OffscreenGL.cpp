/*
 * Owns a hidden SDL window and, on request, a GL context on it, and reads back what was drawn.
 * Close undoes whichever steps of Open took place, so it serves a failed open, a reopening and the
 * destructor alike. It leaves FError alone, so the reason for a failure can still be read
 * afterwards.
 */
#include "platform/OffscreenGL.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>

namespace platform {

OffscreenGL::~OffscreenGL() { Close(); }

bool OffscreenGL::Open(int Width, int Height, bool MakeContext) {
  Close();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    FError = std::string("no video: ") + SDL_GetError();
    return false;
  }
  FVideoStarted = true;
  // The attributes must be set before the window is created, because SDL chooses its pixel format
  // by them; they also apply to a context the caller makes later.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
  SDL_Window* window = SDL_CreateWindow("offscreen", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, Width, Height,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!window) {
    FError = std::string("no window: ") + SDL_GetError();
    Close();
    return false;
  }
  FWindow = window;
  FWidth = Width;
  FHeight = Height;
  // FContext stays null, so Close will not delete the caller's context.
  if (!MakeContext) return true;
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) {
    FError = std::string("no GL context: ") + SDL_GetError();
    Close();
    return false;
  }
  FContext = context;
  SDL_GL_MakeCurrent(window, context);
  glViewport(0, 0, Width, Height);
  glDrawBuffer(GL_BACK);
  glReadBuffer(GL_BACK);
  return true;
}

void OffscreenGL::Close() {
  // The context goes before its window, and the video subsystem last, since both depend on it.
  if (FContext) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(FContext));
  if (FWindow) SDL_DestroyWindow(static_cast<SDL_Window*>(FWindow));
  if (FVideoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  FContext = nullptr;
  FWindow = nullptr;
  FVideoStarted = false;
  FWidth = FHeight = 0;
}

std::vector<uint8_t> OffscreenGL::ReadPixels() const {
  std::vector<uint8_t> bottomUp(static_cast<size_t>(FWidth) * FHeight * 4);
  if (!FWindow || bottomUp.empty()) return bottomUp;
  glFinish();
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, FWidth, FHeight, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  const size_t row = static_cast<size_t>(FWidth) * 4;
  std::vector<uint8_t> topDown(bottomUp.size());
  // GL delivers the bottom row first: with a height of 3, output row 0 is copied from row 2.
  for (int y = 0; y < FHeight; ++y)
    std::copy_n(bottomUp.data() + static_cast<size_t>(FHeight - 1 - y) * row, row, topDown.data() + y * row);
  return topDown;
}

}  // namespace platform
