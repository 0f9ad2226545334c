#pragma once
// OpenGL for the renderer. A browser's GL emulation lacks a few desktop calls (pushing and
// popping attributes, double-precision vertices, GL_CLAMP, BGR pixels, the accumulation
// buffer, choosing read and draw buffers) and cannot report the current colour or whether
// texturing is on; there those calls go through stand-ins that keep that state themselves.
#include <GL/gl.h>
#include <GL/glext.h>

#ifdef __EMSCRIPTEN__

namespace glshim {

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
void ReadPixels(GLint X, GLint Y, GLsizei Width, GLsizei Height, GLenum Format, GLenum Type, void* Pixels);
void PushAttrib(GLbitfield Mask);
void PopAttrib();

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
#define glReadPixels(x, y, w, h, f, t, p) glshim::ReadPixels(x, y, w, h, f, t, p)
#define glPushAttrib(mask) glshim::PushAttrib(mask)
#define glPopAttrib() glshim::PopAttrib()
#define glTexCoord2d(s, t) glTexCoord2f(static_cast<GLfloat>(s), static_cast<GLfloat>(t))
#define glVertex2d(x, y) glVertex2f(static_cast<GLfloat>(x), static_cast<GLfloat>(y))
#define glReadBuffer(mode) static_cast<void>(mode)
#define glDrawBuffer(mode) static_cast<void>(mode)

#endif
