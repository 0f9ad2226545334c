#include "render/LayerCache.h"

#include "render/GL.h"

#include <algorithm>
#include <string>

#include "platform/GLContext.h"
#include "platform/Paths.h"
#include "render/GLFramebuffers.h"
#include "render/Sprites.h"

namespace {

constexpr int32_t LogicalWidth = 640;
constexpr int32_t LogicalHeight = 480;
// World around the screen the cache holds on each side: walking moves past it every second
// or so, and the strip drawn then is two cells wide.
constexpr int32_t csMargin = 64;
constexpr int32_t csWidth = LogicalWidth + 2 * csMargin;
constexpr int32_t csHeight = LogicalHeight + 2 * csMargin;
constexpr int32_t csView = 1024;
constexpr int32_t csBand = 128;
static_assert(csView >= csWidth && csView >= csHeight);
// Where textures must be powers of two across (WebGL 1), the held world is the texture's
// size: the next power of two, a wider margin.
constexpr int32_t csPowerOfTwo = 1024;
static_assert(csView >= csPowerOfTwo && csPowerOfTwo >= csWidth && csPowerOfTwo >= csHeight);

int32_t FloorMod(int32_t V, int32_t M) {
  const int32_t r = V % M;
  return r < 0 ? r + M : r;
}

// The next multiple of M above V.
int32_t NextWrap(int32_t V, int32_t M) { return V - FloorMod(V, M) + M; }

// Where Held's start moves along one axis so that [V0, V1) lies inside [start, start + Size).
int32_t Slide(int32_t Start, int32_t V0, int32_t V1, int32_t Size) {
  const int32_t margin = (Size - (V1 - V0)) / 2;
  if (V0 < Start) return V0 - margin;
  if (V1 > Start + Size) return V1 + margin - Size;
  return Start;
}

}  // namespace

TCachePlan PlanLayerCache(const TWorldRect& Held, const TWorldRect& View, int32_t Width, int32_t Height) {
  TCachePlan plan;
  const bool usable = !Held.Empty() && Held.X1 - Held.X0 == Width && Held.Y1 - Held.Y0 == Height;
  if (usable && Held.Contains(View)) {
    plan.Held = Held;
    return plan;
  }
  const TWorldRect start = usable ? Held : TWorldRect{View.X1, View.Y1, View.X1, View.Y1};
  const int32_t x0 = Slide(start.X0, View.X0, View.X1, Width);
  const int32_t y0 = Slide(start.Y0, View.Y0, View.Y1, Height);
  const TWorldRect next{x0, y0, x0 + Width, y0 + Height};
  plan.Held = next;
  const TWorldRect keep{std::max(next.X0, Held.X0), std::max(next.Y0, Held.Y0), std::min(next.X1, Held.X1),
                        std::min(next.Y1, Held.Y1)};
  if (!usable || keep.Empty()) {
    plan.Draw.push_back(next);
    return plan;
  }
  // The columns beside what is kept, full height, then the rows above and below it.
  for (const TWorldRect& r : {TWorldRect{next.X0, next.Y0, keep.X0, next.Y1}, TWorldRect{keep.X1, next.Y0, next.X1, next.Y1},
                              TWorldRect{keep.X0, next.Y0, keep.X1, keep.Y0}, TWorldRect{keep.X0, keep.Y1, keep.X1, next.Y1}})
    if (!r.Empty()) plan.Draw.push_back(r);
  return plan;
}

std::vector<TWorldRect> SplitAtWrap(const TWorldRect& Area, int32_t Width, int32_t Height) {
  std::vector<TWorldRect> pieces;
  if (Area.Empty() || Width <= 0 || Height <= 0) return pieces;
  for (int32_t y = Area.Y0; y < Area.Y1; y = std::min(Area.Y1, NextWrap(y, Height)))
    for (int32_t x = Area.X0; x < Area.X1; x = std::min(Area.X1, NextWrap(x, Width)))
      pieces.push_back(TWorldRect{x, y, std::min(Area.X1, NextWrap(x, Width)), std::min(Area.Y1, NextWrap(y, Height))});
  return pieces;
}

TLayerCache::~TLayerCache() {
  if (platform::HasGLContext()) Release();
}

void TLayerCache::SetEnabled(bool AEnabled) { FEnabled = AEnabled; }

void TLayerCache::Release() {
  FTarget.Release();
  FScale = 0;
  FHeld = TWorldRect{};
}

void TLayerCache::ContextMade() {
  FTarget.Forget();
  Release();
  FFailed = false;
}

bool TLayerCache::Prepare(int32_t AScale) {
  if (FTarget.Texture != 0 && FScale == AScale) return true;
  Release();
  // The wrap needs the texture to be exactly the held world's size.
  FWidth = NonPowerOfTwoTextures() ? csWidth : csPowerOfTwo;
  FHeight = NonPowerOfTwoTextures() ? csHeight : csPowerOfTwo;
  const int32_t w = FWidth * AScale, h = FHeight * AScale;
  const std::string why = FTarget.Make(w, h, GL_REPEAT, true);
  if (!why.empty()) {
    platform::DiagnosticNote("The renderer cannot keep the level's tiles in a " + std::to_string(w) + " x " +
                          std::to_string(h) + " texture (" + why + "); it draws them every frame.");
    Release();
    FFailed = true;
    return false;
  }
  FScale = AScale;
  return true;
}

void TLayerCache::DrawPiece(const TWorldRect& Piece, TPoint UpperLeft, const TDrawProc& DrawArea) const {
  const int32_t w = Piece.X1 - Piece.X0, h = Piece.Y1 - Piece.Y0;
  // Texture rows run from the bottom, world rows from the top.
  const int32_t left = FloorMod(Piece.X0, FWidth), top = FHeight - FloorMod(Piece.Y0, FHeight);
  glScissor(left * FScale, (top - h) * FScale, w * FScale, h * FScale);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  // The piece's corner at the corner of a view csView wide and high, and the scissor keeps
  // the drawing to the piece. With a power of two across, the projection maps every whole
  // logical position to an exact pixel.
  glViewport(left * FScale, (top - csView) * FScale, csView * FScale, csView * FScale);
  const double cx0 = Piece.X0 - UpperLeft.X, cy0 = Piece.Y0 - UpperLeft.Y;
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(cx0, cx0 + csView, cy0 + csView, cy0, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  FSprites.View = TViewArea{cx0, cy0, cx0 + w, cy0 + h};
  DrawArea(Piece);
}

bool TLayerCache::Show(uint64_t Layout, TPoint UpperLeft, int32_t Scale, const TDrawProc& DrawArea) {
  if (!FEnabled || FFailed || Scale <= 0 || !platform::HasGLContext() || !Prepare(Scale)) return false;
  if (Layout != FLayout) {
    FLayout = Layout;
    FHeld = TWorldRect{};
  }
  const TWorldRect view{UpperLeft.X, UpperLeft.Y, UpperLeft.X + LogicalWidth, UpperLeft.Y + LogicalHeight};
  const TCachePlan plan = PlanLayerCache(FHeld, view, FWidth, FHeight);
  FHeld = plan.Held;

  if (!plan.Draw.empty()) {
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    const GLuint previous = BoundFramebuffer();
    Framebuffers().Bind(GL_FRAMEBUFFER, FTarget.Framebuffer);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glEnable(GL_SCISSOR_TEST);
    const TViewArea screen = FSprites.View;
    FSprites.SampleNearest(true);
    // In bands, each finished before the next: a software renderer keeps what is drawn in
    // memory until it is rasterised, and finishing (not just flushing) lets the next band
    // reuse that memory instead of making more.
    for (const TWorldRect& area : plan.Draw)
      for (const TWorldRect& piece : SplitAtWrap(area, FWidth, FHeight))
        for (int32_t y = piece.Y0; y < piece.Y1; y += csBand) {
          DrawPiece(TWorldRect{piece.X0, y, piece.X1, std::min(piece.Y1, y + csBand)}, UpperLeft, DrawArea);
          glFinish();
        }
    FSprites.SampleNearest(false);
    FSprites.View = screen;
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    Framebuffers().Bind(GL_FRAMEBUFFER, previous);
    // The viewport, scissor and drawing state of the frame come back.
    glPopAttrib();
  }

  // The texels as they are, over the cleared screen.
  const double s0 = static_cast<double>(FloorMod(UpperLeft.X, FWidth)) / FWidth;
  const double t0 = static_cast<double>(FHeight - FloorMod(UpperLeft.Y, FHeight)) / FHeight;
  DrawScreenFrom(FTarget.Texture, s0, t0, s0 + static_cast<double>(LogicalWidth) / FWidth,
                 t0 - static_cast<double>(LogicalHeight) / FHeight);
  return true;
}
