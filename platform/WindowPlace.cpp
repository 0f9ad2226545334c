/*
 * Works out the main window's opening place and size by arithmetic on rectangles alone, keeping no
 * state. ChooseWindowPlace picks a display, has FitClientSize compute the client area for it, then
 * settles the position from a stored place, the current one or centring. RectReachable decides
 * whether a stored place still counts.
 */
#include "platform/WindowPlace.h"

#include <algorithm>

namespace platform {

namespace {

// Touching edges count as inside; the sums are 64-bit so that extreme coordinates cannot overflow.
bool Inside(const WindowRect& Inner, const WindowRect& Outer) {
  return Inner.Left >= Outer.Left && Inner.Top >= Outer.Top &&
         int64_t{Inner.Left} + Inner.Width <= int64_t{Outer.Left} + Outer.Width &&
         int64_t{Inner.Top} + Inner.Height <= int64_t{Outer.Top} + Outer.Height;
}

// A window larger than the area starts at the area's top-left, so its title bar stays
// reachable; the window manager clips the rest.
int32_t Centre(int32_t AreaStart, int32_t AreaSize, int32_t Size) {
  return AreaStart + std::max(0, (AreaSize - Size) / 2);
}

}  // namespace

bool RectReachable(const WindowRect& Rect, const std::vector<DisplayArea>& Displays) {
  constexpr int MinVisible = 64;
  // The 64 pixels must lie on a single display: 40 on each of two neighbours do not count.
  for (const DisplayArea& d : Displays) {
    const WindowRect& b = d.Bounds;
    const int64_t left = std::max<int64_t>(Rect.Left, b.Left);
    const int64_t right = std::min<int64_t>(int64_t{Rect.Left} + Rect.Width, int64_t{b.Left} + b.Width);
    const bool topOnDisplay = Rect.Top >= b.Top && Rect.Top < b.Top + b.Height - MinVisible / 2;
    if (right - left >= MinVisible && topOnDisplay) return true;
  }
  return false;
}

void FitClientSize(const WindowRect& Usable, int32_t FrameWidth, int32_t FrameHeight, int32_t MaxWidth,
                   int32_t MaxHeight, int32_t& Width, int32_t& Height) {
  constexpr int32_t MinSteps = 80;  // 640 x 480
  const int32_t maxSteps = std::min(MaxWidth / 8, MaxHeight / 6);
  const int32_t steps = std::min({(Usable.Width - FrameWidth) / 8, (Usable.Height - FrameHeight) / 6, maxSteps});
  // The floor yields to the maximum: a 320 x 240 maximum gives 40 steps, not 80. With 1364 x 698
  // left inside the frame and a 1280 x 960 maximum, min(170, 116, 160) gives 116 steps, so 928 x
  // 696.
  const int32_t chosen = std::max(steps, std::min(MinSteps, maxSteps));
  Width = chosen * 8;
  Height = chosen * 6;
}

WindowPlace ChooseWindowPlace(const std::vector<DisplayArea>& Displays, int CurrentDisplay, const WindowRect& Current,
                              int32_t FullWidth, int32_t FullHeight, int32_t FrameWidth, int32_t FrameHeight,
                              std::optional<std::pair<int32_t, int32_t>> Stored) {
  WindowPlace place;
  place.Outer = Current;
  place.ClientWidth = Current.Width - FrameWidth;
  place.ClientHeight = Current.Height - FrameHeight;
  if (Displays.empty()) return place;

  size_t target = CurrentDisplay >= 0 && size_t(CurrentDisplay) < Displays.size() ? size_t(CurrentDisplay) : 0;
  std::optional<WindowRect> stored;
  if (Stored) {
    const WindowRect at{Stored->first, Stored->second, Current.Width, Current.Height};
    // Displays are tested one at a time to learn which one holds the stored place; the first match
    // also supplies the usable area below.
    for (size_t i = 0; i < Displays.size(); ++i)
      if (RectReachable(at, {Displays[i]})) {
        target = i;
        stored = at;
        break;
      }
  }
  const WindowRect& usable = Displays[target].Usable;
  FitClientSize(usable, FrameWidth, FrameHeight, FullWidth, FullHeight, place.ClientWidth, place.ClientHeight);
  const bool shrunk = place.ClientWidth < FullWidth;
  place.Outer.Width = place.ClientWidth + FrameWidth;
  place.Outer.Height = place.ClientHeight + FrameHeight;
  if (stored) {
    stored->Width = place.Outer.Width;
    stored->Height = place.Outer.Height;
    // A full-size window may overhang the usable area here; a shrunk one that does is centred
    // below, still on the stored place's display.
    if (!shrunk || Inside(*stored, usable)) {
      place.Outer = *stored;
      return place;
    }
  }
  if (shrunk) {
    place.Outer.Left = Centre(usable.Left, usable.Width, place.Outer.Width);
    place.Outer.Top = Centre(usable.Top, usable.Height, place.Outer.Height);
  }
  return place;
}

}  // namespace platform
