/*
 * Lets the CPU write an SDL window's pixels and show them. Opening checks the pixel format and
 * records the window; each frame then asks for the surface, draws into it and presents it whole or
 * in rectangles. One process-wide state links these steps: an event watch marks the window as
 * exposed, and the next successful request for the surface reports that as Fresh and clears the
 * mark.
 */
#include "platform/WindowSurface.h"

#include <SDL.h>

#include <vector>

namespace platform {

namespace {

struct SurfaceState {
  SDL_Window* Window = nullptr;
  // Compared by address only, never dereferenced: SDL owns the surface and may have freed it.
  SDL_Surface* Last = nullptr;
  int32_t LastW = 0, LastH = 0;
  bool Exposed = false;
  std::vector<SDL_Rect> Rects;  // kept from frame to frame: no allocation per frame
};

SurfaceState& State() {
  static SurfaceState state;
  return state;
}

// The window system may drop what an uncovered, shown again or resized window showed: it is
// drawn whole again (frames otherwise show only the rows that changed).
int WatchExposure(void*, SDL_Event* Event) {
  SurfaceState& s = State();
  if (s.Window && Event->type == SDL_WINDOWEVENT && Event->window.windowID == SDL_GetWindowID(s.Window) &&
      (Event->window.event == SDL_WINDOWEVENT_EXPOSED || Event->window.event == SDL_WINDOWEVENT_RESTORED ||
       Event->window.event == SDL_WINDOWEVENT_SHOWN || Event->window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
    s.Exposed = true;
  return 1;
}

}  // namespace

std::string WhyNoWindowSurface() {
#ifdef __EMSCRIPTEN__
  return "the page's canvas is drawn by WebGL alone";
#else
  return "";
#endif
}

std::string OpenWindowSurface(uintptr_t Window) {
  if (std::string why = WhyNoWindowSurface(); !why.empty()) return why;
  // Closing first keeps a second open from adding the event watch twice; a failure below then
  // leaves no surface open.
  CloseWindowSurface();
  auto* window = reinterpret_cast<SDL_Window*>(Window);
  if (!window) return "there is no window";
  // Otherwise SDL backs the surface with a renderer of its own, on the same GL that the
  // surface is meant to avoid.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface) return std::string("the window has no surface (") + SDL_GetError() + ")";
  const Uint32 format = surface->format->format;
  if (format != SDL_PIXELFORMAT_RGB888 && format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_BGR888 &&
      format != SDL_PIXELFORMAT_ABGR8888)
    return std::string("the window's pixels are ") + SDL_GetPixelFormatName(format);
  SurfaceState& s = State();
  s.Window = window;
  s.Exposed = true;
  SDL_AddEventWatch(WatchExposure, nullptr);
  return "";
}

bool WindowSurfaceOpen() { return State().Window != nullptr; }

bool WindowSurface(SurfacePixels& Out, std::string& Why) {
  SurfaceState& s = State();
  Out = SurfacePixels{};
  if (!s.Window) {
    Why = "the window surface is not open";
    return false;
  }
  // Asked for on every call, since SDL replaces the surface after a size change; pixel pointers
  // from an earlier call must not be kept.
  SDL_Surface* surface = SDL_GetWindowSurface(s.Window);
  if (!surface || !surface->pixels || surface->format->BytesPerPixel != 4) {
    Why = std::string("the window has no surface (") + SDL_GetError() + ")";
    return false;
  }
  const Uint32 format = surface->format->format;
  Out.Pixels = static_cast<uint32_t*>(surface->pixels);
  Out.Width = surface->w;
  Out.Height = surface->h;
  // The pitch counts bytes, the stride pixels: a pitch of 2560 gives 640.
  Out.Stride = surface->pitch / 4;
  Out.Bgra = format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
  // The size is compared too, because a new surface can land at the old one's address.
  Out.Fresh = s.Exposed || surface != s.Last || surface->w != s.LastW || surface->h != s.LastH;
  // Reached only on success, so a failed call leaves the exposure for the next one to report.
  s.Exposed = false;
  s.Last = surface;
  s.LastW = surface->w;
  s.LastH = surface->h;
  return true;
}

bool PresentWindowSurface() {
  SurfaceState& s = State();
  return s.Window && SDL_UpdateWindowSurface(s.Window) == 0;
}

bool PresentWindowSurface(const SurfaceRect* Rects, int32_t Count) {
  SurfaceState& s = State();
  if (!s.Window) return false;
  if (Count <= 0) return true;
  s.Rects.resize(static_cast<size_t>(Count));
  for (int32_t i = 0; i < Count; ++i)
    s.Rects[static_cast<size_t>(i)] = SDL_Rect{Rects[i].X, Rects[i].Y, Rects[i].W, Rects[i].H};
  return SDL_UpdateWindowSurfaceRects(s.Window, s.Rects.data(), Count) == 0;
}

void CloseWindowSurface() {
  SurfaceState& s = State();
  // The watch is added only together with Window, so Window tells whether there is one to remove.
  if (s.Window) SDL_DelEventWatch(WatchExposure, nullptr);
  s = SurfaceState{};
}

}  // namespace platform
