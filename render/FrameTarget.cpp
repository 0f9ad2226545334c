/*
 * Draws a 640 x 480 logical picture at a whole-number scale into a texture, then stretches it over
 * the drawn area or hands its pixels to the CPU. Begin chooses the method for the frame and sets
 * the viewport, the caller draws, and End or, in read-back mode, ReadBack finishes according to
 * that choice. A failed preparation is remembered, so later frames draw directly until Configure
 * or ContextMade allows another try.
 */
#include "render/FrameTarget.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/GLContext.h"
#include "platform/Paths.h"
#include "render/GLFramebuffers.h"

namespace {

constexpr int32_t LogicalWidth = 640;
constexpr int32_t LogicalHeight = 480;

}  // namespace

TFrameTarget::~TFrameTarget() {
  if (platform::HasGLContext()) Release();
}

void TFrameTarget::Configure(int32_t AMaxScale, bool APreferCopy, bool AReadBack) {
  FMaxScale = std::max(0, AMaxScale);
  FPreferCopy = APreferCopy;
  FReadBack = AReadBack;
  FFailed = false;
}

bool TFrameTarget::Prepare(int32_t AScale, TFrameMethod AMethod) {
  if (FTarget.Texture != 0 && FScale == AScale && FPreparedMethod == AMethod) return true;
  Release();
  const int32_t w = LogicalWidth * AScale, h = LogicalHeight * AScale;
  // The texture's sides are kept apart from the picture's size, because End divides one by the
  // other to find the part of the texture to show.
  FTexW = TextureSide(w);
  FTexH = TextureSide(h);
  const std::string why = FTarget.Make(FTexW, FTexH, GL_CLAMP, AMethod == fmFramebuffer);
  if (!why.empty()) {
    platform::DiagnosticNote("The renderer cannot draw offscreen at " + std::to_string(w) + " x " + std::to_string(h) +
                          " (" + why + (FReadBack ? "); it presents through OpenGL." : "); it draws straight into the window."));
    Release();
    FFailed = true;
    return false;
  }
  FScale = AScale;
  FPreparedMethod = AMethod;
  return true;
}

TFrameMethod TFrameTarget::Begin(const TDrawnArea& Area) {
  FMethod = fmDirect;
  // The largest whole scale that fits: an area of 1600 x 1200 with a maximum of 4 gives min(4, 2,
  // 2) = 2, a picture of 1280 x 960.
  const int32_t scale = std::min({FMaxScale, Area.W / LogicalWidth, Area.H / LogicalHeight});
  if (FReadBack) {
    // Read-back needs the framebuffer even where no scale fits, hence at least 1.
    if (!FFailed && Framebuffers().Complete() && Prepare(std::max(1, scale), fmFramebuffer)) FMethod = fmFramebuffer;
    else FFailed = true;
  } else if (!FFailed && scale > 0 && Area.W != LogicalWidth * scale) {
    // (A drawn area of exactly that size would get the same pixels for more work.)
    const TFrameMethod method = !FPreferCopy && Framebuffers().Complete() ? fmFramebuffer : fmCopy;
    if (Prepare(scale, method)) FMethod = method;
  }
  if (FMethod == fmDirect) {
    glViewport(Area.X, Area.Y, Area.W, Area.H);
    return FMethod;
  }
  if (FMethod == fmFramebuffer) Framebuffers().Bind(GL_FRAMEBUFFER, FTarget.Framebuffer);
  glViewport(0, 0, LogicalWidth * FScale, LogicalHeight * FScale);
  return FMethod;
}

void TFrameTarget::End(const TDrawnArea& Area) {
  // When reading back, the framebuffer stays bound here, because ReadBack still has to read from
  // it.
  if (FMethod == fmDirect || FReadBack) return;
  const int32_t w = LogicalWidth * FScale, h = LogicalHeight * FScale;
  if (FMethod == fmFramebuffer) {
    Framebuffers().Bind(GL_FRAMEBUFFER, 0);
  } else {
    glPushAttrib(GL_TEXTURE_BIT);
    glBindTexture(GL_TEXTURE_2D, FTarget.Texture);
    // Copies the picture from the window's lower left corner, before the bars and the stretched
    // picture overwrite it.
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, w, h);
    glPopAttrib();
  }
  glViewport(0, 0, Area.ClientW, Area.ClientH);
  // The bars hold whatever the last swap left (or, copying, the small picture itself). Only
  // they are cleared: the picture covers the rest, and a software renderer pays for every
  // pixel a clear touches.
  if (Area.W != Area.ClientW || Area.H != Area.ClientH) {
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_SCISSOR_BIT | GL_ENABLE_BIT);
    glClearColor(0, 0, 0, 0);
    glEnable(GL_SCISSOR_TEST);
    const int32_t right = Area.X + Area.W, top = Area.Y + Area.H;
    // The side bars take the full height, the other two only the picture's width, so none overlap.
    // A 1440 x 1080 area centred in 1920 x 1080 gives two bars 240 wide and two of no height,
    // which are skipped.
    const int32_t bars[4][4] = {{0, 0, Area.X, Area.ClientH},
                                {right, 0, Area.ClientW - right, Area.ClientH},
                                {Area.X, 0, Area.W, Area.Y},
                                {Area.X, top, Area.W, Area.ClientH - top}};
    for (const auto& bar : bars)
      if (bar[2] > 0 && bar[3] > 0) {
        glScissor(bar[0], bar[1], bar[2], bar[3]);
        glClear(GL_COLOR_BUFFER_BIT);
      }
    glPopAttrib();
  }
  glViewport(Area.X, Area.Y, Area.W, Area.H);
  // Texture rows run from the bottom of the picture, logical rows from the top.
  DrawScreenFrom(FTarget.Texture, 0, static_cast<double>(h) / FTexH, static_cast<double>(w) / FTexW, 0);
}

void TFrameTarget::Release() {
  FTarget.Release();
  FScale = 0;
  FMethod = fmDirect;
}

void TFrameTarget::ContextMade() {
  // Names from an earlier context mean nothing in the new one, so they are dropped before Release.
  FTarget.Forget();
  Release();
  FFailed = false;
}

// Out must hold PictureW x PictureH pixels. Call it once per Begin: it unbinds the framebuffer, so
// later drawing goes to the window.
bool TFrameTarget::ReadBack(uint32_t* Out, bool Bgra) {
  if (!FReadBack || FMethod != fmFramebuffer) return false;
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, PictureW(), PictureH(), Bgra ? GL_BGRA : GL_RGBA, GL_UNSIGNED_BYTE, Out);
  Framebuffers().Bind(GL_FRAMEBUFFER, 0);
  return true;
}

int32_t TFrameTarget::PictureW() const { return FMethod == fmDirect ? 0 : LogicalWidth * FScale; }

int32_t TFrameTarget::PictureH() const { return FMethod == fmDirect ? 0 : LogicalHeight * FScale; }
