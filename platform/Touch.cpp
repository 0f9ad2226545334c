/*
 * Feeds finger events to one TTouchPad and answers the game's questions about keys, clicks,
 * pointer and controls from it. All of it shares the single TouchState behind State(). The setters
 * record the client area and the mode and lay the pad out again only when something changed. A
 * finger event turns Shown on, other input turns it off, and while it is off the queries report
 * nothing held and nothing to draw.
 */
#include "platform/Touch.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

namespace platform {

namespace {

struct TouchState {
  TTouchPad Pad;
  bool Shown = false;
  TouchMode Mode = tmPlay;
  bool CanLeave = false, CanEdit = false;
  int32_t ClientW = 0, ClientH = 0;
  TouchRect Picture;
  // Starts stale so that the first finger gets a layout even if the setters were only called with
  // the default values and returned early.
  bool LayoutStale = true;
};

TouchState& State() {
  static TouchState state;
  return state;
}

// The client's pixels to a CSS pixel: a finger is as wide on every screen, whatever the
// canvas's backing store holds (the device's pixels, or the picture's own).
double Density() {
#ifdef __EMSCRIPTEN__
  int w = 0, h = 0;
  double cssW = 0, cssH = 0;
  emscripten_get_canvas_element_size("#canvas", &w, &h);
  emscripten_get_element_css_size("#canvas", &cssW, &cssH);
  // A 960-pixel store shown 1920 CSS pixels wide gives 0.5. The device's ratio stands in while the
  // canvas has no usable size.
  return w > 0 && cssW >= 1 ? w / cssW : emscripten_get_device_pixel_ratio();
#else
  return 1.0;
#endif
}

void Relayout() {
  TouchState& s = State();
  if (!s.LayoutStale) return;
  s.LayoutStale = false;
  s.Pad.SetLayout(s.Mode, TouchLayout(s.Mode, s.ClientW, s.ClientH, s.Picture, Density(), s.CanLeave, s.CanEdit), s.ClientW);
}

// Passes the pad the current time before its state is read, so asking can itself change what the
// pad holds.
bool Active() {
  TouchState& s = State();
  if (!s.Shown) return false;
  s.Pad.Expire(SDL_GetTicks());
  return true;
}

}  // namespace

void TouchFinger(int AKind, int64_t AId, float AX, float AY) {
  TouchState& s = State();
  // Shown before the pad sees the event, so the touch that brings the controls up already counts
  // as a press.
  s.Shown = true;
  Relayout();
  const int32_t x = static_cast<int32_t>(AX * static_cast<float>(s.ClientW));
  const int32_t y = static_cast<int32_t>(AY * static_cast<float>(s.ClientH));
  if (AKind == 0) s.Pad.Down(AId, x, y, SDL_GetTicks());
  else if (AKind == 1) s.Pad.Move(AId, x, y);
  else s.Pad.Up(AId, SDL_GetTicks());
}

void TouchOtherInput() {
  TouchState& s = State();
  // Returning here lets the pad be released once, on the change to hidden, however many keys or
  // mouse moves follow.
  if (!s.Shown) return;
  s.Shown = false;
  s.Pad.ReleaseAll();
}

void SetTouchArea(int32_t AClientW, int32_t AClientH, TouchRect APicture) {
  TouchState& s = State();
  if (s.ClientW == AClientW && s.ClientH == AClientH && s.Picture.X == APicture.X && s.Picture.Y == APicture.Y &&
      s.Picture.W == APicture.W && s.Picture.H == APicture.H)
    return;
  // A turned device or a resized page moves every control: nothing stays held across it.
  s.ClientW = AClientW;
  s.ClientH = AClientH;
  s.Picture = APicture;
  s.LayoutStale = true;
  Relayout();
}

void SetTouchMode(TouchMode AMode, bool ACanLeave, bool ACanEdit) {
  TouchState& s = State();
  if (s.Mode == AMode && s.CanLeave == ACanLeave && s.CanEdit == ACanEdit) return;
  s.Mode = AMode;
  s.CanLeave = ACanLeave;
  s.CanEdit = ACanEdit;
  s.LayoutStale = true;
  Relayout();
}

bool TouchKeyDown(int AVk) { return Active() && State().Pad.Holds(AVk); }

bool TouchClickHeld() { return Active() && State().Pad.ClickHeld(); }

// Does not go through Active, so asking for the pointer leaves the pad's timing alone.
bool TouchPointer(int32_t& AX, int32_t& AY) { return State().Shown && State().Pad.Pointer(AX, AY); }

std::vector<TouchControlView> TouchControlsToDraw() {
  std::vector<TouchControlView> out;
  if (!Active()) return out;
  const TTouchPad& pad = State().Pad;
  for (const TouchControl& c : pad.Controls()) out.push_back(TouchControlView{c.Button, c.Rect, pad.Pressed(c.Button)});
  return out;
}

}  // namespace platform
