#pragma once
// The main window: creation, placement, caption, the full-screen form, pointer visibility,
// and the event pump that hands window events to the handlers the main form registers.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/WindowPlace.h"

namespace platform {

struct KeyModifiers {
  bool Shift = false;
  bool Ctrl = false;
  bool Alt = false;
};

struct WindowHandlers {
  std::function<void()> Activate;    // the application came to the foreground
  std::function<void()> Deactivate;  // the application went to the background
  std::function<void(int Vk, KeyModifiers Modifiers)> KeyUp;
  // Wheel movement in Windows units: 120 per notch, positive away from the user.
  std::function<void(int32_t Delta)> Wheel;
  std::function<void(int32_t ClientWidth, int32_t ClientHeight)> Resize;
  // Answers whether the window may close now.
  std::function<bool()> CloseQuery;
  // The window closes: runs once, before the window is destroyed.
  std::function<void()> Close;
  // A file was dropped on the window (its path).
  std::function<void(const std::string& Path)> DropFile;
  // The full-screen form changed without the game asking (a browser leaving its full screen).
  std::function<void(bool FullScreen)> FullScreenChanged;
  // The event queue ran empty (delivered every time, the receiver keeps its own start flag).
  std::function<void()> Idle;
};

// Starts the window system; false (with a line on stderr) when no display can be opened.
bool InitApplication();
// Creates the main window hidden, centred, with an OpenGL-capable surface of the given
// client size and a minimum outer size. Answers its handle, 0 on failure.
uintptr_t CreateMainWindow(const std::string& Caption, int32_t ClientWidth, int32_t ClientHeight,
                           int32_t MinOuterWidth, int32_t MinOuterHeight);
uintptr_t MainWindowHandle();
bool MainWindowExists();
void SetWindowHandlers(WindowHandlers Handlers);
// Drops the resize handler, so that no later resize reaches a destroyed receiver.
void DetachResizeHandler();

// Shows the window in its normal (restored) state.
void ShowWindowNormal();
// Outer frame position and size, in screen pixels.
WindowRect GetWindowOuterRect();
void SetWindowPosition(int32_t Left, int32_t Top);
// The bounds of the display the main window is on (the first display without a window).
WindowRect DisplayRect();
// Every display with its whole and its usable area, and the one the window is on.
std::vector<DisplayArea> Displays();
int CurrentDisplayIndex();
// The frame's extra width and height (known once the window has been shown; 0 without a
// window manager).
void GetFrameSize(int32_t& Width, int32_t& Height);
// Outer place and size of the windowed form: the window's own while it is windowed, the
// one it returns to while it is in the full-screen form.
WindowRect GetWindowNormalRect();
// Sets the client size and the smallest outer size the user can shrink the window to.
void SetClientSize(int32_t Width, int32_t Height);
void SetMinimumOuterSize(int32_t Width, int32_t Height);
// Drawable size of the client area in pixels.
void GetClientSize(int32_t& Width, int32_t& Height);
void SetCaption(const std::string& Caption);
// Full-screen form: no border, covering the whole display; false returns to the sizeable
// window at its former place and size. False when the display's size is unknown and the
// window stays as it was.
bool SetFullScreenForm(bool FullScreen);
// Hides the pointer while it is over the window (true) or shows the normal arrow (false).
void SetPointerHidden(bool Hidden);
// The pointer's position in client pixels: over the window as its motion events left it
// (absolute and relative devices alike), elsewhere from the pointer's global position; it
// may lie outside the client area.
void GetCursorClientPos(int32_t& X, int32_t& Y);

// Delivers every waiting event to the handlers (what the renderer's loop calls).
void PumpMessages();
// Asks the window to close: the close query decides; an allowed close takes effect once
// control is back in RunMessageLoop, never inside a nested pump.
void CloseMainWindow();
// Runs until the main window has closed: events, idle notifications, deferred closing.
void RunMessageLoop();
// The clipboard's text (UTF-8), empty when it holds none; and putting text there.
std::string ClipboardText();
bool SetClipboardText(const std::string& Text);
// Releases the window system.
void ShutdownApplication();

}  // namespace platform
