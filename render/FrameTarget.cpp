#include "render/FrameTarget.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/GLContext.h"
#include "platform/Paths.h"

namespace {

constexpr int32_t LogicalWidth = 640;
constexpr int32_t LogicalHeight = 480;

struct FramebufferFunctions {
  PFNGLGENFRAMEBUFFERSPROC Gen = nullptr;
  PFNGLDELETEFRAMEBUFFERSPROC Delete = nullptr;
  PFNGLBINDFRAMEBUFFERPROC Bind = nullptr;
  PFNGLFRAMEBUFFERTEXTURE2DPROC AttachTexture = nullptr;
  PFNGLCHECKFRAMEBUFFERSTATUSPROC Status = nullptr;
  bool Complete() const { return Gen && Delete && Bind && AttachTexture && Status; }
};

int GLMajorVersion() {
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return version ? std::atoi(version) : 0;
}

// GL 3.0 and ARB_framebuffer_object name the functions plainly, EXT_framebuffer_object with
// a suffix; the constants are the same.
const FramebufferFunctions& Framebuffers() {
  static const FramebufferFunctions functions = [] {
    FramebufferFunctions f;
    std::string suffix;
    if (GLMajorVersion() >= 3 || platform::GLExtensionSupported("GL_ARB_framebuffer_object")) suffix = "";
    else if (platform::GLExtensionSupported("GL_EXT_framebuffer_object")) suffix = "EXT";
    else return f;
    auto load = [&suffix](const char* Name) { return platform::GLProcAddress((Name + suffix).c_str()); };
    f.Gen = reinterpret_cast<PFNGLGENFRAMEBUFFERSPROC>(load("glGenFramebuffers"));
    f.Delete = reinterpret_cast<PFNGLDELETEFRAMEBUFFERSPROC>(load("glDeleteFramebuffers"));
    f.Bind = reinterpret_cast<PFNGLBINDFRAMEBUFFERPROC>(load("glBindFramebuffer"));
    f.AttachTexture = reinterpret_cast<PFNGLFRAMEBUFFERTEXTURE2DPROC>(load("glFramebufferTexture2D"));
    f.Status = reinterpret_cast<PFNGLCHECKFRAMEBUFFERSTATUSPROC>(load("glCheckFramebufferStatus"));
    return f;
  }();
  return functions;
}

bool NonPowerOfTwoTextures() {
  static const bool npot = GLMajorVersion() >= 2 || platform::GLExtensionSupported("GL_ARB_texture_non_power_of_two");
  return npot;
}

int32_t PowerOfTwoAtLeast(int32_t Size) {
  int32_t p = 1;
  while (p < Size) p *= 2;
  return p;
}

}  // namespace

TFrameTarget::~TFrameTarget() {
  if (platform::HasGLContext()) Release();
}

void TFrameTarget::Configure(int32_t AMaxScale, bool APreferCopy) {
  FMaxScale = std::max(0, AMaxScale);
  FPreferCopy = APreferCopy;
  FFailed = false;
}

bool TFrameTarget::Prepare(int32_t AScale, TFrameMethod AMethod) {
  if (FTexture != 0 && FScale == AScale && FPreparedMethod == AMethod) return true;
  Release();
  const int32_t w = LogicalWidth * AScale, h = LogicalHeight * AScale;
  const bool npot = NonPowerOfTwoTextures();
  FTexW = npot ? w : PowerOfTwoAtLeast(w);
  FTexH = npot ? h : PowerOfTwoAtLeast(h);
  auto fail = [this, w, h](const std::string& Why) {
    platform::DebugOutput("The renderer cannot draw offscreen at " + std::to_string(w) + " x " + std::to_string(h) +
                          " (" + Why + "); it draws straight into the window.");
    Release();
    FFailed = true;
    return false;
  };
  GLint maxSide = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
  if (FTexW > maxSide || FTexH > maxSide) return fail("textures are limited to " + std::to_string(maxSide) + " pixels");

  while (glGetError() != GL_NO_ERROR) {
  }
  GLint atlas = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &atlas);
  GLuint texture = 0;
  glGenTextures(1, &texture);
  FTexture = texture;
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
  // In the window's own byte order where the context knows it, which Mesa stretches fastest.
  const GLenum order = GLMajorVersion() >= 2 ? GL_BGRA : GL_RGBA;
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, FTexW, FTexH, 0, order, GL_UNSIGNED_BYTE, nullptr);
  // Sprites sample the atlas without binding it: it stays the bound texture.
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(atlas));
  if (glGetError() != GL_NO_ERROR) return fail("no texture of that size");

  if (AMethod == fmFramebuffer) {
    const FramebufferFunctions& fb = Framebuffers();
    GLuint framebuffer = 0;
    fb.Gen(1, &framebuffer);
    FFramebuffer = framebuffer;
    fb.Bind(GL_FRAMEBUFFER, framebuffer);
    fb.AttachTexture(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    const GLenum status = fb.Status(GL_FRAMEBUFFER);
    fb.Bind(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) return fail("the framebuffer object is incomplete");
  }
  FScale = AScale;
  FPreparedMethod = AMethod;
  return true;
}

TFrameMethod TFrameTarget::Begin(const TDrawnArea& Area) {
  FMethod = fmDirect;
  const int32_t scale = std::min({FMaxScale, Area.W / LogicalWidth, Area.H / LogicalHeight});
  // A drawn area of exactly that size would get the same pixels for more work.
  if (!FFailed && scale > 0 && Area.W != LogicalWidth * scale) {
    const TFrameMethod method = !FPreferCopy && Framebuffers().Complete() ? fmFramebuffer : fmCopy;
    if (Prepare(scale, method)) FMethod = method;
  }
  if (FMethod == fmDirect) {
    glViewport(Area.X, Area.Y, Area.W, Area.H);
    return FMethod;
  }
  if (FMethod == fmFramebuffer) Framebuffers().Bind(GL_FRAMEBUFFER, FFramebuffer);
  glViewport(0, 0, LogicalWidth * FScale, LogicalHeight * FScale);
  return FMethod;
}

void TFrameTarget::End(const TDrawnArea& Area) {
  if (FMethod == fmDirect) return;
  const int32_t w = LogicalWidth * FScale, h = LogicalHeight * FScale;
  glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_TEXTURE_BIT);
  if (FMethod == fmFramebuffer) {
    Framebuffers().Bind(GL_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, FTexture);
  } else {
    glBindTexture(GL_TEXTURE_2D, FTexture);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, w, h);
  }
  glViewport(0, 0, Area.ClientW, Area.ClientH);
  // The bars hold whatever the last swap left (or, copying, the small picture itself).
  if (Area.W != Area.ClientW || Area.H != Area.ClientH) {
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  glViewport(Area.X, Area.Y, Area.W, Area.H);
  glDisable(GL_BLEND);
  glDisable(GL_ALPHA_TEST);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_TEXTURE_2D);
  // The texels as they are: no colour to multiply, no blending, no test.
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  const double s1 = static_cast<double>(w) / FTexW, t1 = static_cast<double>(h) / FTexH;
  // Texture rows run from the bottom of the picture, logical rows from the top.
  glBegin(GL_QUADS);
  glTexCoord2d(0, t1);
  glVertex2i(0, 0);
  glTexCoord2d(s1, t1);
  glVertex2i(LogicalWidth, 0);
  glTexCoord2d(s1, 0);
  glVertex2i(LogicalWidth, LogicalHeight);
  glTexCoord2d(0, 0);
  glVertex2i(0, LogicalHeight);
  glEnd();
  glPopMatrix();
  glPopAttrib();
}

void TFrameTarget::Release() {
  if (FFramebuffer != 0 && Framebuffers().Complete()) {
    const GLuint framebuffer = FFramebuffer;
    Framebuffers().Delete(1, &framebuffer);
  }
  if (FTexture != 0) {
    const GLuint texture = FTexture;
    glDeleteTextures(1, &texture);
  }
  FFramebuffer = 0;
  FTexture = 0;
  FScale = 0;
  FMethod = fmDirect;
}
