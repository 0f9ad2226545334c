#include "render/Present.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

std::string Lower(std::string S) {
  std::transform(S.begin(), S.end(), S.begin(), [](unsigned char C) { return static_cast<char>(std::tolower(C)); });
  return S;
}

}  // namespace

TPresentChoice ParsePresentChoice(const std::string& AValue) {
  const std::string v = Lower(AValue);
  if (v == "gl") return pcGL;
  if (v == "cpu") return pcCPU;
  return pcAuto;
}

const char* PresentChoiceName(TPresentChoice AChoice) {
  switch (AChoice) {
    case pcGL: return "gl";
    case pcCPU: return "cpu";
    default: return "auto";
  }
}

bool IsSoftwareRenderer(const std::string& ARenderer) {
  const std::string r = Lower(ARenderer);
  for (const char* name : {"llvmpipe", "softpipe", "software rasterizer", "swrast", "swiftshader"})
    if (r.find(name) != std::string::npos) return true;
  return false;
}

TPresentPlan PlanPresent(TPresentChoice AChoice, int32_t ARenderScale, bool ASoftware) {
  const bool autoScale = ARenderScale < 0;
  TPresentPath path = ppGL;
  if (AChoice == pcCPU) path = ppCPU;
  else if (AChoice == pcAuto) path = ASoftware && ARenderScale != 0 ? ppCPU : ppGL;
  if (path == ppCPU) {
    // Drawing straight is not possible here: 0 asks for the largest multiple that fits.
    constexpr int32_t csLargest = 64;
    // With a render scale of 0, an explicit pcCPU gets 64 as its upper bound, while pcAuto never
    // arrives here and keeps ppGL with 0.
    return TPresentPlan{ppCPU, autoScale ? 1 : ARenderScale == 0 ? csLargest : ARenderScale};
  }
  return TPresentPlan{ppGL, autoScale ? (ASoftware ? 1 : 0) : ARenderScale};
}

// CPU ms per frame of the whole process at 62 FPS, llvmpipe's threads being 1, 2, 4 or Mesa's
// own 15 on this 15-core machine (bench/frame_rate.sh --threads, bench_frame; medians of 3 at
// a load of 5 to 20, the bare SDL2 + GL window beside it at 3.2 / 4.0 ms), the CPU path then
// scaling every row of every frame:
//   CPU path (640 x 480)       1280 x 960 menu / level 8   1920 x 1080 menu / level 8
//     1 thread                   2.44 / 2.56                 2.91 / 2.85
//     2 threads                  2.91 / 2.72                 3.17 / 2.97
//     4 threads                  3.04 / 3.13                 3.01 / 3.12
//     Mesa's 15                  3.51 / 3.67                 3.86 / 3.68
// With the CPU path scaling only the rows that changed, none of llvmpipe's own (0: it draws
// in the calling thread) against one (medians of 3 at a load of 10 to 13, the bare window at
// 3.40 / 5.41 ms):
//     0 threads                  1.71 / 1.84                 1.74 / 1.74
//     1 thread                   1.87 / 1.90                 1.49 / 1.74
//   bench_frame, every row scaled (process CPU ms, medians of 3, load 7), 1280 x 960 menu /
//   level 8 / stress view (200 enemies, 100 pellets), then 1920 x 1080:
//     0 threads                  1.18 / 1.18 / 5.45          1.28 / 1.25 / 5.63
//     1 thread                   1.28 / 1.32 / 5.79          1.43 / 1.39 / 5.81
//   The stress view takes 5.5 ms at either count, in time for 62 FPS. Drawing straight at
//   1920 x 1080 instead (RenderScale=0) one thread takes 25.8 ms for the menu and two 17.4
//   ms: too slow, so that plan keeps Mesa's count.
// Handing a 640 x 480 picture to other threads costs more than they save: waking them,
// switching to them and the caches they start cold.
int32_t SoftwareRendererThreads(TPresentChoice AChoice, int32_t ARenderScale) {
  const TPresentPlan plan = PlanPresent(AChoice, ARenderScale, true);
  return plan.MaxScale == 1 ? 0 : csMesaThreads;
}

namespace {

// One row enlarged by a fractional factor between Whole and Whole + 1. Each source pixel's run
// is written Whole + 1 wide and the next run overwrites the spare pixel, which keeps the loop
// free of branches; the last run is written exactly, so nothing past the row is touched.
template <int Whole>
void RunsRow(const uint32_t* __restrict In, int32_t SourceW, const int32_t* Runs, uint32_t* __restrict Out) {
  for (int32_t x = 0; x + 1 < SourceW; ++x) {
    const uint32_t v = In[x];
    for (int k = 0; k <= Whole; ++k) Out[k] = v;
    Out += Runs[x];
  }
  for (int32_t k = 0; k < Runs[SourceW - 1]; ++k) Out[k] = In[SourceW - 1];
}

}  // namespace

void TPictureScaler::Scale(const uint32_t* ASource, int32_t ASourceW, int32_t ASourceH, std::ptrdiff_t ASourceStride,
                           uint32_t* ATarget, int32_t ATargetW, int32_t ATargetH, std::ptrdiff_t ATargetStride) {
  ScaleRows(ASource, ASourceW, ASourceH, ASourceStride, ATarget, ATargetW, ATargetH, ATargetStride, 0, ATargetH);
}

void TPictureScaler::ScaleRows(const uint32_t* ASource, int32_t ASourceW, int32_t ASourceH,
                               std::ptrdiff_t ASourceStride, uint32_t* ATarget, int32_t ATargetW, int32_t ATargetH,
                               std::ptrdiff_t ATargetStride, int32_t AFromY, int32_t AToY) {
  if (!ASource || !ATarget || ASourceW <= 0 || ASourceH <= 0 || ATargetW <= 0 || ATargetH <= 0) return;
  AFromY = std::max(AFromY, 0);
  AToY = std::min(AToY, ATargetH);
  const int32_t whole = ATargetW / ASourceW;
  const bool exact = whole * ASourceW == ATargetW;
  if (!exact && (FSourceW != ASourceW || FTargetW != ATargetW)) {
    FColumns.resize(static_cast<size_t>(ATargetW));
    for (int32_t x = 0; x < ATargetW; ++x) FColumns[static_cast<size_t>(x)] = NearestSource(x, ASourceW, ATargetW);
    // Enlarging, the target columns of one source column are a run of whole or whole + 1 of them.
    FRuns.assign(static_cast<size_t>(ASourceW), 0);
    for (int32_t x = 0; x < ATargetW; ++x) ++FRuns[static_cast<size_t>(FColumns[static_cast<size_t>(x)])];
    FSourceW = ASourceW;
    FTargetW = ATargetW;
  }
  const size_t rowBytes = static_cast<size_t>(ATargetW) * sizeof(uint32_t);
  const int32_t* columns = FColumns.data();
  const int32_t* runs = FRuns.data();
  int32_t lastRow = -1;
  const uint32_t* lastOut = nullptr;
  for (int32_t y = AFromY; y < AToY; ++y) {
    uint32_t* __restrict out = ATarget + y * ATargetStride;
    const int32_t row = NearestSource(y, ASourceH, ATargetH);
    // Rows that repeat a source row copy the one just made.
    if (row == lastRow) {
      std::memcpy(out, lastOut, rowBytes);
      continue;
    }
    const uint32_t* __restrict in = ASource + row * ASourceStride;
    if (exact && whole == 1) {
      std::memcpy(out, in, rowBytes);
    } else if (exact && whole == 2) {
      for (int32_t x = 0; x < ASourceW; ++x) {
        out[2 * x] = in[x];
        out[2 * x + 1] = in[x];
      }
    } else if (exact) {
      for (int32_t x = 0; x < ASourceW; ++x)
        for (int32_t k = 0; k < whole; ++k) out[x * whole + k] = in[x];
    } else if (whole >= 1 && whole <= 4) {
      constexpr decltype(&RunsRow<1>) csRows[] = {RunsRow<1>, RunsRow<2>, RunsRow<3>, RunsRow<4>};
      csRows[whole - 1](in, ASourceW, runs, out);
    } else {
      for (int32_t x = 0; x < ATargetW; ++x) out[x] = in[columns[x]];
    }
    lastRow = row;
    lastOut = out;
  }
}

int32_t FirstTargetOf(int32_t ASourceIndex, int32_t Source, int32_t Target) {
  if (ASourceIndex <= 0 || Source <= 0 || Target <= 0) return 0;
  if (ASourceIndex >= Source) return Target;
  // The inverse of NearestSource, rounded up; the steps after it mend the rounding.
  int64_t i = (2 * static_cast<int64_t>(Target) * ASourceIndex - Source + 2 * Source - 1) / (2 * Source);
  while (i > 0 && NearestSource(static_cast<int32_t>(i - 1), Source, Target) >= ASourceIndex) --i;
  while (i < Target && NearestSource(static_cast<int32_t>(i), Source, Target) < ASourceIndex) ++i;
  return static_cast<int32_t>(i);
}
