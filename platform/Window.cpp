#include "platform/Window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "platform/Gamepad.h"
#include "platform/Keys.h"
#include "platform/Page.h"
#include "platform/PageCanvas.h"
#include "platform/Paths.h"
#include "platform/Touch.h"

namespace platform {

namespace {

// In a browser page the page sizes the canvas (scaled to the browser's window) and owns the
// full-screen form; the window neither moves nor sizes itself.
#ifdef __EMSCRIPTEN__
constexpr bool InPage = true;
#else
constexpr bool InPage = false;
#endif

struct MainWindowState {
  SDL_Window* Window = nullptr;
  WindowHandlers Handlers;
  std::string Caption;
  bool ClosePending = false;
  bool FullScreen = false;
  WindowRect NormalRect;    // outer rect before the full-screen form
  WindowRect NormalClient;  // client place and size before the full-screen form
  int32_t MinOuterWidth = 0, MinOuterHeight = 0;
  // An outer position asked for while the window is hidden: the frame's size is known only
  // once the window shows, so the position is set again then.
  bool PositionPending = false;
  int32_t PendingLeft = 0, PendingTop = 0;
  std::array<Uint16, SDL_NUM_SCANCODES> ModifiersAtPress{};
};

MainWindowState& State() {
  static MainWindowState state;
  return state;
}

// The pixels of a page's canvas, which the page (FitPageCanvas) sizes, not SDL.
#ifdef __EMSCRIPTEN__
void PageCanvasSize(int& Width, int& Height) { emscripten_get_canvas_element_size("#canvas", &Width, &Height); }
#else
void PageCanvasSize(int& Width, int& Height) { Width = Height = 0; }
#endif

void Borders(int& Top, int& Left, int& Bottom, int& Right) {
  Top = Left = Bottom = Right = 0;
  if (State().Window && !(SDL_GetWindowFlags(State().Window) & SDL_WINDOW_BORDERLESS))
    SDL_GetWindowBordersSize(State().Window, &Top, &Left, &Bottom, &Right);
}

// A window manager reports a frame's size a moment after it adds or removes the frame;
// until then a place set for the client would be off by the frame. Waits (briefly) until
// the frame is reported as Present.
void AwaitFrame(bool Present) {
  const Uint32 until = SDL_GetTicks() + 500;
  for (;;) {
    SDL_PumpEvents();
    int top, left, bottom, right;
    SDL_GetWindowBordersSize(State().Window, &top, &left, &bottom, &right);
    if ((top + left + bottom + right > 0) == Present || SDL_TICKS_PASSED(SDL_GetTicks(), until)) return;
    SDL_Delay(5);
  }
}

// Whether a window manager framed the window before it took the full-screen form.
bool WindowedWithFrame() {
  const MainWindowState& s = State();
  return s.NormalRect.Width != s.NormalClient.Width || s.NormalRect.Height != s.NormalClient.Height;
}

void ApplyMinimumSize() {
  MainWindowState& s = State();
  if (!s.Window) return;
  int top, left, bottom, right;
  Borders(top, left, bottom, right);
  int w = s.MinOuterWidth - left - right;
  int h = s.MinOuterHeight - top - bottom;
  SDL_SetWindowMinimumSize(s.Window, w > 1 ? w : 1, h > 1 ? h : 1);
}

void NotifyResize() {
  MainWindowState& s = State();
  if (!s.Handlers.Resize || !s.Window) return;
  int32_t w, h;
  GetClientSize(w, h);
  s.Handlers.Resize(w, h);
}

void RequestClose() {
  MainWindowState& s = State();
  if (!s.Window || s.ClosePending) return;
  if (!s.Handlers.CloseQuery || s.Handlers.CloseQuery()) s.ClosePending = true;
}

int MouseButtonCode(Uint8 Button) {
  switch (Button) {
    case SDL_BUTTON_LEFT: return vkLButton;
    case SDL_BUTTON_RIGHT: return vkRButton;
    case SDL_BUTTON_MIDDLE: return vkMButton;
    default: return 0;
  }
}

void Dispatch(const SDL_Event& Event) {
  MainWindowState& s = State();
  switch (Event.type) {
    case SDL_QUIT:
      // SIGTERM and SIGINT arrive here: treat them as the user closing the window.
      RequestClose();
      break;
    case SDL_WINDOWEVENT:
      if (!s.Window || Event.window.windowID != SDL_GetWindowID(s.Window)) break;
      switch (Event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: RequestClose(); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          if (s.Handlers.Activate) s.Handlers.Activate();
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          if (s.Handlers.Deactivate) s.Handlers.Deactivate();
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED: NotifyResize(); break;
        case SDL_WINDOWEVENT_SHOWN: ApplyMinimumSize(); break;
        default: break;
      }
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      TouchFinger(Event.type == SDL_FINGERDOWN ? 0 : Event.type == SDL_FINGERMOTION ? 1 : 2,
                  static_cast<int64_t>(Event.tfinger.fingerId), Event.tfinger.x, Event.tfinger.y);
      break;
    case SDL_MOUSEMOTION:
      if (Event.motion.which != SDL_TOUCH_MOUSEID) TouchOtherInput();
      break;
    case SDL_KEYDOWN:
      TouchOtherInput();
      if (Event.key.keysym.scancode < SDL_NUM_SCANCODES) s.ModifiersAtPress[Event.key.keysym.scancode] = Event.key.keysym.mod;
      if (!Event.key.repeat && !KeysScripted()) {
        const int vk = VirtualKeyOfScancode(Event.key.keysym.scancode);
        NoteKeyEvent(vk, true);
        NoteTypedKey(vk, (Event.key.keysym.mod & KMOD_SHIFT) != 0);
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (Event.type == SDL_MOUSEBUTTONDOWN && Event.button.which != SDL_TOUCH_MOUSEID) TouchOtherInput();
      if (!KeysScripted()) NoteKeyEvent(MouseButtonCode(Event.button.button), Event.type == SDL_MOUSEBUTTONDOWN);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (!KeysScripted()) NotePadButton(Event.cbutton.button, Event.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    case SDL_KEYUP:
      if (!KeysScripted()) NoteKeyEvent(VirtualKeyOfScancode(Event.key.keysym.scancode), false);
      if (s.Handlers.KeyUp) {
        // Alt+Enter also counts when Alt is let go a moment before Enter: the modifiers held
        // when the key went down are added to those still held.
        Uint16 mod = Event.key.keysym.mod;
        if (Event.key.keysym.scancode < SDL_NUM_SCANCODES) {
          mod |= s.ModifiersAtPress[Event.key.keysym.scancode];
          s.ModifiersAtPress[Event.key.keysym.scancode] = 0;
        }
        KeyModifiers m;
        m.Shift = (mod & KMOD_SHIFT) != 0;
        m.Ctrl = (mod & KMOD_CTRL) != 0;
        m.Alt = (mod & KMOD_ALT) != 0;
        const int vk = VirtualKeyOfScancode(Event.key.keysym.scancode);
        if (vk) s.Handlers.KeyUp(vk, m);
      }
      break;
    case SDL_MOUSEWHEEL:
      if (s.Handlers.Wheel && Event.wheel.y != 0) {
        int32_t y = Event.wheel.y;
        if (Event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
        s.Handlers.Wheel(y * 120);
      }
      break;
    case SDL_DROPFILE:
      if (Event.drop.file) {
        const std::string path = Event.drop.file;
        SDL_free(Event.drop.file);
        if (s.Handlers.DropFile) s.Handlers.DropFile(path);
      }
      break;
    default: break;
  }
}

// Drivers SDL may settle on when it finds no display: they draw into memory only.
bool InvisibleVideoDriver(const char* Name) {
  if (!Name) return false;
  for (const char* invisible : {"offscreen", "dummy", "evdev"})
    if (SDL_strcasecmp(Name, invisible) == 0) return true;
  return false;
}

// The drivers that show windows, in SDL's own order, as a list SDL_VIDEODRIVER accepts.
std::string VisibleVideoDrivers() {
  std::string list;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const char* driver = SDL_GetVideoDriver(i);
    if (!InvisibleVideoDriver(driver)) list += (list.empty() ? "" : ",") + std::string(driver);
  }
  return list;
}

// The display variables, for the message that no display could be opened.
std::string DisplayVariables() {
  std::string text;
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = SDL_getenv(variable);
    text += (text.empty() ? "" : ", ") + std::string(variable) +
            (value && *value ? "=" + std::string(value) : " is not set");
  }
  return text;
}

// The pointer relative to the window, asked of the X server itself: SDL's copy of the
// global position follows relative motion only, and under a window manager its idea of the
// window's place can be off by the frame. False where the window is not an X11 one.
#ifdef __EMSCRIPTEN__
bool PointerFromX11(SDL_Window*, int&, int&) { return false; }
#else
bool PointerFromX11(SDL_Window* W, int& X, int& Y) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(W, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  using Query = int (*)(Display*, ::Window, ::Window*, ::Window*, int*, int*, int*, int*, unsigned*);
  static const Query query = [] {
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    return x11 ? reinterpret_cast<Query>(dlsym(x11, "XQueryPointer")) : nullptr;
  }();
  if (!query) return false;
  ::Window root, child;
  int rootX, rootY;
  unsigned mask;
  return query(info.info.x11.display, info.info.x11.window, &root, &child, &rootX, &rootY, &X, &Y, &mask) != 0;
}
#endif

void FinishClose() {
  MainWindowState& s = State();
  s.ClosePending = false;
  if (s.Handlers.Close) s.Handlers.Close();
  if (s.Window) {
    SDL_DestroyWindow(s.Window);
    s.Window = nullptr;
  }
}

}  // namespace

bool InitApplication() {
  // Closing the window is a request the game answers; SDL must not turn it into a quit.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // A finger is not a mouse here: the touch controls (Touch.h) decide what it does.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  // Without a display SDL would fall back to a driver that draws into memory only, and the
  // game would run unseen. Unless SDL_VIDEODRIVER asks for a driver, only those that show
  // windows may start; the variable is set for SDL_Init alone.
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  const bool choose = !asked || !*asked;
  const std::string visible = VisibleVideoDrivers();
  if (choose && !visible.empty()) setenv("SDL_VIDEODRIVER", visible.c_str(), 1);
  const bool started = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
  const std::string error = started ? std::string() : SDL_GetError();
  if (choose && asked) setenv("SDL_VIDEODRIVER", "", 1);
  else if (choose) unsetenv("SDL_VIDEODRIVER");
  if (started && choose && InvisibleVideoDriver(SDL_GetCurrentVideoDriver())) {
    DebugOutput("Grimhollow needs a display: SDL has no window system driver (" + DisplayVariables() + ")");
    SDL_Quit();
    return false;
  }
  if (!started) {
    DebugOutput("Grimhollow needs a display: " + error + " (" + DisplayVariables() + ")");
    return false;
  }
  StartGamepads();
  return true;
}

uintptr_t CreateMainWindow(const std::string& Caption, int32_t ClientWidth, int32_t ClientHeight,
                           int32_t MinOuterWidth, int32_t MinOuterHeight) {
  MainWindowState& s = State();
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
#ifdef __EMSCRIPTEN__
  // The game never tests depth; a page's WebGL then keeps no depth buffer to clear each frame.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  // WebGL is OpenGL ES 2.0, which the browser's GL 1.x emulation draws with.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
#endif
  s.Window = SDL_CreateWindow(Caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ClientWidth,
                              ClientHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
  if (!s.Window) {
    DebugOutput(std::string("Cannot create the main window: ") + SDL_GetError());
    return 0;
  }
  s.Caption = Caption;
  s.MinOuterWidth = MinOuterWidth;
  s.MinOuterHeight = MinOuterHeight;
  s.ClosePending = false;
  s.FullScreen = false;
  ApplyMinimumSize();
  return reinterpret_cast<uintptr_t>(s.Window);
}

uintptr_t MainWindowHandle() { return reinterpret_cast<uintptr_t>(State().Window); }

bool MainWindowExists() { return State().Window != nullptr; }

void SetWindowHandlers(WindowHandlers Handlers) { State().Handlers = std::move(Handlers); }

void DetachResizeHandler() { State().Handlers.Resize = nullptr; }

void ShowWindowNormal() {
  SDL_Window* w = State().Window;
  if (!w) return;
  SDL_ShowWindow(w);
  SDL_RestoreWindow(w);
  SDL_PumpEvents();
  if (State().PositionPending) SetWindowPosition(State().PendingLeft, State().PendingTop);
  ApplyMinimumSize();
}

WindowRect GetWindowOuterRect() {
  WindowRect r;
  SDL_Window* w = State().Window;
  if (!w) return r;
  int x, y, cw, ch, top, left, bottom, right;
  SDL_GetWindowPosition(w, &x, &y);
  SDL_GetWindowSize(w, &cw, &ch);
  Borders(top, left, bottom, right);
  r.Left = x - left;
  r.Top = y - top;
  r.Width = cw + left + right;
  r.Height = ch + top + bottom;
  return r;
}

void SetWindowPosition(int32_t Left, int32_t Top) {
  SDL_Window* w = State().Window;
  if (!w || InPage) return;
  int top, left, bottom, right;
  Borders(top, left, bottom, right);
  SDL_SetWindowPosition(w, Left + left, Top + top);
  const bool hidden = (SDL_GetWindowFlags(w) & SDL_WINDOW_HIDDEN) != 0;
  State().PositionPending = hidden;
  State().PendingLeft = Left;
  State().PendingTop = Top;
}

WindowRect DisplayRect() {
  SDL_Rect b;
  if (SDL_GetDisplayBounds(CurrentDisplayIndex(), &b) != 0) return WindowRect{};
  return WindowRect{b.x, b.y, b.w, b.h};
}

std::vector<DisplayArea> Displays() {
  std::vector<DisplayArea> out;
  const int count = SDL_GetNumVideoDisplays();
  for (int i = 0; i < count; ++i) {
    SDL_Rect b, u;
    if (SDL_GetDisplayBounds(i, &b) != 0) continue;
    if (SDL_GetDisplayUsableBounds(i, &u) != 0) u = b;
    out.push_back(DisplayArea{{b.x, b.y, b.w, b.h}, {u.x, u.y, u.w, u.h}});
  }
  return out;
}

int CurrentDisplayIndex() {
  const int index = State().Window ? SDL_GetWindowDisplayIndex(State().Window) : 0;
  return index < 0 ? 0 : index;
}

void GetFrameSize(int32_t& Width, int32_t& Height) {
  int top, left, bottom, right;
  Borders(top, left, bottom, right);
  Width = left + right;
  Height = top + bottom;
}

WindowRect GetWindowNormalRect() { return State().FullScreen ? State().NormalRect : GetWindowOuterRect(); }

void SetClientSize(int32_t Width, int32_t Height) {
  if (State().Window && !InPage) SDL_SetWindowSize(State().Window, Width, Height);
}

void SetMinimumOuterSize(int32_t Width, int32_t Height) {
  State().MinOuterWidth = Width;
  State().MinOuterHeight = Height;
  ApplyMinimumSize();
}

void GetClientSize(int32_t& Width, int32_t& Height) {
  Width = Height = 0;
  SDL_Window* w = State().Window;
  if (!w) return;
  int cw = 0, ch = 0;
  if (InPage) PageCanvasSize(cw, ch);
  else if (SDL_GL_GetCurrentContext()) SDL_GL_GetDrawableSize(w, &cw, &ch);
  else SDL_GetWindowSize(w, &cw, &ch);
  if (SDL_GetWindowFlags(w) & SDL_WINDOW_MINIMIZED) cw = ch = 0;
  Width = cw;
  Height = ch;
}

void SetCaption(const std::string& Caption) {
  MainWindowState& s = State();
  if (!s.Window || Caption == s.Caption) return;
  s.Caption = Caption;
  SDL_SetWindowTitle(s.Window, Caption.c_str());
}

bool SetFullScreenForm(bool FullScreen) {
  MainWindowState& s = State();
  if (!s.Window) return false;
  if (InPage) {
    SetPageFullScreen(FullScreen);
    s.FullScreen = FullScreen;
    return true;
  }
  if (FullScreen == s.FullScreen) return true;
  if (FullScreen) {
    // Our own geometry instead of the window manager's maximize: it also works where no
    // window manager runs, and covers the whole display as a borderless maximized window.
    s.NormalRect = GetWindowOuterRect();
    SDL_GetWindowPosition(s.Window, &s.NormalClient.Left, &s.NormalClient.Top);
    SDL_GetWindowSize(s.Window, &s.NormalClient.Width, &s.NormalClient.Height);
    const WindowRect bounds = DisplayRect();
    if (bounds.Width <= 0 || bounds.Height <= 0) return false;
    SDL_SetWindowBordered(s.Window, SDL_FALSE);
    if (WindowedWithFrame()) AwaitFrame(false);
    SDL_SetWindowMinimumSize(s.Window, 1, 1);
    SDL_SetWindowPosition(s.Window, bounds.Left, bounds.Top);
    SDL_SetWindowSize(s.Window, bounds.Width, bounds.Height);
    SDL_RaiseWindow(s.Window);
  } else {
    // The client's own place and size come back, whatever the frame around them.
    SDL_SetWindowBordered(s.Window, SDL_TRUE);
    SDL_RestoreWindow(s.Window);
    if (WindowedWithFrame()) AwaitFrame(true);
    SDL_SetWindowSize(s.Window, s.NormalClient.Width, s.NormalClient.Height);
    SDL_SetWindowPosition(s.Window, s.NormalClient.Left, s.NormalClient.Top);
    ApplyMinimumSize();
  }
  s.FullScreen = FullScreen;
  NotifyResize();
  return true;
}

void SetPointerHidden(bool Hidden) {
  SDL_ShowCursor(Hidden ? SDL_DISABLE : SDL_ENABLE);
}

void GetCursorClientPos(int32_t& X, int32_t& Y) {
  X = Y = 0;
  SDL_Window* w = State().Window;
  if (!w || TouchPointer(X, Y)) return;
  // Over the window its own state follows every motion event, absolute ones from tablets
  // and remote desktops too. Elsewhere that state stays where the pointer left, so the
  // global position takes over (the caller clamps it to the drawn area).
  int mx, my;
  if (SDL_GetMouseFocus() == w) {
    SDL_GetMouseState(&mx, &my);
  } else if (!PointerFromX11(w, mx, my)) {
    int wx, wy;
    SDL_GetGlobalMouseState(&mx, &my);
    SDL_GetWindowPosition(w, &wx, &wy);
    mx -= wx;
    my -= wy;
  }
  int pw = 0, ph = 0, cw = 0, ch = 0;
  SDL_GetWindowSize(w, &cw, &ch);
  if (InPage) PageCanvasSize(pw, ph);
  else if (SDL_GL_GetCurrentContext()) SDL_GL_GetDrawableSize(w, &pw, &ph);
  // Window coordinates are points; on a high-density display the client has more pixels.
  if (cw > 0 && pw > 0 && pw != cw) {
    X = mx * pw / cw;
    Y = my * ph / ch;
  } else {
    X = mx;
    Y = my;
  }
}

namespace {

#ifdef __EMSCRIPTEN__
// The canvas follows the game area the page gives it (#stage) as FitPageCanvasTo says: the
// device's own pixels, so the browser scales nothing and the pixel art stays sharp, or the
// picture's own 640 x 480 scaled up by the browser when the game draws it at that size.
void FitPageCanvas() {
  double stageW = 0, stageH = 0;
  if (emscripten_get_element_css_size("#stage", &stageW, &stageH) != EMSCRIPTEN_RESULT_SUCCESS) return;
  const PageCanvasFit fit = FitPageCanvasTo(stageW, stageH, emscripten_get_device_pixel_ratio(), PagePictureLogical());
  if (fit.Width <= 0 || fit.Height <= 0) return;
  int haveW = 0, haveH = 0;
  double cssW = 0, cssH = 0;
  emscripten_get_canvas_element_size("#canvas", &haveW, &haveH);
  emscripten_get_element_css_size("#canvas", &cssW, &cssH);
  if (haveW == fit.Width && haveH == fit.Height && std::fabs(cssW - fit.CssWidth) < 0.5 &&
      std::fabs(cssH - fit.CssHeight) < 0.5)
    return;
  emscripten_set_canvas_element_size("#canvas", fit.Width, fit.Height);
  emscripten_set_element_css_size("#canvas", fit.CssWidth, fit.CssHeight);
  SetPageSmoothScaling(fit.Smooth);
  NotifyResize();
}
#else
void FitPageCanvas() {}
#endif

// In a page the browser owns the full screen and can leave it by itself; the form follows it.
void FollowPageFullScreen() {
  MainWindowState& s = State();
  bool shown = false;
  if (!InPage || !s.Window || !PageFullScreenSettled(shown) || shown == s.FullScreen) return;
  s.FullScreen = shown;
  if (s.Handlers.FullScreenChanged) s.Handlers.FullScreenChanged(shown);
}

}  // namespace

void PumpMessages() {
  if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
  SDL_Event event;
  while (SDL_PollEvent(&event)) Dispatch(event);
  FollowPageFullScreen();
  if (InPage) FitPageCanvas();
}

void CloseMainWindow() { RequestClose(); }

void RunMessageLoop() {
  MainWindowState& s = State();
  while (s.Window) {
    SDL_Event event;
    while (s.Window && !s.ClosePending && SDL_PollEvent(&event)) Dispatch(event);
    if (s.ClosePending) {
      FinishClose();
      break;
    }
    if (s.Handlers.Idle) s.Handlers.Idle();
    if (s.ClosePending) {
      FinishClose();
      break;
    }
    if (s.Window && SDL_WaitEventTimeout(&event, 100)) Dispatch(event);
  }
}

void ShutdownApplication() {
  if (State().Window) {
    SDL_DestroyWindow(State().Window);
    State().Window = nullptr;
  }
  StopGamepads();
  SDL_Quit();
}

std::string ClipboardText() {
  if (!SDL_HasClipboardText()) return std::string();
  char* text = SDL_GetClipboardText();
  const std::string result = text ? text : "";
  SDL_free(text);
  return result;
}

bool SetClipboardText(const std::string& Text) { return SDL_SetClipboardText(Text.c_str()) == 0; }

}  // namespace platform
