#pragma once
// OpenGL for the renderer. Every GL call of the renderer goes through the small layer below,
// which does two things:
// - Batching. Quads sent one glBegin/glEnd at a time are gathered, their corners moved by the
//   model-view matrix on the CPU, into one vertex array that reaches the driver with one draw
//   call per change of texture or drawing state. The picture is the same; what changes is the
//   number of calls, which is what a browser's GL emulation pays for most. On in the browser,
//   off on the desktop unless asked for.
// - Stand-ins (in the browser only). A browser's GL emulation lacks a few desktop calls
//   (pushing and popping attributes, double-precision vertices, GL_CLAMP, BGR pixels, the
//   accumulation buffer, choosing read and draw buffers) and cannot report the current colour
//   or whether texturing is on; there those calls keep that state themselves.
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdint>

namespace glshim {

// Turns batching on or off; turning it off draws what was gathered first.
void SetBatching(bool On);
bool Batching();
// Draws what was gathered. Every call below that depends on the drawing done so far does this
// itself; a frame's swap must be preceded by it.
void Flush();
// Forgets the state kept for a context that is gone: a new context starts from GL's defaults.
void ContextMade();
// Draw calls that reached the driver since the last call of this (glEnd outside a batch, and
// one per batch drawn).
uint32_t TakeDrawCalls();

void Enable(GLenum Cap);
void Disable(GLenum Cap);
void Color4f(GLfloat R, GLfloat G, GLfloat B, GLfloat A);
void Color4ub(GLubyte R, GLubyte G, GLubyte B, GLubyte A);
void TexEnvi(GLenum Target, GLenum Name, GLint Value);
void BindTexture(GLenum Target, GLuint Texture);
void BlendFunc(GLenum Source, GLenum Destination);
void ClearColor(GLfloat R, GLfloat G, GLfloat B, GLfloat A);
void Viewport(GLint X, GLint Y, GLsizei Width, GLsizei Height);
void Scissor(GLint X, GLint Y, GLsizei Width, GLsizei Height);
void Clear(GLbitfield Mask);
void TexParameteri(GLenum Target, GLenum Name, GLint Value);
void TexImage2D(GLenum Target, GLint Level, GLint InternalFormat, GLsizei Width, GLsizei Height, GLint Border,
                GLenum Format, GLenum Type, const void* Pixels);
void CopyTexSubImage2D(GLenum Target, GLint Level, GLint XOffset, GLint YOffset, GLint X, GLint Y, GLsizei Width,
                       GLsizei Height);
void DeleteTextures(GLsizei N, const GLuint* Textures);
void ReadPixels(GLint X, GLint Y, GLsizei Width, GLsizei Height, GLenum Format, GLenum Type, void* Pixels);
void Finish();
void LineWidth(GLfloat Width);
void PushAttrib(GLbitfield Mask);
void PopAttrib();
void MatrixMode(GLenum Mode);
void LoadIdentity();
void PushMatrix();
void PopMatrix();
void Translated(GLdouble X, GLdouble Y, GLdouble Z);
void Rotated(GLdouble Angle, GLdouble X, GLdouble Y, GLdouble Z);
void Ortho(GLdouble Left, GLdouble Right, GLdouble Bottom, GLdouble Top, GLdouble Near, GLdouble Far);
void Begin(GLenum Mode);
void End();
void TexCoord2f(GLfloat S, GLfloat T);
void Vertex2f(GLfloat X, GLfloat Y);
// Binds a framebuffer through the driver's function, once what was drawn before is drawn.
void BindFramebuffer(PFNGLBINDFRAMEBUFFERPROC Bind, GLenum Target, GLuint Framebuffer);

}  // namespace glshim

#define glEnable(cap) glshim::Enable(cap)
#define glDisable(cap) glshim::Disable(cap)
#define glColor4f(r, g, b, a) glshim::Color4f(r, g, b, a)
#define glColor4ub(r, g, b, a) glshim::Color4ub(r, g, b, a)
#define glTexEnvi(t, n, v) glshim::TexEnvi(t, n, v)
#define glBindTexture(t, tex) glshim::BindTexture(t, tex)
#define glBlendFunc(s, d) glshim::BlendFunc(s, d)
#define glClearColor(r, g, b, a) glshim::ClearColor(r, g, b, a)
#define glViewport(x, y, w, h) glshim::Viewport(x, y, w, h)
#define glScissor(x, y, w, h) glshim::Scissor(x, y, w, h)
#define glClear(mask) glshim::Clear(mask)
#define glTexParameteri(t, n, v) glshim::TexParameteri(t, n, v)
#define glTexImage2D(t, l, i, w, h, b, f, ty, p) glshim::TexImage2D(t, l, i, w, h, b, f, ty, p)
#define glCopyTexSubImage2D(t, l, xo, yo, x, y, w, h) glshim::CopyTexSubImage2D(t, l, xo, yo, x, y, w, h)
#define glDeleteTextures(n, t) glshim::DeleteTextures(n, t)
#define glReadPixels(x, y, w, h, f, t, p) glshim::ReadPixels(x, y, w, h, f, t, p)
#define glFinish() glshim::Finish()
#define glLineWidth(w) glshim::LineWidth(w)
#define glPushAttrib(mask) glshim::PushAttrib(mask)
#define glPopAttrib() glshim::PopAttrib()
#define glMatrixMode(m) glshim::MatrixMode(m)
#define glLoadIdentity() glshim::LoadIdentity()
#define glPushMatrix() glshim::PushMatrix()
#define glPopMatrix() glshim::PopMatrix()
#define glTranslated(x, y, z) glshim::Translated(x, y, z)
#define glRotated(a, x, y, z) glshim::Rotated(a, x, y, z)
#define glOrtho(l, r, b, t, n, f) glshim::Ortho(l, r, b, t, n, f)
#define glBegin(mode) glshim::Begin(mode)
#define glEnd() glshim::End()
#define glTexCoord2f(s, t) glshim::TexCoord2f(s, t)
#define glTexCoord2d(s, t) glshim::TexCoord2f(static_cast<GLfloat>(s), static_cast<GLfloat>(t))
#define glVertex2f(x, y) glshim::Vertex2f(x, y)
#define glVertex2d(x, y) glshim::Vertex2f(static_cast<GLfloat>(x), static_cast<GLfloat>(y))
#define glVertex2i(x, y) glshim::Vertex2f(static_cast<GLfloat>(x), static_cast<GLfloat>(y))

#ifdef __EMSCRIPTEN__
#define glReadBuffer(mode) static_cast<void>(mode)
#define glDrawBuffer(mode) static_cast<void>(mode)
#endif
