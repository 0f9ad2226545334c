#pragma once
// The renderer: GL context, the fixed-rate loop and frame counter, letterboxing and mouse
// mapping, colours, blending, lines and screenshots. Owns the sprite atlas.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Values.h"
#include "render/CpuPresent.h"
#include "render/FrameTarget.h"
#include "render/LayerCache.h"
#include "render/Present.h"
#include "render/Sprites.h"
#include "render/SwapPacing.h"

enum TBlend : uint8_t { blNone = 0, blSub = 1, blAdd = 2, blMult = 3 };

using TRenderProc = std::function<void()>;
using TUpdateProc = std::function<void()>;

class TOGL {
 public:
  explicit TOGL(uintptr_t ADrawHandle);
  virtual ~TOGL();
  TOGL(const TOGL&) = delete;
  TOGL& operator=(const TOGL&) = delete;

  // Creates the GL context on the window, sets the projection and loads the atlas.
  void Init(TRenderProc ARenderProc, TUpdateProc AnUpdateProc);
  // Without a window: no context, the atlas index loads without a texture, and every
  // drawing call does nothing. Used by the headless runner and the logic tests.
  void InitHeadless();
  // The context is a new one (the old one was taken away with every GL object in it): the
  // renderer makes its objects again as Init did (projection, present path, atlas texture,
  // offscreen targets and the layers' cache from the next frame), and the game goes on from
  // the next update without catching up on the time it stood still.
  void ContextRestored();
  // Runs the game at UPS updates a second until Active goes false (see platform::RunFrames).
  void Loop(int32_t UPS);
  // One pass of the loop: the due updates, then a frame when one is due; false once the
  // loop is over.
  bool LoopPass();
  int32_t Get_Ticks() const;
  void FUpdate();
  void FRender();
  void Resize(uint32_t AWidth, uint32_t AHeight);
  TPoint CalcMouseCoords(TPoint AMouseFormCoords) const;
  void Clear();
  void Swap();
  void Blend(TBlend ABlend);
  void Color(float R, float G, float B, float A);
  void Color(uint8_t R, uint8_t G, uint8_t B, uint8_t A);
  void Color(TRGB AColor);
  void Color(TRGBA AColor);
  void DrawLine(TPoint Point1, TPoint Point2);
  void CamDrawLine(TPoint Point1, TPoint Point2);
  void DrawPoints(const std::vector<TPoint>& PointsAr);
  void DrawGrid();
  // Writes the drawn area of the back buffer as a 24-bit BMP into the per-user folder and hands
  // its full path to OnScreenShot; false (and a line on stderr) when the file cannot be written.
  bool ScreenShot();
  // What the game tells the player about a screenshot written (the renderer words nothing).
  std::function<void(const std::string& AFile)> OnScreenShot;

  int32_t FPS() const { return FPS_Last; }
  TSprites& Sprites() { return FSprites; }
  const TSprites& Sprites() const { return FSprites; }
  bool HasContext() const { return FHasContext; }
  // How frames reach the window; configured by Init from [Window] Present and RenderScale.
  TFrameTarget& FrameTarget() { return FFrameTarget; }
  TCpuPresent& CpuPresent() { return FCpu; }
  // The ways this renderer can present frames: GL whenever there is a context, CPU where the
  // context can also draw offscreen (whether the window gives a surface shows when tried).
  bool OffersPresent(TPresentPath APath) const;
  TPresentPath ActivePresent() const { return FPresent; }
  TPresentChoice PresentChoice() const { return FPresentChoice; }
  // Presents from the next frame on as AChoice resolves for this renderer; cheap, no context
  // is made. False, with one line on stderr and the GL path kept, when the CPU path cannot be
  // had.
  bool ChoosePresent(TPresentChoice AChoice);
  // Whether GL_RENDERER named a software rasteriser; tests set it to plan for the other kind.
  bool SoftwareRenderer() const { return FSoftware; }
  void SetSoftwareRenderer(bool ASoftware) { FSoftware = ASoftware; }
  // The level's tiles, kept drawn between frames.
  TLayerCache& FixedLayers() { return FFixedLayers; }
  // Pixels of the drawing target per logical pixel: the offscreen multiple, or the drawn
  // area's when the frame goes straight to it; 0 when that is not a whole number.
  int32_t PixelScale() const;

  bool Active = false;

  int32_t RenderX = 0, RenderY = 0, RenderW = 0, RenderH = 0;
  int32_t propW = 0, propH = 0;

 private:
  uintptr_t FDrawHandle = 0;
  int32_t FPS_Ticks = 0;
  int32_t FPS_Last = 0;
  int32_t FPS_Current = 0;
  int64_t Timer_Freq = 0;
  TSprites FSprites;
  TLayerCache FFixedLayers{FSprites};
  TRenderProc FRenderProc;
  TUpdateProc FUpdateProc;
  bool FHasContext = false;
  bool FScreenShotPending = false;  // Print Screen seen; the next render writes the shot
  TSwapPacing FPacing;
  int32_t FUpsMs = 16;
  int32_t FUpsTicksOld = 0;
  bool FSlept = false;  // the last pass slept instead of drawing
  TFrameTarget FFrameTarget;
  TCpuPresent FCpu;
  TPresentPath FPresent = ppGL;
  TPresentChoice FPresentChoice = pcAuto;
  bool FSoftware = false;
  int32_t FRenderScaleSetting = -1;  // negative: auto

  // Draws the frame and, on the CPU path, scales it into the window surface; false when
  // nothing can be presented this time.
  bool DrawFrame();
  void UseGLPresent();
  // What a new context needs before anything is drawn into it.
  void StartContext();
  int32_t FClientW = 0, FClientH = 0;
};

// The 54-byte header of a 24-bit bottom-up BMP of the given size.
std::vector<uint8_t> BmpHeader(int32_t Width, int32_t Height);

extern TOGL* OGL;
