#pragma once
// A picture of the level's fixed layers (its tiles, drawn before anything that moves) kept in
// a texture a margin larger than the screen, so that a frame shows them with one quad
// instead of drawing every tile again. The texture wraps around in both directions: when the
// view moves past the margin, only the newly uncovered strips are drawn into it, each at its
// world position modulo the texture's size, and the quad samples it with repeating
// coordinates. A strip drawn alone gets the same pixels as a whole frame would, because every
// tile that can touch it is drawn, in the usual order, limited to the strip.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Values.h"
#include "render/GLFramebuffers.h"

struct TSprites;

// A half-open rectangle of world pixels.
struct TWorldRect {
  int32_t X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
  bool Empty() const { return X1 <= X0 || Y1 <= Y0; }
  bool Contains(const TWorldRect& R) const { return R.X0 >= X0 && R.Y0 >= Y0 && R.X1 <= X1 && R.Y1 <= Y1; }
  friend bool operator==(const TWorldRect&, const TWorldRect&) = default;
};

// What the cache does to show View when it holds Held (empty: nothing yet): the world it
// holds afterwards, Width x Height with View inside, and the parts of it to draw now. Held
// moves only when View leaves it, and then so far that View sits in its middle along that
// axis.
struct TCachePlan {
  TWorldRect Held;
  std::vector<TWorldRect> Draw;
};
TCachePlan PlanLayerCache(const TWorldRect& Held, const TWorldRect& View, int32_t Width, int32_t Height);

// Area cut at every multiple of Width and of Height, so that each piece lies within one copy
// of a texture of that size repeated over the world.
std::vector<TWorldRect> SplitAtWrap(const TWorldRect& Area, int32_t Width, int32_t Height);

class TLayerCache {
 public:
  // Draws every tile that can touch Area, through the camera as usual.
  using TDrawProc = std::function<void(const TWorldRect& Area)>;

  explicit TLayerCache(TSprites& ASprites) : FSprites(ASprites) {}
  ~TLayerCache();
  TLayerCache(const TLayerCache&) = delete;
  TLayerCache& operator=(const TLayerCache&) = delete;

  // Shows the layers as the camera at UpperLeft sees them, drawing into the cache what it
  // lacks. Layout names the layers' content: another value draws everything again. Scale is
  // the drawing target's pixels per logical pixel, 0 when that is not a whole number. False,
  // with nothing drawn, when the cache cannot serve (off, no scale, no framebuffer objects or
  // no texture of the size); the caller then draws the layers straight.
  bool Show(uint64_t Layout, TPoint UpperLeft, int32_t Scale, const TDrawProc& DrawArea);
  void SetEnabled(bool AEnabled);
  // Deletes the texture and framebuffer (the context must still be current).
  void Release();
  // The context is new: the old one's texture is forgotten, and the next Show makes it again
  // and draws the layers whole.
  void ContextMade();

 private:
  bool Prepare(int32_t AScale);
  void DrawPiece(const TWorldRect& Piece, TPoint UpperLeft, const TDrawProc& DrawArea) const;

  TSprites& FSprites;
  bool FEnabled = true;
  bool FFailed = false;  // the context could not give what was needed: straight from now on
  TDrawTexture FTarget;
  int32_t FScale = 0;
  int32_t FWidth = 0, FHeight = 0;  // the world the texture holds, in logical pixels
  uint64_t FLayout = 0;
  TWorldRect FHeld;  // empty while the texture holds nothing usable
};
