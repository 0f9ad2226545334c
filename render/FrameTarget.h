#pragma once
// How a frame reaches the window. Either it is drawn straight into the drawn area, or at the
// logical 640 x 480 size (or a whole multiple of it) into a texture that one quad then
// stretches over the drawn area with nearest filtering: a software renderer fills a quarter
// of the pixels at 1280 x 960. The texture is a framebuffer object's where the context has
// them, otherwise the corner of the back buffer copied with glCopyTexSubImage2D (GL 1.1).
#include <cstdint>

#include "render/GLFramebuffers.h"

enum TFrameMethod : uint8_t { fmDirect, fmFramebuffer, fmCopy };

struct TDrawnArea {
  int32_t ClientW = 0, ClientH = 0;  // the whole client area
  int32_t X = 0, Y = 0, W = 0, H = 0;  // the drawn area, Y from the bottom
};

class TFrameTarget {
 public:
  TFrameTarget() = default;
  ~TFrameTarget();
  TFrameTarget(const TFrameTarget&) = delete;
  TFrameTarget& operator=(const TFrameTarget&) = delete;

  // AMaxScale: the largest multiple of the logical screen drawn offscreen, 0 for none.
  // APreferCopy: copy from the back buffer even where framebuffer objects exist.
  // AReadBack: every frame goes into a framebuffer object (at least at 640 x 480, whatever
  // the drawn area) for ReadBack; End leaves it there instead of stretching it.
  void Configure(int32_t AMaxScale, bool APreferCopy, bool AReadBack = false);
  // Before a frame is drawn: picks the method for this drawn area and points drawing at it.
  TFrameMethod Begin(const TDrawnArea& Area);
  // After the frame: stretches the offscreen picture over the drawn area (bars cleared).
  void End(const TDrawnArea& Area);
  // The multiple of 640 x 480 the last Begin drew at; 0 when it drew straight.
  int32_t Scale() const { return FMethod == fmDirect ? 0 : FScale; }
  TFrameMethod Method() const { return FMethod; }
  // Deletes the texture and framebuffer (the context must still be current).
  void Release();
  // The context is new: the texture and framebuffer of the old one are forgotten, and the
  // next frame makes them again.
  void ContextMade();
  // After End in read-back mode: the picture, PictureW x PictureH 32-bit pixels with rows
  // from the bottom, bytes in blue, green, red, alpha order (Bgra) or red first. False when
  // the frame did not go offscreen.
  bool ReadBack(uint32_t* Out, bool Bgra);
  int32_t PictureW() const;
  int32_t PictureH() const;

 private:
  bool Prepare(int32_t AScale, TFrameMethod AMethod);

  int32_t FMaxScale = 0;
  bool FPreferCopy = false;
  bool FReadBack = false;
  bool FFailed = false;  // the context could not give what was needed: direct from now on
  TFrameMethod FMethod = fmDirect;
  TFrameMethod FPreparedMethod = fmDirect;
  int32_t FScale = 0;
  TDrawTexture FTarget;
  int32_t FTexW = 0, FTexH = 0;
};
