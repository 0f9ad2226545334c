/*
 * Runs the game at a fixed update rate and brings each finished frame to the window, either by an
 * OpenGL swap or through a surface filled on the CPU. Init or InitHeadless comes first, then Loop,
 * which has LoopPass run the due updates and then FRender: that draws through DrawFrame, takes a
 * pending screenshot and swaps. Resize computes the letterboxed picture rectangle that the
 * viewport, the mouse mapping and the screenshot share. Without a context the game's procedures
 * still run, while the drawing calls here return early.
 */
#include "render/OGL.h"

#include "render/GL.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "engine/Input.h"
#include "engine/Sequence.h"
#include "engine/Settings.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/FrameLoop.h"
#include "platform/GLContext.h"
#include "platform/Memory.h"
#include "platform/Page.h"
#include "platform/PageCanvas.h"
#include "platform/Window.h"
#include "platform/WindowSurface.h"
#include "platform/Paths.h"
#include "platform/Touch.h"
#include "render/Camera.h"
#include "render/GLFramebuffers.h"
#include "render/TouchOverlay.h"

TOGL* OGL = nullptr;

namespace {

constexpr int32_t LogicalWidth = 640;
constexpr int32_t LogicalHeight = 480;

// Writes the low byte first whatever the machine's own byte order, as BMP requires: 0x4D42 becomes
// 42 4D, the letters BM. At + 1 must lie inside Out, since nothing here grows it.
void Put16(std::vector<uint8_t>& Out, size_t At, uint16_t Value) {
  Out[At] = static_cast<uint8_t>(Value & 0xFF);
  Out[At + 1] = static_cast<uint8_t>(Value >> 8);
}

void Put32(std::vector<uint8_t>& Out, size_t At, uint32_t Value) {
  for (int i = 0; i < 4; ++i) Out[At + i] = static_cast<uint8_t>((Value >> (8 * i)) & 0xFF);
}

}  // namespace

// 54 is the 14-byte file header plus the 40-byte info header; fields not written stay zero, which
// means uncompressed. A 640 x 480 picture gives 921600 bytes of pixels and a file size of 921654.
// No row padding is counted, so Width * 3 must be a multiple of 4; Resize ensures that by making
// RenderW a multiple of 8.
std::vector<uint8_t> BmpHeader(int32_t Width, int32_t Height) {
  std::vector<uint8_t> h(54, 0);
  const uint32_t imageSize = static_cast<uint32_t>(Width) * static_cast<uint32_t>(Height) * 3u;
  Put16(h, 0, 0x4D42);
  Put32(h, 2, imageSize + 54);
  Put32(h, 10, 54);
  Put32(h, 14, 40);
  Put32(h, 18, static_cast<uint32_t>(Width));
  Put32(h, 22, static_cast<uint32_t>(Height));
  Put16(h, 26, 1);
  Put16(h, 28, 24);
  Put32(h, 34, imageSize);
  return h;
}

// The lookup goes through the global OGL and not through this object, so it follows whichever
// renderer OGL points to and answers -1 while there is none.
TOGL::TOGL(uintptr_t ADrawHandle) : FDrawHandle(ADrawHandle) {
  // Sequences name their sprites; the renderer of the moment answers for them.
  SetSpriteIdLookup([](const std::string& AName) { return OGL ? OGL->Sprites().GetIdByName(AName) : -1; });
}

TOGL::~TOGL() {
  Active = false;
  FRenderProc = nullptr;
  FUpdateProc = nullptr;
}

void TOGL::Init(TRenderProc ARenderProc, TUpdateProc AnUpdateProc) {
  FHasContext = platform::CreateGLContext(FDrawHandle);
  FRenderProc = std::move(ARenderProc);
  FUpdateProc = std::move(AnUpdateProc);
  // Must precede Get_Ticks, which answers 0 as long as the frequency is not set.
  Timer_Freq = platform::PerformanceFrequency();
  FPS_Ticks = Get_Ticks();
  FPS_Last = 0;
  FPS_Current = 0;
  if (FHasContext) {
    // Both settings are read before StartContext, because choosing the present path there depends
    // on them.
    FRenderScaleSetting = Settings ? Settings->GetValue("Window", "RenderScale", -1) : -1;
    FPresentChoice = ParsePresentChoice(Settings ? Settings->GetValue("Window", "Present", "auto") : "auto");
    StartContext();
  }
  FSprites.LoadFromStream();
}

// Shared by Init and ContextRestored, so a fresh context gets the same state either way. It leaves
// the modelview matrix current, which the drawing methods rely on when they call glLoadIdentity:
// with the projection current they would wipe the mapping set here.
void TOGL::StartContext() {
  glshim::ContextMade();
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // Bottom is 480 and top is 0, so y grows downwards and one unit is one logical pixel, whatever
  // the window's size.
  glOrtho(0, LogicalWidth, LogicalHeight, 0, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  // A browser names its WebGL after itself; the renderer behind it is told apart.
  std::string renderer = platform::UnmaskedGLRenderer();
  if (renderer.empty())
    if (const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER))) renderer = name;
  // Has to be known before ChoosePresent, whose plan depends on it.
  FSoftware = IsSoftwareRenderer(renderer);
  ChoosePresent(FPresentChoice);
}

// The frame target and the layer cache drop their old objects before StartContext, which
// configures the frame target again through ChoosePresent.
void TOGL::ContextRestored() {
  if (!FHasContext) return;
  FFrameTarget.ContextMade();
  FFixedLayers.ContextMade();
  StartContext();
  FSprites.LoadImage();
  // Puts the last update one period back, so a single update is due at once and the time without a
  // context is not caught up.
  FUpsTicksOld = static_cast<int32_t>(static_cast<uint32_t>(Get_Ticks()) - static_cast<uint32_t>(FUpsMs));
}

void TOGL::InitHeadless() {
  FHasContext = false;
  Timer_Freq = platform::PerformanceFrequency();
  FPS_Ticks = Get_Ticks();
  FPS_Last = 0;
  FPS_Current = 0;
  FSprites.LoadFromStream();
}

void TOGL::Loop(int32_t UPS) {
  platform::SleepMs(1000);
  Active = true;
  // Whole milliseconds: 60 updates a second gives 16 ms, in effect 62.5 a second. Rates above 1000
  // would give a period of 0, with which the update loop in LoopPass would not end, so they fall
  // back to 16 as zero and negative rates do.
  FUpsMs = (UPS > 0 && UPS <= 1000) ? 1000 / UPS : 16;
  FUpsTicksOld = static_cast<int32_t>(static_cast<uint32_t>(Get_Ticks()) - static_cast<uint32_t>(FUpsMs));
  const int refreshRate = FHasContext ? platform::DisplayRefreshRate() : 0;
  // The expected time between frames in performance counter units, taking 60 Hz when the display's
  // rate is unknown or there is no context.
  FPacing.Reset(Timer_Freq / (refreshRate > 0 ? refreshRate : 60));
  FSlept = false;
  platform::RunFrames([this] { return LoopPass(); });
}

bool TOGL::LoopPass() {
  if (!Active) return false;
  if (FHasContext && platform::TakeRestoredGLContext()) ContextRestored();
  // The unsigned difference stays right when the tick count wraps: from 2147483640 to -2147483640
  // it gives 16, where a signed subtraction would overflow.
  auto since = [this](int32_t Now) {
    return static_cast<int32_t>(static_cast<uint32_t>(Now) - static_cast<uint32_t>(FUpsTicksOld));
  };
  platform::PumpMessages();
  bool updated = false;
  // Catches up on late time: 50 ms behind with a 16 ms period runs three updates and leaves 2 ms
  // for the next pass. If an update clears Active, the remaining rounds do nothing, as FUpdate and
  // FRender both check it.
  while (since(Get_Ticks()) >= FUpsMs) {
    FUpdate();
    // Advances by one period and not to the current time, so the remainder is kept and the average
    // rate does not drift.
    FUpsTicksOld = static_cast<int32_t>(static_cast<uint32_t>(FUpsTicksOld) + static_cast<uint32_t>(FUpsMs));
    updated = true;
  }
  // A frame that no update changed is drawn only when the display paces the swaps (or to
  // measure whether it does); otherwise the pass waits for the next update.
  if (!updated && Active && !FPacing.DisplayPaces() && !FPacing.WantsSample()) {
    const int32_t wait = FUpsMs - since(Get_Ticks());
    if (wait > 0) {
      platform::SleepMs(static_cast<uint32_t>(wait));
      FSlept = true;
    }
    return true;
  }
  FRender();
  // The flag says whether this frame followed the last without a sleep of ours; after a sleep the
  // interval says little about the display's own pace.
  FPacing.Presented(platform::PerformanceCounter(), !FSlept);
  FSlept = false;
  return true;
}

int32_t TOGL::Get_Ticks() const {
  if (Timer_Freq <= 0) return 0;
  const double ms = static_cast<double>(platform::PerformanceCounter()) * 1000.0 / static_cast<double>(Timer_Freq);
  // Keeps the low 32 bits of the milliseconds. Converting a double beyond the int32_t range
  // directly would be undefined, and the count passes that range after about 24.8 days.
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(ms))));
}

void TOGL::FUpdate() {
  if (!Active) return;
  if (FUpdateProc) FUpdateProc();
  // The back buffer holds nothing defined after a swap, so the shot is taken by the next
  // render, from the finished frame just before it is presented.
  if (Input.PrintScreen.isPressedUp(120)) FScreenShotPending = true;
}

bool TOGL::OffersPresent(TPresentPath APath) const {
  if (!FHasContext) return false;
  return APath == ppGL || (Framebuffers().Complete() && platform::WhyNoWindowSurface().empty());
}

bool TOGL::ChoosePresent(TPresentChoice AChoice) {
  FPresentChoice = AChoice;
  if (!FHasContext) return false;
  const TPresentPlan plan = PlanPresent(AChoice, FRenderScaleSetting, FSoftware);
  // Where no window surface can be had (a browser's canvas), auto means the GL path.
  if (plan.Path == ppCPU && AChoice == pcAuto && !OffersPresent(ppCPU)) {
    UseGLPresent();
    return true;
  }
  if (plan.Path == ppCPU) {
    const std::string why = FCpu.Start(FDrawHandle);
    if (why.empty()) {
      FPresent = ppCPU;
      FFrameTarget.Configure(plan.MaxScale, false, true);
      return true;
    }
    platform::DiagnosticNote("The game cannot present its frames on the CPU (" + why + "); it presents through OpenGL.");
  }
  UseGLPresent();
  // A CPU plan that gets here has failed to start, so the answer is false although the GL path now
  // works.
  return plan.Path == ppGL;
}

// Leaves FPresentChoice alone, so PresentChoice still reports what was asked for even when GL is
// the fallback.
void TOGL::UseGLPresent() {
  FCpu.Stop();
  FPresent = ppGL;
  // Auto keeps its meaning for this renderer; the CPU path is off whatever was chosen.
  const int32_t maxScale = PlanPresent(pcGL, FRenderScaleSetting, FSoftware).MaxScale;
  FFrameTarget.Configure(maxScale, false);
  // A page draws that 640 x 480 picture into a canvas of that size and lets the browser
  // stretch it, rather than stretching it itself.
  platform::SetPagePictureLogical(maxScale == 1);
  // Resize sets the viewport only when the size changes, so a new context or a change of path
  // needs it set here.
  glViewport(RenderX, RenderY, RenderW, RenderH);
}

bool TOGL::DrawFrame() {
  const TDrawnArea area{FClientW, FClientH, RenderX, RenderY, RenderW, RenderH};
  if (!FHasContext) {
    FRenderProc();
    return true;
  }
  const TFrameMethod method = FFrameTarget.Begin(area);
  FRenderProc();
  FFrameTarget.End(area);
  if (FPresent != ppCPU) {
    // Comes after End, so the overlay is laid over the finished picture in window coordinates and
    // may cover the bars too.
    DrawTouchOverlay(FClientW, FClientH);
    return true;
  }
  std::string why;
  if (method == fmFramebuffer && FCpu.Show(FFrameTarget, area, why)) return true;
  // Without the offscreen target the frame target has said why already.
  if (method == fmFramebuffer)
    platform::DiagnosticNote("The game cannot present its frames on the CPU any more (" + why +
                          "); it presents through OpenGL.");
  // The switch lasts beyond this frame. Returning false makes FRender skip the swap and keep a
  // pending screenshot for the next frame, which is drawn for GL.
  UseGLPresent();
  return false;
}

void TOGL::FRender() {
  if (!Active) return;
  const bool shown = !FRenderProc || DrawFrame();
  if (FScreenShotPending && shown) {
    FScreenShotPending = false;
    ScreenShot();
  }
  if (shown) Swap();
  if (Get_Ticks() >= FPS_Ticks) {
    // Counts from now and not from the old deadline, so a long pause is followed by one full
    // second of counting. The current frame is added below and belongs to the new second.
    FPS_Ticks = Get_Ticks() + 1000;
    FPS_Last = FPS_Current;
    FPS_Current = 0;
    platform::ReleaseFreeMemory();
  }
  FPS_Current += 1;
}

// Fits the largest 4:3 picture made of 8 x 6 blocks and centres it. At 1920 x 1080 the full width
// would need 1440 rows, so the height decides: 1440 x 1080 with RenderX 240. At 800 x 700 the
// width decides: 800 x 600 with RenderY 50.
void TOGL::Resize(uint32_t AWidth, uint32_t AHeight) {
  FClientW = static_cast<int32_t>(std::min<uint32_t>(AWidth, INT32_MAX));
  FClientH = static_cast<int32_t>(std::min<uint32_t>(AHeight, INT32_MAX));
  const int64_t byWx = static_cast<int64_t>(AWidth / 8) * 8;
  const int64_t byWy = static_cast<int64_t>(AWidth / 8) * 6;
  const int64_t byHx = static_cast<int64_t>(AHeight / 6) * 8;
  const int64_t byHy = static_cast<int64_t>(AHeight / 6) * 6;
  if (byWy <= static_cast<int64_t>(AHeight)) {
    RenderX = 0;
    RenderY = static_cast<int32_t>((static_cast<int64_t>(AHeight) - byWy) / 2);
    RenderW = static_cast<int32_t>(byWx);
    RenderH = static_cast<int32_t>(byWy);
  } else {
    RenderX = static_cast<int32_t>((static_cast<int64_t>(AWidth) - byHx) / 2);
    RenderY = 0;
    RenderW = static_cast<int32_t>(byHx);
    RenderH = static_cast<int32_t>(byHy);
  }
  // Zero keeps the fit above. A whole scale of 2 in a 1920 x 1080 window gives 1280 x 960 at 320,
  // 60.
  if (const int32_t whole = platform::PrefersWholePixelScale() ? platform::WholeScaleFit(FClientW, FClientH, RenderH) : 0) {
    RenderW = LogicalWidth * whole;
    RenderH = LogicalHeight * whole;
    RenderX = (FClientW - RenderW) / 2;
    RenderY = (FClientH - RenderH) / 2;
  }
  if (FHasContext) glViewport(RenderX, RenderY, RenderW, RenderH);
  propW = RenderW;
  propH = RenderH;
  // The bars are as high above as below, so the picture's top is RenderY from the top too.
  platform::SetTouchArea(FClientW, FClientH, platform::TouchRect{RenderX, RenderY, RenderW, RenderH});
}

int32_t TOGL::PixelScale() const {
  if (FFrameTarget.Scale() > 0) return FFrameTarget.Scale();
  // Both axes must have the same whole factor: 1280 x 960 gives 2, while 1440 x 1080 gives 0
  // because 1440 is not a multiple of 640.
  if (RenderW <= 0 || RenderW % LogicalWidth != 0 || RenderH * LogicalWidth != RenderW * LogicalHeight) return 0;
  return RenderW / LogicalWidth;
}

TPoint TOGL::CalcMouseCoords(TPoint AMouseFormCoords) const {
  // An empty drawn area (a minimized window) has no mapping; its answer is the origin.
  auto map = [](int32_t Pos, int32_t Offset, int32_t Size, int32_t Logical) -> int32_t {
    if (Size <= 0) return 0;
    // With RenderX 240 and a width of 1440, window position 960 maps to 320. Positions in the bars
    // are clamped to the nearest edge, and the far edge itself, 640 or 480, is a possible answer.
    double v = static_cast<double>(Pos - Offset) / Size * Logical;
    if (v < 0) v = 0;
    if (v > Logical) v = Logical;
    return static_cast<int32_t>(v);
  };
  return TPoint{map(AMouseFormCoords.X, RenderX, propW, LogicalWidth),
                map(AMouseFormCoords.Y, RenderY, propH, LogicalHeight)};
}

void TOGL::Clear() {
  if (!FHasContext) return;
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_ACCUM_BUFFER_BIT);
}

void TOGL::Swap() {
  if (!FHasContext) return;
  glshim::Flush();
  if (FPresent == ppCPU) FCpu.Present();
  else platform::SwapGLBuffers();
}

void TOGL::Blend(TBlend ABlend) {
  if (!FHasContext) return;
  switch (ABlend) {
    case blNone: glDisable(GL_BLEND); break;
    case blSub:
      glEnable(GL_BLEND);
      // Ordinary alpha blending: the source counts by its alpha and the destination by the rest.
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case blAdd:
      glEnable(GL_BLEND);
      // Adds the source, weighted by its alpha, to what is there, so it can brighten but not
      // darken.
      glBlendFunc(GL_SRC_ALPHA, GL_ONE);
      break;
    case blMult:
      glEnable(GL_BLEND);
      // Multiplies the two colours: a white source leaves the destination as it is and a black one
      // turns it black.
      glBlendFunc(GL_ZERO, GL_SRC_COLOR);
      break;
  }
}

void TOGL::Color(float R, float G, float B, float A) {
  if (FHasContext) glColor4f(R, G, B, A);
}

void TOGL::Color(uint8_t R, uint8_t G, uint8_t B, uint8_t A) {
  if (FHasContext) glColor4ub(R, G, B, A);
}

void TOGL::Color(TRGB AColor) { Color(AColor.R, AColor.G, AColor.B, static_cast<uint8_t>(255)); }

void TOGL::Color(TRGBA AColor) { Color(AColor.R, AColor.G, AColor.B, AColor.A); }

void TOGL::DrawLine(TPoint Point1, TPoint Point2) {
  if (!FHasContext) return;
  // Both ends beyond the same edge, by more than the line's width: nothing to send.
  constexpr int32_t m = 2;
  // A line from X -10 to -5 is dropped, but one from -5 to 700 is sent, since it may cross the
  // screen.
  if ((Point1.X < -m && Point2.X < -m) || (Point1.X > LogicalWidth + m && Point2.X > LogicalWidth + m) ||
      (Point1.Y < -m && Point2.Y < -m) || (Point1.Y > LogicalHeight + m && Point2.Y > LogicalHeight + m))
    return;
  // Texturing stays off and the modelview matrix stays at identity afterwards, so textured drawing
  // that follows must enable it again.
  glDisable(GL_TEXTURE_2D);
  glLoadIdentity();
  glLineWidth(2);
  glBegin(GL_LINES);
  glVertex2i(Point1.X, Point1.Y);
  glVertex2i(Point2.X, Point2.Y);
  glEnd();
}

void TOGL::CamDrawLine(TPoint Point1, TPoint Point2) {
  const TPoint ul = Camera.GetUpperLeft();
  DrawLine(TPoint{Point1.X - ul.X, Point1.Y - ul.Y}, TPoint{Point2.X - ul.X, Point2.Y - ul.Y});
}

void TOGL::DrawPoints(const std::vector<TPoint>& PointsAr) {
  if (!FHasContext || PointsAr.empty()) return;
  glDisable(GL_TEXTURE_2D);
  glLoadIdentity();
  glBegin(GL_POINTS);
  for (const TPoint& p : PointsAr) glVertex2i(p.X, p.Y);
  glEnd();
}

void TOGL::DrawGrid() {
  // The casts select the byte overload; plain int literals would convert equally well to float and
  // make the call ambiguous. The colour stays current after the grid.
  Color(static_cast<uint8_t>(255), static_cast<uint8_t>(0), static_cast<uint8_t>(255), static_cast<uint8_t>(32));
  for (int32_t i = 0; i <= 30; ++i) {
    CamDrawLine(TPoint{32 * i, 0}, TPoint{32 * i, 3000});
    CamDrawLine(TPoint{0, 32 * i}, TPoint{3000, 32 * i});
  }
}

// Reads the back buffer on the GL path, so it must run after the frame is drawn and before Swap,
// as FRender does.
bool TOGL::ScreenShot() {
  if (!FHasContext) {
    platform::DebugOutput("Screenshot skipped: there is no drawing context.");
    return false;
  }
  if (!Settings) {
    platform::DebugOutput("Screenshot skipped: the settings store (and so its folder) does not exist.");
    return false;
  }
  const int32_t Width = RenderW;
  const int32_t Height = RenderH;
  const platform::LocalDateTime now = platform::Now();
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "Grimhollow %4.4d-%2.2d-%2.2d %2.2d_%2.2d_%2.2d", now.Year, now.Month, now.Day,
                now.Hour, now.Minute, now.Second);

  // A negative dimension counts as zero, which leaves no pixels and a file of just the header.
  const size_t size = static_cast<size_t>(Width > 0 ? Width : 0) * static_cast<size_t>(Height > 0 ? Height : 0) * 3;
  std::vector<uint8_t> pixels(size);
  if (FPresent == ppCPU) {
    // The picture as the window shows it, scaled.
    pixels = FCpu.DrawnAreaBgr();
    // Keeps the data as long as the header announces, cutting it or filling up with zeros if the
    // CPU picture has another size.
    pixels.resize(size);
  } else if (!pixels.empty()) {
    glFinish();
    // Packs the rows without gaps, to match the buffer's size. OpenGL returns the bottom row first
    // and here in BGR order, which is the layout of the BMP, so no conversion is needed.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(RenderX, RenderY, Width, Height, GL_BGR, GL_UNSIGNED_BYTE, pixels.data());
  }

  // A second shot in the same second gets a counter in its name instead of replacing the first.
  std::string name, why;
  std::FILE* f = platform::CreateNewFile(Settings->AppPath() + stamp, ".bmp", name, why);
  if (!f) {
    platform::DebugOutput("Cannot write the screenshot \"" + Settings->AppPath() + stamp + ".bmp\": " + why);
    return false;
  }
  const std::vector<uint8_t> header = BmpHeader(Width, Height);
  bool ok = std::fwrite(header.data(), 1, header.size(), f) == header.size();
  if (ok && !pixels.empty()) ok = std::fwrite(pixels.data(), 1, pixels.size(), f) == pixels.size();
  // Closing writes out what is still buffered, so a full disk may show up only here; the result
  // counts before the file is announced.
  if (std::fclose(f) != 0) ok = false;
  if (!ok) {
    platform::DebugOutput("Cannot write the screenshot \"" + name + "\": " + std::strerror(errno));
    // Removes the partial file, so no broken picture is left behind.
    std::remove(name.c_str());
  } else {
    if (OnScreenShot) OnScreenShot(name);
    platform::OfferFile(name);
  }
  return ok;
}
