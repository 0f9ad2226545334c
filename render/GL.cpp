#include "render/GL.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

// The real calls are written in parentheses, which keeps the layer's macros out.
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

// x' = A x + C y + E, y' = B x + D y + F: all the model-view matrix does to a flat quad.
struct Affine {
  double A = 1, B = 0, C = 0, D = 1, E = 0, F = 0;
  friend bool operator==(const Affine&, const Affine&) = default;
};

struct BatchVertex {
  GLfloat X, Y, S, T, R, G, B, A;
};

// Batches are drawn once they hold this many quads, which keeps them inside what a browser's
// emulation converts in one go (16-bit indices).
constexpr size_t csMaxBatchVertices = 4 * 4096;

struct LayerState {
  TrackedState Current;
  std::vector<std::pair<GLbitfield, TrackedState>> Pushed;
#ifdef __EMSCRIPTEN__
  bool BatchingOn = true;
#else
  bool BatchingOn = false;
#endif
  GLenum Mode = GL_MODELVIEW;
  // The model-view matrix as the renderer set it, and, while batching, as the driver has it.
  Affine ModelView;
  std::vector<Affine> ModelViewStack;
  Affine DriverModelView;
  bool Recording = false;  // inside a glBegin(GL_QUADS) that is being gathered
  GLfloat S = 0, T = 0;
  std::vector<BatchVertex> Pending;
  size_t QuadStart = 0;  // where the quads of the glBegin being gathered start
  uint32_t DrawCalls = 0;
};

LayerState& Layer() {
  static LayerState layer;
  return layer;
}

bool* Flag(GLenum Cap) {
  TrackedState& c = Layer().Current;
  switch (Cap) {
    case GL_TEXTURE_2D: return &c.Texture2D;
    case GL_ALPHA_TEST: return &c.AlphaTest;
    case GL_BLEND: return &c.Blend;
    case GL_DEPTH_TEST: return &c.DepthTest;
    case GL_SCISSOR_TEST: return &c.ScissorTest;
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

// A change of drawing state: what was gathered under the old state is drawn first. While
// batching, setting what is already set changes nothing and draws nothing.
bool Changing(bool Differs) {
  if (Layer().BatchingOn && !Differs) return false;
  Flush();
  return true;
}

void SetFlag(GLenum Cap, bool On) {
  bool* flag = Flag(Cap);
  if (!Changing(!flag || *flag != On)) return;
  if (On) (glEnable)(Cap);
  else (glDisable)(Cap);
  if (flag) *flag = On;
}

void LoadDriverMatrix(const Affine& M) {
  const GLfloat m[16] = {static_cast<GLfloat>(M.A), static_cast<GLfloat>(M.B), 0, 0, static_cast<GLfloat>(M.C),
                         static_cast<GLfloat>(M.D), 0, 0, 0, 0, 1, 0, static_cast<GLfloat>(M.E),
                         static_cast<GLfloat>(M.F), 0, 1};
  (glLoadMatrixf)(m);
  Layer().DriverModelView = M;
}

// While batching, model-view changes stay here until something is drawn without the batch.
void SyncModelView() {
  LayerState& l = Layer();
  if (!l.BatchingOn || l.DriverModelView == l.ModelView) return;
  if (l.Mode != GL_MODELVIEW) (glMatrixMode)(GL_MODELVIEW);
  LoadDriverMatrix(l.ModelView);
  if (l.Mode != GL_MODELVIEW) (glMatrixMode)(l.Mode);
}

bool ModelViewHere() { return Layer().BatchingOn && Layer().Mode == GL_MODELVIEW; }

}  // namespace

void SetBatching(bool On) {
  LayerState& l = Layer();
  if (l.BatchingOn == On) return;
  Flush();
  SyncModelView();
  l.BatchingOn = On;
  l.DriverModelView = l.ModelView;
}

bool Batching() { return Layer().BatchingOn; }

void ContextMade() {
  LayerState& l = Layer();
  const bool on = l.BatchingOn;
  l = LayerState{};
  l.BatchingOn = on;
}

uint32_t TakeDrawCalls() {
  const uint32_t n = Layer().DrawCalls;
  Layer().DrawCalls = 0;
  return n;
}

void Flush() {
  LayerState& l = Layer();
  if (l.Pending.empty()) return;
  // The corners are already where the model-view matrix puts them.
  if (l.Mode != GL_MODELVIEW) (glMatrixMode)(GL_MODELVIEW);
  if (!(l.DriverModelView == Affine{})) LoadDriverMatrix(Affine{});
  const BatchVertex* v = l.Pending.data();
  constexpr GLsizei stride = sizeof(BatchVertex);
  (glEnableClientState)(GL_VERTEX_ARRAY);
  (glEnableClientState)(GL_COLOR_ARRAY);
  (glVertexPointer)(2, GL_FLOAT, stride, &v->X);
  (glColorPointer)(4, GL_FLOAT, stride, &v->R);
  if (l.Current.Texture2D) {
    (glEnableClientState)(GL_TEXTURE_COORD_ARRAY);
    (glTexCoordPointer)(2, GL_FLOAT, stride, &v->S);
  }
  (glDrawArrays)(GL_QUADS, 0, static_cast<GLsizei>(l.Pending.size()));
  if (l.Current.Texture2D) (glDisableClientState)(GL_TEXTURE_COORD_ARRAY);
  (glDisableClientState)(GL_COLOR_ARRAY);
  (glDisableClientState)(GL_VERTEX_ARRAY);
  // Drawing from a colour array leaves the current colour undefined.
  (glColor4f)(l.Current.Color[0], l.Current.Color[1], l.Current.Color[2], l.Current.Color[3]);
  if (l.Mode != GL_MODELVIEW) (glMatrixMode)(l.Mode);
  l.Pending.clear();
  l.QuadStart = 0;
  ++l.DrawCalls;
}

void Enable(GLenum Cap) { SetFlag(Cap, true); }

void Disable(GLenum Cap) { SetFlag(Cap, false); }

void Color4f(GLfloat R, GLfloat G, GLfloat B, GLfloat A) {
  // Gathered quads carry their own colours, so a new colour draws nothing.
  (glColor4f)(R, G, B, A);
  Keep(Layer().Current.Color, R, G, B, A);
}

// Going through Color4f records the colour too: 255 becomes 1.0 and 128 about 0.502.
void Color4ub(GLubyte R, GLubyte G, GLubyte B, GLubyte A) { Color4f(R / 255.0f, G / 255.0f, B / 255.0f, A / 255.0f); }

void TexEnvi(GLenum Target, GLenum Name, GLint Value) {
  const bool mode = Target == GL_TEXTURE_ENV && Name == GL_TEXTURE_ENV_MODE;
  if (!Changing(!mode || Layer().Current.TexEnvMode != Value)) return;
  (glTexEnvi)(Target, Name, Value);
  if (mode) Layer().Current.TexEnvMode = Value;
}

void BindTexture(GLenum Target, GLuint Texture) {
  const bool texture2D = Target == GL_TEXTURE_2D;
  if (!Changing(!texture2D || Layer().Current.Texture != Texture)) return;
  (glBindTexture)(Target, Texture);
  if (texture2D) Layer().Current.Texture = Texture;
}

void BlendFunc(GLenum Source, GLenum Destination) {
  TrackedState& c = Layer().Current;
  if (!Changing(c.BlendSource != Source || c.BlendDestination != Destination)) return;
  (glBlendFunc)(Source, Destination);
  c.BlendSource = Source;
  c.BlendDestination = Destination;
}

void ClearColor(GLfloat R, GLfloat G, GLfloat B, GLfloat A) {
  (glClearColor)(R, G, B, A);
  Keep(Layer().Current.ClearColor, R, G, B, A);
}

void Viewport(GLint X, GLint Y, GLsizei Width, GLsizei Height) {
  Flush();
  (glViewport)(X, Y, Width, Height);
  Keep(Layer().Current.Viewport, X, Y, Width, Height);
}

void Scissor(GLint X, GLint Y, GLsizei Width, GLsizei Height) {
  Flush();
  (glScissor)(X, Y, Width, Height);
  Keep(Layer().Current.Scissor, X, Y, Width, Height);
}

void Clear(GLbitfield Mask) {
  Flush();
#ifdef __EMSCRIPTEN__
  // A clear that names the accumulation buffer would clear nothing at all there.
  Mask &= ~static_cast<GLbitfield>(GL_ACCUM_BUFFER_BIT);
#endif
  (glClear)(Mask);
}

void TexParameteri(GLenum Target, GLenum Name, GLint Value) {
  Flush();
#ifdef __EMSCRIPTEN__
  if (Value == GL_CLAMP) Value = GL_CLAMP_TO_EDGE;
#endif
  (glTexParameteri)(Target, Name, Value);
}

void TexImage2D(GLenum Target, GLint Level, GLint InternalFormat, GLsizei Width, GLsizei Height, GLint Border,
                GLenum Format, GLenum Type, const void* Pixels) {
  Flush();
#ifdef __EMSCRIPTEN__
  // WebGL takes only unsized formats equal to the data's, and no BGRA; empty textures have
  // no data whose order would matter.
  if (InternalFormat == GL_RGBA8) InternalFormat = GL_RGBA;
  if (Format == GL_BGRA && !Pixels) Format = GL_RGBA;
#endif
  (glTexImage2D)(Target, Level, InternalFormat, Width, Height, Border, Format, Type, Pixels);
}

void CopyTexSubImage2D(GLenum Target, GLint Level, GLint XOffset, GLint YOffset, GLint X, GLint Y, GLsizei Width,
                       GLsizei Height) {
  Flush();
  (glCopyTexSubImage2D)(Target, Level, XOffset, YOffset, X, Y, Width, Height);
}

void DeleteTextures(GLsizei N, const GLuint* Textures) {
  Flush();
  (glDeleteTextures)(N, Textures);
}

void ReadPixels(GLint X, GLint Y, GLsizei Width, GLsizei Height, GLenum Format, GLenum Type, void* Pixels) {
  Flush();
#ifdef __EMSCRIPTEN__
  if (Format == GL_BGR && Type == GL_UNSIGNED_BYTE) {
    // WebGL reads RGBA only: read that and pack the rows as blue, green, red.
    const size_t count = static_cast<size_t>(Width > 0 ? Width : 0) * static_cast<size_t>(Height > 0 ? Height : 0);
    std::vector<uint8_t> rgba(count * 4);
    GLint alignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    (glReadPixels)(X, Y, Width, Height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    const size_t row = static_cast<size_t>(Width) * 3;
    const size_t stride =
        (row + static_cast<size_t>(alignment) - 1) / static_cast<size_t>(alignment) * static_cast<size_t>(alignment);
    auto* out = static_cast<uint8_t*>(Pixels);
    for (GLsizei y = 0; y < Height; ++y)
      for (GLsizei x = 0; x < Width; ++x) {
        const uint8_t* from = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(Width) + static_cast<size_t>(x)) * 4];
        uint8_t* to = out + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 3;
        to[0] = from[2];
        to[1] = from[1];
        to[2] = from[0];
      }
    return;
  }
#endif
  (glReadPixels)(X, Y, Width, Height, Format, Type, Pixels);
}

void Finish() {
  Flush();
  (glFinish)();
}

void LineWidth(GLfloat Width) {
  Flush();
  (glLineWidth)(Width);
}

void PushAttrib(GLbitfield Mask) {
#ifndef __EMSCRIPTEN__
  (glPushAttrib)(Mask);
#endif
  Layer().Pushed.emplace_back(Mask, Layer().Current);
}

void PopAttrib() {
  LayerState& l = Layer();
  if (l.Pushed.empty()) return;
  Flush();
  const auto [mask, saved] = l.Pushed.back();
  l.Pushed.pop_back();
#ifndef __EMSCRIPTEN__
  // The driver restores its own state; this layer only follows it.
  (glPopAttrib)();
  TrackedState& c = l.Current;
  if (mask & (GL_ENABLE_BIT | GL_TEXTURE_BIT)) c.Texture2D = saved.Texture2D;
  if (mask & (GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT)) {
    c.AlphaTest = saved.AlphaTest;
    c.Blend = saved.Blend;
  }
  if (mask & (GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT)) c.DepthTest = saved.DepthTest;
  if (mask & (GL_ENABLE_BIT | GL_SCISSOR_BIT)) c.ScissorTest = saved.ScissorTest;
  if (mask & GL_CURRENT_BIT) std::copy(saved.Color, saved.Color + 4, c.Color);
  if (mask & GL_TEXTURE_BIT) {
    c.Texture = saved.Texture;
    c.TexEnvMode = saved.TexEnvMode;
  }
  if (mask & GL_COLOR_BUFFER_BIT) {
    c.BlendSource = saved.BlendSource;
    c.BlendDestination = saved.BlendDestination;
    std::copy(saved.ClearColor, saved.ClearColor + 4, c.ClearColor);
  }
  if (mask & GL_VIEWPORT_BIT) std::copy(saved.Viewport, saved.Viewport + 4, c.Viewport);
  if (mask & GL_SCISSOR_BIT) std::copy(saved.Scissor, saved.Scissor + 4, c.Scissor);
#else
  // Set through the layer so that its record follows, and without the batching's skipping of
  // what seems set already: the state is set again whole.
  const bool on = l.BatchingOn;
  l.BatchingOn = false;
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
  l.BatchingOn = on;
#endif
}

void MatrixMode(GLenum Mode) {
  Layer().Mode = Mode;
  (glMatrixMode)(Mode);
}

void LoadIdentity() {
  if (ModelViewHere()) {
    Layer().ModelView = Affine{};
    return;
  }
  Flush();
  (glLoadIdentity)();
  if (Layer().Mode == GL_MODELVIEW) Layer().ModelView = Affine{};
}

void PushMatrix() {
  LayerState& l = Layer();
  if (l.Mode == GL_MODELVIEW) l.ModelViewStack.push_back(l.ModelView);
  if (ModelViewHere()) return;
  (glPushMatrix)();
}

void PopMatrix() {
  LayerState& l = Layer();
  if (l.Mode == GL_MODELVIEW && !l.ModelViewStack.empty()) {
    l.ModelView = l.ModelViewStack.back();
    l.ModelViewStack.pop_back();
  }
  if (ModelViewHere()) return;
  Flush();
  (glPopMatrix)();
}

void Translated(GLdouble X, GLdouble Y, GLdouble Z) {
  LayerState& l = Layer();
  if (l.Mode == GL_MODELVIEW) {
    Affine& m = l.ModelView;
    m.E += m.A * X + m.C * Y;
    m.F += m.B * X + m.D * Y;
    if (ModelViewHere()) return;
  }
  Flush();
  (glTranslated)(X, Y, Z);
}

void Rotated(GLdouble Angle, GLdouble X, GLdouble Y, GLdouble Z) {
  LayerState& l = Layer();
  // Only turns in the screen's plane can be followed here; any other goes to the driver.
  const bool flat = X == 0 && Y == 0 && Z != 0;
  if (l.Mode == GL_MODELVIEW && flat) {
    // As the driver builds the matrix: from the angle in single precision.
    const auto radians = static_cast<float>(static_cast<double>(static_cast<float>(Angle)) * M_PI / 180.0);
    float s = std::sin(radians), c = std::cos(radians);
    if (Z < 0) s = -s;
    Affine& m = l.ModelView;
    const Affine r = m;
    m.A = r.A * c + r.C * s;
    m.B = r.B * c + r.D * s;
    m.C = -r.A * s + r.C * c;
    m.D = -r.B * s + r.D * c;
    if (ModelViewHere()) return;
  } else if (l.Mode == GL_MODELVIEW && l.BatchingOn) {
    SetBatching(false);
    (glRotated)(Angle, X, Y, Z);
    return;
  }
  Flush();
  (glRotated)(Angle, X, Y, Z);
}

void Ortho(GLdouble Left, GLdouble Right, GLdouble Bottom, GLdouble Top, GLdouble Near, GLdouble Far) {
  Flush();
  SyncModelView();
  (glOrtho)(Left, Right, Bottom, Top, Near, Far);
}

void Begin(GLenum Mode) {
  LayerState& l = Layer();
  // Turned quads go to the driver as they are: its rounding of a turned corner picks other
  // texels at a few edge pixels than the same turn done here would.
  const Affine& m = l.ModelView;
  const bool moved = m.A == 1 && m.B == 0 && m.C == 0 && m.D == 1;
  if (l.BatchingOn && Mode == GL_QUADS && moved) {
    l.Recording = true;
    l.QuadStart = l.Pending.size();
    return;
  }
  Flush();
  SyncModelView();
  (glBegin)(Mode);
}

void End() {
  LayerState& l = Layer();
  if (!l.Recording) {
    (glEnd)();
    ++l.DrawCalls;
    return;
  }
  l.Recording = false;
  // A quad left unfinished draws nothing, as in GL.
  const size_t whole = l.QuadStart + (l.Pending.size() - l.QuadStart) / 4 * 4;
  l.Pending.resize(whole);
  if (l.Pending.size() >= csMaxBatchVertices) Flush();
}

void TexCoord2f(GLfloat S, GLfloat T) {
  LayerState& l = Layer();
  if (l.Recording) {
    l.S = S;
    l.T = T;
    return;
  }
  (glTexCoord2f)(S, T);
}

void Vertex2f(GLfloat X, GLfloat Y) {
  LayerState& l = Layer();
  if (!l.Recording) {
    (glVertex2f)(X, Y);
    return;
  }
  const Affine& m = l.ModelView;
  // In single precision, as the driver would move the corner.
  const float x = static_cast<float>(m.A) * X + static_cast<float>(m.C) * Y + static_cast<float>(m.E);
  const float y = static_cast<float>(m.B) * X + static_cast<float>(m.D) * Y + static_cast<float>(m.F);
  const GLfloat* c = l.Current.Color;
  l.Pending.push_back(BatchVertex{x, y, l.S, l.T, c[0], c[1], c[2], c[3]});
  // A quad split here would lose its corners: batches end only between quads.
  if (l.Pending.size() >= csMaxBatchVertices && (l.Pending.size() - l.QuadStart) % 4 == 0) Flush();
}

void BindFramebuffer(PFNGLBINDFRAMEBUFFERPROC Bind, GLenum Target, GLuint Framebuffer) {
  Flush();
  Bind(Target, Framebuffer);
}

}  // namespace glshim
