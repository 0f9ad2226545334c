#pragma once
// Where the main window opens and how large: pure rules over a list of displays, so they
// can be checked without a display.
#include <cstdint>
#include <optional>
#include <vector>

namespace platform {

struct WindowRect {
  int32_t Left = 0, Top = 0, Width = 0, Height = 0;
};

struct DisplayArea {
  WindowRect Bounds;  // the whole display
  WindowRect Usable;  // without panels and docks
};

struct WindowPlace {
  WindowRect Outer;  // frame included
  int32_t ClientWidth = 0, ClientHeight = 0;
};

// True when a window of the given outer rect shows enough of itself on one of the
// displays to be grabbed and moved: its top edge (the title bar) on the display and at
// least 64 pixels of its width. A place stored on a display that is gone is not.
bool RectReachable(const WindowRect& Rect, const std::vector<DisplayArea>& Displays);

// The largest 4:3 client area, a whole multiple of 8 x 6 pixels and no larger than
// MaxWidth x MaxHeight, whose window (client plus frame) fits the usable area; never
// below 640 x 480, even when the usable area is smaller.
void FitClientSize(const WindowRect& Usable, int32_t FrameWidth, int32_t FrameHeight, int32_t MaxWidth,
                   int32_t MaxHeight, int32_t& Width, int32_t& Height);

// The window's place and size at start. Current is the window's outer rect now, Full the
// client size it is made for and Frame the frame's extra width and height. The window has
// its full size where the usable area holds it (and stays where it is), and otherwise
// shrinks by FitClientSize. A stored
// place is kept when it is reachable and, for a shrunk window, the window fits inside the
// usable area there; a shrunk window without one is centred in the usable area.
WindowPlace ChooseWindowPlace(const std::vector<DisplayArea>& Displays, int CurrentDisplay, const WindowRect& Current,
                              int32_t FullWidth, int32_t FullHeight, int32_t FrameWidth, int32_t FrameHeight,
                              std::optional<std::pair<int32_t, int32_t>> Stored);

}  // namespace platform
