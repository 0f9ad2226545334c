/*
 * Finds out what the current GL context can do and builds the textures that frames are drawn into.
 * The version and extension checks decide which framebuffer functions are loaded and whether a
 * texture may have any size. TDrawTexture::Make relies on those answers to create a texture, with
 * a framebuffer object on request, and undoes its work through Release when a step fails.
 * DrawScreenFrom then puts such a texture on the screen as one quad. A context must be current
 * throughout.
 */
#include "render/GLFramebuffers.h"

#include <cstdlib>
#include <string>

#include "platform/GLContext.h"

int GLMajorVersion() {
  // atoi stops at the first character that is not a digit, so "3.1 Mesa" gives 3; a null string
  // gives 0, which fails every version test below.
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return version ? std::atoi(version) : 0;
}

// GL 3.0 and ARB_framebuffer_object name the functions plainly, EXT_framebuffer_object with
// a suffix; the constants are the same.
const TFramebufferFunctions& Framebuffers() {
  static const TFramebufferFunctions functions = [] {
    TFramebufferFunctions f;
    std::string suffix;
    if (GLMajorVersion() >= 3 || platform::GLExtensionSupported("GL_ARB_framebuffer_object")) suffix = "";
    else if (platform::GLExtensionSupported("GL_EXT_framebuffer_object")) suffix = "EXT";
    else return f;
    // With the EXT suffix, "glGenFramebuffers" is looked up as "glGenFramebuffersEXT". A single
    // null result makes Complete() false, and callers then act as if there were no framebuffer
    // objects.
    auto load = [&suffix](const char* Name) { return platform::GLProcAddress((Name + suffix).c_str()); };
    f.Gen = reinterpret_cast<PFNGLGENFRAMEBUFFERSPROC>(load("glGenFramebuffers"));
    f.Delete = reinterpret_cast<PFNGLDELETEFRAMEBUFFERSPROC>(load("glDeleteFramebuffers"));
    f.BindFramebuffer = reinterpret_cast<PFNGLBINDFRAMEBUFFERPROC>(load("glBindFramebuffer"));
    f.AttachTexture = reinterpret_cast<PFNGLFRAMEBUFFERTEXTURE2DPROC>(load("glFramebufferTexture2D"));
    f.Status = reinterpret_cast<PFNGLCHECKFRAMEBUFFERSTATUSPROC>(load("glCheckFramebufferStatus"));
    return f;
  }();
  return functions;
}

GLuint BoundFramebuffer() {
  GLint bound = 0;
  // Without framebuffer objects this query would be a GL error; bound then stays 0, the window's
  // own.
  if (Framebuffers().Complete()) glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
  return static_cast<GLuint>(bound);
}

bool NonPowerOfTwoTextures() {
  static const bool npot = GLMajorVersion() >= 2 || platform::GLExtensionSupported("GL_ARB_texture_non_power_of_two");
  return npot;
}

int32_t TextureSide(int32_t Size) {
  if (NonPowerOfTwoTextures()) return Size;
  // Doubles from 1 until Size fits: 640 gives 1024, 480 gives 512, and 512 stays 512.
  int32_t p = 1;
  while (p < Size) p *= 2;
  return p;
}

std::string TDrawTexture::Make(int32_t Width, int32_t Height, GLint Wrap, bool WithFramebuffer) {
  // Frees what an earlier Make created, so that every early return below leaves both names at 0.
  Release();
  GLint maxSide = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
  if (Width > maxSide || Height > maxSide) return "textures are limited to " + std::to_string(maxSide) + " pixels";
  const TFramebufferFunctions& fb = Framebuffers();
  if (WithFramebuffer && !fb.Complete()) return "no framebuffer objects";

  // Errors left by earlier calls are drained first, or the check after glTexImage2D would blame
  // this texture for them.
  while (glGetError() != GL_NO_ERROR) {
  }
  GLint atlas = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &atlas);
  GLuint texture = 0;
  glGenTextures(1, &texture);
  Texture = texture;
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, Wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, Wrap);
  // In the window's own byte order where the context knows it, which Mesa copies fastest.
  // Mesa follows the order of the data only for an unsized format: with GL_RGBA8 it stores
  // red first and swaps every pixel of each read-back.
  const bool bgra = GLMajorVersion() >= 2;
  glTexImage2D(GL_TEXTURE_2D, 0, bgra ? GL_RGBA : GL_RGBA8, Width, Height, 0, bgra ? GL_BGRA : GL_RGBA,
               GL_UNSIGNED_BYTE, nullptr);
  // Sprites sample the atlas without binding it: it stays the bound texture.
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(atlas));
  if (glGetError() != GL_NO_ERROR) {
    Release();
    return "no texture of that size";
  }
  if (!WithFramebuffer) return "";

  const GLuint previous = BoundFramebuffer();
  GLuint framebuffer = 0;
  fb.Gen(1, &framebuffer);
  // Stored before the status is known, so that Release can delete it if the object proves
  // incomplete.
  Framebuffer = framebuffer;
  fb.Bind(GL_FRAMEBUFFER, framebuffer);
  fb.AttachTexture(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  const GLenum status = fb.Status(GL_FRAMEBUFFER);
  fb.Bind(GL_FRAMEBUFFER, previous);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    Release();
    return "the framebuffer object is incomplete";
  }
  return "";
}

void TDrawTexture::Release() {
  if (Framebuffer != 0 && Framebuffers().Complete()) {
    const GLuint framebuffer = Framebuffer;
    Framebuffers().Delete(1, &framebuffer);
  }
  if (Texture != 0) {
    const GLuint texture = Texture;
    glDeleteTextures(1, &texture);
  }
  Framebuffer = 0;
  Texture = 0;
}

void DrawScreenFrom(uint32_t Texture, double S0, double T0, double S1, double T1) {
  constexpr int LogicalWidth = 640, LogicalHeight = 480;
  // Saves what the lines below change: the enables, the texture binding and its environment mode.
  glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_TEXTURE_BIT);
  glDisable(GL_BLEND);
  glDisable(GL_ALPHA_TEST);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, Texture);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  // With the identity the corners are plain logical coordinates, so the caller's projection must
  // already map 640 x 480 to the viewport.
  glLoadIdentity();
  glBegin(GL_QUADS);
  glTexCoord2d(S0, T0);
  glVertex2i(0, 0);
  glTexCoord2d(S1, T0);
  glVertex2i(LogicalWidth, 0);
  glTexCoord2d(S1, T1);
  glVertex2i(LogicalWidth, LogicalHeight);
  glTexCoord2d(S0, T1);
  glVertex2i(0, LogicalHeight);
  glEnd();
  glPopMatrix();
  // While batching, the quad may still be waiting here; PopAttrib draws it before the old texture
  // and state return.
  glPopAttrib();
}
