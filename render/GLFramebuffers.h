#pragma once
// What the context offers for drawing into textures: framebuffer objects (GL 3.0,
// ARB_framebuffer_object or EXT_framebuffer_object) and textures of any size.
#include "render/GL.h"

#include <cstdint>
#include <string>

struct TFramebufferFunctions {
  PFNGLGENFRAMEBUFFERSPROC Gen = nullptr;
  PFNGLDELETEFRAMEBUFFERSPROC Delete = nullptr;
  PFNGLBINDFRAMEBUFFERPROC BindFramebuffer = nullptr;
  PFNGLFRAMEBUFFERTEXTURE2DPROC AttachTexture = nullptr;
  PFNGLCHECKFRAMEBUFFERSTATUSPROC Status = nullptr;
  bool Complete() const { return Gen && Delete && BindFramebuffer && AttachTexture && Status; }
  // What was drawn into the framebuffer bound before is drawn there first.
  void Bind(GLenum Target, GLuint Framebuffer) const { glshim::BindFramebuffer(BindFramebuffer, Target, Framebuffer); }
};

// Looked up once, on the first call (a context must be current).
const TFramebufferFunctions& Framebuffers();
// The framebuffer drawing goes to now: 0 for the window's own.
GLuint BoundFramebuffer();
int GLMajorVersion();
bool NonPowerOfTwoTextures();
// Side of a texture holding Size pixels: Size itself where any size is allowed, else the
// next power of two.
int32_t TextureSide(int32_t Size);

// A texture that frames are drawn into, sampled nearest, with a framebuffer object on it when
// asked for one.
struct TDrawTexture {
  uint32_t Texture = 0;
  uint32_t Framebuffer = 0;

  // Empty when made; otherwise why not, and nothing is kept. Wrap is GL_CLAMP or GL_REPEAT.
  // The atlas stays the bound texture and the drawing target stays the same.
  std::string Make(int32_t Width, int32_t Height, GLint Wrap, bool WithFramebuffer);
  void Release();
  // The context that held them is gone: nothing is kept, and nothing is deleted.
  void Forget() { Texture = Framebuffer = 0; }
};

// Covers the logical screen with the texels of Texture as they are (no colour, blending or
// test), from (S0, T0) at its top-left corner to (S1, T1) at its bottom-right one. The
// drawing state comes back afterwards.
void DrawScreenFrom(uint32_t Texture, double S0, double T0, double S1, double T1);
