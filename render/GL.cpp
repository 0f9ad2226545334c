/*
 * Replaces GL calls under Emscripten and is empty elsewhere. The wrappers that change tracked
 * state make the real call and then note the value in Current. PushAttrib saves a copy of Current,
 * and PopAttrib replays the groups its mask names through the same wrappers, so GL and the record
 * stay in step. State changed around the wrappers would leave the record stale, and a later pop
 * would restore the wrong value. The remaining wrappers adapt arguments and pixel layouts to what
 * WebGL accepts.
 */
#include "render/GL.h"

#ifdef __EMSCRIPTEN__

#include <cstdint>
#include <vector>

// The real calls are written in parentheses, which keeps the stand-ins' macros out.
namespace glshim {

namespace {

// The switches, colour, texture mode and blend factors start at GL's own initial values, so the
// record is right before the first call.
struct TrackedState {
  bool Texture2D = false, AlphaTest = false, Blend = false, DepthTest = false, ScissorTest = false;
  GLfloat Color[4] = {1, 1, 1, 1};
  GLint TexEnvMode = GL_MODULATE;
  // One binding is kept, which presumes that a single texture unit is in use.
  GLuint Texture = 0;
  GLenum BlendSource = GL_ONE, BlendDestination = GL_ZERO;
  GLfloat ClearColor[4] = {0, 0, 0, 0};
  GLint Viewport[4] = {0, 0, 0, 0};
  GLint Scissor[4] = {0, 0, 0, 0};
};

TrackedState Current;
// The entries hold the full state; the mask saved beside it is applied only on popping. Nested
// pushes come off last in, first out.
std::vector<std::pair<GLbitfield, TrackedState>> Pushed;

// Null means the capability is not tracked: SetFlag still passes it to GL, but PopAttrib cannot
// bring it back.
bool* Flag(GLenum Cap) {
  switch (Cap) {
    case GL_TEXTURE_2D: return &Current.Texture2D;
    case GL_ALPHA_TEST: return &Current.AlphaTest;
    case GL_BLEND: return &Current.Blend;
    case GL_DEPTH_TEST: return &Current.DepthTest;
    case GL_SCISSOR_TEST: return &Current.ScissorTest;
    default: return nullptr;
  }
}

// Taking the array by reference fixes its length at 4 at compile time. A to D must share one type;
// GLint and GLsizei do, as both are int.
template <typename T, typename U>
void Keep(T (&To)[4], U A, U B, U C, U D) {
  To[0] = static_cast<T>(A);
  To[1] = static_cast<T>(B);
  To[2] = static_cast<T>(C);
  To[3] = static_cast<T>(D);
}

void SetFlag(GLenum Cap, bool On) {
  if (On) (glEnable)(Cap);
  else (glDisable)(Cap);
  if (bool* flag = Flag(Cap)) *flag = On;
}

}  // namespace

void Enable(GLenum Cap) { SetFlag(Cap, true); }

void Disable(GLenum Cap) { SetFlag(Cap, false); }

void Color4f(GLfloat R, GLfloat G, GLfloat B, GLfloat A) {
  (glColor4f)(R, G, B, A);
  Keep(Current.Color, R, G, B, A);
}

// Going through Color4f records the colour too: 255 becomes 1.0 and 128 about 0.502.
void Color4ub(GLubyte R, GLubyte G, GLubyte B, GLubyte A) { Color4f(R / 255.0f, G / 255.0f, B / 255.0f, A / 255.0f); }

void TexEnvi(GLenum Target, GLenum Name, GLint Value) {
  (glTexEnvi)(Target, Name, Value);
  // Other texture environment settings reach GL but are not restored by PopAttrib.
  if (Target == GL_TEXTURE_ENV && Name == GL_TEXTURE_ENV_MODE) Current.TexEnvMode = Value;
}

void BindTexture(GLenum Target, GLuint Texture) {
  (glBindTexture)(Target, Texture);
  if (Target == GL_TEXTURE_2D) Current.Texture = Texture;
}

void BlendFunc(GLenum Source, GLenum Destination) {
  (glBlendFunc)(Source, Destination);
  Current.BlendSource = Source;
  Current.BlendDestination = Destination;
}

void ClearColor(GLfloat R, GLfloat G, GLfloat B, GLfloat A) {
  (glClearColor)(R, G, B, A);
  Keep(Current.ClearColor, R, G, B, A);
}

void Viewport(GLint X, GLint Y, GLsizei Width, GLsizei Height) {
  (glViewport)(X, Y, Width, Height);
  Keep(Current.Viewport, X, Y, Width, Height);
}

void Scissor(GLint X, GLint Y, GLsizei Width, GLsizei Height) {
  (glScissor)(X, Y, Width, Height);
  Keep(Current.Scissor, X, Y, Width, Height);
}

// A clear that names the accumulation buffer would clear nothing at all there.
void Clear(GLbitfield Mask) { (glClear)(Mask & ~static_cast<GLbitfield>(GL_ACCUM_BUFFER_BIT)); }

// WebGL has no GL_CLAMP; clamping to the edge stands in for it, and other values pass unchanged.
void TexParameteri(GLenum Target, GLenum Name, GLint Value) {
  (glTexParameteri)(Target, Name, Value == GL_CLAMP ? GL_CLAMP_TO_EDGE : Value);
}

void TexImage2D(GLenum Target, GLint Level, GLint InternalFormat, GLsizei Width, GLsizei Height, GLint Border,
                GLenum Format, GLenum Type, const void* Pixels) {
  // WebGL takes only unsized formats equal to the data's, and no BGRA; empty textures have
  // no data whose order would matter.
  if (InternalFormat == GL_RGBA8) InternalFormat = GL_RGBA;
  // With pixels present the format stays as given, since renaming it would swap red and blue.
  if (Format == GL_BGRA && !Pixels) Format = GL_RGBA;
  (glTexImage2D)(Target, Level, InternalFormat, Width, Height, Border, Format, Type, Pixels);
}

void ReadPixels(GLint X, GLint Y, GLsizei Width, GLsizei Height, GLenum Format, GLenum Type, void* Pixels) {
  // Only blue, green, red bytes are converted here; other requests go to GL as they are.
  if (Format != GL_BGR || Type != GL_UNSIGNED_BYTE) {
    (glReadPixels)(X, Y, Width, Height, Format, Type, Pixels);
    return;
  }
  // WebGL reads RGBA only: read that and pack the rows as blue, green, red.
  const size_t count = static_cast<size_t>(Width > 0 ? Width : 0) * static_cast<size_t>(Height > 0 ? Height : 0);
  // A negative width or height counts as 0, so the buffer is empty and the loops below do not run.
  std::vector<uint8_t> rgba(count * 4);
  GLint alignment = 4;
  glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
  // The temporary buffer has no gaps between rows, and RGBA rows are multiples of 4 bytes anyway.
  // The caller's alignment is put back afterwards and shapes the output rows instead.
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  (glReadPixels)(X, Y, Width, Height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glPixelStorei(GL_PACK_ALIGNMENT, alignment);
  const size_t row = static_cast<size_t>(Width) * 3;
  // Rounds a row up to the caller's alignment: 5 pixels take 15 bytes, and with an alignment of 4
  // the next row starts at byte 16.
  const size_t stride = (row + static_cast<size_t>(alignment) - 1) / static_cast<size_t>(alignment) * static_cast<size_t>(alignment);
  auto* out = static_cast<uint8_t*>(Pixels);
  for (GLsizei y = 0; y < Height; ++y)
    for (GLsizei x = 0; x < Width; ++x) {
      const uint8_t* from = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(Width) + static_cast<size_t>(x)) * 4];
      uint8_t* to = out + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 3;
      to[0] = from[2];
      to[1] = from[1];
      to[2] = from[0];
    }
}

void PushAttrib(GLbitfield Mask) { Pushed.emplace_back(Mask, Current); }

void PopAttrib() {
  // A pop without a matching push changes nothing.
  if (Pushed.empty()) return;
  // A copy, not a reference: pop_back destroys the entry, while its values are needed to the end.
  const auto [mask, saved] = Pushed.back();
  Pushed.pop_back();
  // As in desktop GL, some switches belong to two groups. GL_TEXTURE_BIT alone restores this
  // switch, the binding and the texture mode, but leaves blending and colour as they are.
  if (mask & (GL_ENABLE_BIT | GL_TEXTURE_BIT)) SetFlag(GL_TEXTURE_2D, saved.Texture2D);
  if (mask & (GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT)) {
    SetFlag(GL_ALPHA_TEST, saved.AlphaTest);
    SetFlag(GL_BLEND, saved.Blend);
  }
  if (mask & (GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT)) SetFlag(GL_DEPTH_TEST, saved.DepthTest);
  if (mask & (GL_ENABLE_BIT | GL_SCISSOR_BIT)) SetFlag(GL_SCISSOR_TEST, saved.ScissorTest);
  if (mask & GL_CURRENT_BIT) Color4f(saved.Color[0], saved.Color[1], saved.Color[2], saved.Color[3]);
  if (mask & GL_TEXTURE_BIT) {
    BindTexture(GL_TEXTURE_2D, saved.Texture);
    TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, saved.TexEnvMode);
  }
  if (mask & GL_COLOR_BUFFER_BIT) {
    BlendFunc(saved.BlendSource, saved.BlendDestination);
    ClearColor(saved.ClearColor[0], saved.ClearColor[1], saved.ClearColor[2], saved.ClearColor[3]);
  }
  if (mask & GL_VIEWPORT_BIT) Viewport(saved.Viewport[0], saved.Viewport[1], saved.Viewport[2], saved.Viewport[3]);
  if (mask & GL_SCISSOR_BIT) Scissor(saved.Scissor[0], saved.Scissor[1], saved.Scissor[2], saved.Scissor[3]);
}

}  // namespace glshim

#endif
