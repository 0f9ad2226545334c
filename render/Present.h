#pragma once
// How finished frames reach the window. The GL path draws into the window's own GL surface
// (straight, or at 640 x 480 stretched by a textured quad). The CPU path draws the logical
// screen offscreen, reads it back once and scales it into a window surface on the CPU: a
// software rasteriser fills a quarter of the pixels and never has to stretch a texture.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum TPresentPath : uint8_t { ppGL, ppCPU };
// [Window] Present: auto picks the CPU path on a software rasteriser, GL otherwise. The options
// screen offers the same choices.
enum TPresentChoice : uint8_t { pcAuto, pcGL, pcCPU, pcCount };

// "auto", "gl", "cpu" in any case; anything else is auto.
TPresentChoice ParsePresentChoice(const std::string& AValue);
const char* PresentChoiceName(TPresentChoice AChoice);
// Whether a GL_RENDERER string names one of Mesa's software rasterisers.
bool IsSoftwareRenderer(const std::string& ARenderer);

struct TPresentPlan {
  TPresentPath Path = ppGL;
  // The largest multiple of 640 x 480 drawn offscreen; 0 draws straight into the window.
  int32_t MaxScale = 0;
  friend bool operator==(const TPresentPlan&, const TPresentPlan&) = default;
};
// ARenderScale: [Window] RenderScale, negative for auto. On a graphics card auto draws
// straight, as the drawing rules define the pixels; on a software rasteriser at 640 x 480. An
// explicit 0 (straight) under auto keeps the GL path, which alone can draw straight.
TPresentPlan PlanPresent(TPresentChoice AChoice, int32_t ARenderScale, bool ASoftware);

// How many threads of its own Mesa's llvmpipe should draw with for a plan on that renderer:
// 0 draws in the thread that calls GL, csMesaThreads leaves Mesa's own count (one per core). It must be known before the window is made, when llvmpipe
// takes it, so the plan is the one the settings give on a software renderer (on any other
// renderer the count is never read).
constexpr int32_t csMesaThreads = -1;
int32_t SoftwareRendererThreads(TPresentChoice AChoice, int32_t ARenderScale);

// Nearest-pixel scaling of a 32-bit picture into a rectangle of another: the largest whole
// factor repeats pixels, and a fractional rest picks the source pixel under each target
// pixel's centre (what a nearest-filtered texture stretched over the rectangle shows).
// Strides are in pixels and may be negative (rows stored bottom to top).
class TPictureScaler {
 public:
  void Scale(const uint32_t* ASource, int32_t ASourceW, int32_t ASourceH, std::ptrdiff_t ASourceStride,
             uint32_t* ATarget, int32_t ATargetW, int32_t ATargetH, std::ptrdiff_t ATargetStride);
  // Only the target rows AFromY to AToY (exclusive), each as Scale writes it: a picture that
  // changed in a few rows is brought up to date in those alone.
  void ScaleRows(const uint32_t* ASource, int32_t ASourceW, int32_t ASourceH, std::ptrdiff_t ASourceStride,
                 uint32_t* ATarget, int32_t ATargetW, int32_t ATargetH, std::ptrdiff_t ATargetStride, int32_t AFromY,
                 int32_t AToY);

 private:
  std::vector<int32_t> FColumns;  // source column of each target column
  std::vector<int32_t> FRuns;     // target columns of each source column
  int32_t FSourceW = 0, FTargetW = 0;
};

// The source row or column under the centre of target pixel I, scaling Source to Target.
inline int32_t NearestSource(int32_t I, int32_t Source, int32_t Target) {
  return static_cast<int32_t>((2 * static_cast<int64_t>(I) + 1) * Source / (2 * static_cast<int64_t>(Target)));
}
// The first target row or column whose NearestSource is ASourceIndex or later (Target when
// none is): the target rows of source rows A to B (exclusive) are FirstTargetOf(A) to
// FirstTargetOf(B).
int32_t FirstTargetOf(int32_t ASourceIndex, int32_t Source, int32_t Target);
