#include "platform/GLContext.h"

#include <SDL.h>

#include <string>

#include "platform/Paths.h"

namespace platform {

namespace {

struct ContextState {
  SDL_Window* Window = nullptr;
  SDL_GLContext Context = nullptr;
  bool VsyncRequested = false;
  // Mean time spent inside the swap, in counter units, over the swaps seen so far
  // (an exponential average once the first batch is in).
  double MeanSwapTime = 0.0;
  int SwapsSeen = 0;
};

ContextState& State() {
  static ContextState state;
  return state;
}

constexpr int SwapsBeforeJudging = 30;

}  // namespace

bool CreateGLContext(uintptr_t Window) {
  ContextState& s = State();
  auto* window = reinterpret_cast<SDL_Window*>(Window);
  if (!window) return false;
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) {
    DebugOutput(std::string("Cannot create the OpenGL context: ") + SDL_GetError());
    return false;
  }
  if (SDL_GL_MakeCurrent(window, context) != 0) {
    DebugOutput(std::string("Cannot make the OpenGL context current: ") + SDL_GetError());
    SDL_GL_DeleteContext(context);
    return false;
  }
  s.Window = window;
  s.Context = context;
  s.VsyncRequested = SDL_GL_SetSwapInterval(1) == 0;
  s.MeanSwapTime = 0.0;
  s.SwapsSeen = 0;
  return true;
}

bool HasGLContext() { return State().Context != nullptr; }

void SwapGLBuffers() {
  ContextState& s = State();
  if (!s.Context) return;
  const Uint64 before = SDL_GetPerformanceCounter();
  SDL_GL_SwapWindow(s.Window);
  const double spent = static_cast<double>(SDL_GetPerformanceCounter() - before);
  if (s.SwapsSeen < SwapsBeforeJudging) {
    s.MeanSwapTime = (s.MeanSwapTime * s.SwapsSeen + spent) / (s.SwapsSeen + 1);
    ++s.SwapsSeen;
  } else {
    s.MeanSwapTime += (spent - s.MeanSwapTime) / 64.0;
  }
}

bool SwapBlocks() {
  const ContextState& s = State();
  if (!s.Context || !s.VsyncRequested || s.SwapsSeen < SwapsBeforeJudging) return false;
  // A swap that waits for the display spends a good part of a 60 Hz frame inside the call;
  // one that does not returns within a millisecond or two.
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  return s.MeanSwapTime >= freq * 0.004;
}

void DestroyGLContext() {
  ContextState& s = State();
  if (s.Context) SDL_GL_DeleteContext(s.Context);
  s.Context = nullptr;
  s.Window = nullptr;
}

}  // namespace platform
