/*
 * Checks tracker modules held in memory and mixes one of them into a float stereo buffer through
 * libxmp. CheckModule tries a module in a throwaway context, while TMusicVoice keeps its context
 * for life; both go through LoadInto, so they refuse a bad file in the same words. Load has to
 * succeed before Render adds anything. FStarted is set only once the player runs, and Render and
 * the destructor go by it.
 */
#include "platform/MusicVoice.h"

// xmp.h includes emscripten.h inside its extern "C", where C++ templates cannot be: taken
// first, the header's guard keeps it out of there.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <xmp.h>

#include <algorithm>

namespace platform::audio {

namespace {

xmp_context Context(void* AContext) { return static_cast<xmp_context>(AContext); }

// Loads Bytes into Ctx, which holds no module; empty on success.
std::string LoadInto(xmp_context Ctx, const uint8_t* Bytes, size_t Size) {
  std::string problem = ModuleSizeProblem(Size);
  if (!problem.empty()) return problem;
  xmp_test_info info;
  // The test fills info.type, which the messages below put into words, so it has to come before
  // the load.
  if (xmp_test_module_from_memory(Bytes, static_cast<long>(Size), &info) != 0)
    return "not a music module the game can play (.xm, .it, .mod or .s3m)";
  switch (xmp_load_module_from_memory(Ctx, Bytes, static_cast<long>(Size))) {
    case 0: break;
    case -XMP_ERROR_FORMAT: return std::string("a ") + info.type + " module of a kind the game cannot play";
    case -XMP_ERROR_SYSTEM: return std::string("the ") + info.type + " module needs more memory than there is";
    default: return std::string("a damaged or cut-short ") + info.type + " module";
  }
  xmp_module_info module;
  xmp_get_module_info(Ctx, &module);
  // A file can load and still have no orders, patterns or channels. It is released here so that
  // every failure leaves Ctx without a module and callers release only after a success.
  if (!module.mod || module.mod->len <= 0 || module.mod->pat <= 0 || module.mod->chn <= 0) {
    xmp_release_module(Ctx);
    return std::string("the ") + info.type + " module holds no music";
  }
  return std::string();
}

}  // namespace

std::string ModuleSizeProblem(size_t Size) {
  if (Size == 0) return "the file is empty";
  // Exactly 8388608 bytes still pass; one more is refused, and the shift turns the limit into the
  // 8 of the message.
  if (Size > csMaxModuleSize)
    return "is " + std::to_string(Size) + " bytes, more than the " + std::to_string(csMaxModuleSize >> 20) +
           " MiB a music module may have";
  return std::string();
}

std::string CheckModule(const uint8_t* Bytes, size_t Size) {
  std::string problem = ModuleSizeProblem(Size);
  if (!problem.empty()) return problem;
  xmp_context ctx = xmp_create_context();
  if (!ctx) return "no memory to read the module";
  problem = LoadInto(ctx, Bytes, Size);
  if (problem.empty()) xmp_release_module(ctx);
  xmp_free_context(ctx);
  return problem;
}

TMusicVoice::TMusicVoice() : FContext(xmp_create_context()) {}

TMusicVoice::~TMusicVoice() {
  if (!FContext) return;
  // The player must end before its module is released, and the context goes last. After a failed
  // Load there is no module left to release.
  if (FStarted) {
    xmp_end_player(Context(FContext));
    xmp_release_module(Context(FContext));
  }
  xmp_free_context(Context(FContext));
}

std::string TMusicVoice::Load(const uint8_t* Bytes, size_t Size, int Rate) {
  if (!FContext) return "no memory to read the module";
  if (FStarted) return "a module is already loaded";
  std::string problem = LoadInto(Context(FContext), Bytes, Size);
  if (!problem.empty()) return problem;
  // Format 0 is libxmp's default, signed 16-bit interleaved stereo, which is what FBlock's int16_t
  // pairs hold.
  if (xmp_start_player(Context(FContext), Rate, 0) != 0) {
    xmp_release_module(Context(FContext));
    return "the module cannot be played at " + std::to_string(Rate) + " Hz";
  }
  FBlock.assign(2 * csBlockFrames, 0);
  FStarted = true;
  FLoops = 0;
  return std::string();
}

void TMusicVoice::Render(float* Out, size_t Frames, float GainFrom, float GainTo) {
  if (!FStarted || Frames == 0) return;
  // A longer request is cut to what FBlock holds; the rest of Out stays as it was, and the glide
  // ends at the cut.
  Frames = std::min(Frames, csBlockFrames);
  // Zero loops: the module plays on past its end for ever, from its restart position.
  if (xmp_play_buffer(Context(FContext), FBlock.data(), static_cast<int>(Frames * 2 * sizeof(int16_t)), 0) != 0) {
    return;
  }
  const float step = (GainTo - GainFrom) / static_cast<float>(Frames);
  for (size_t i = 0; i < Frames; ++i) {
    // Counting from i + 1 lands the last frame on GainTo: from 0 to 1 over 4 frames gives 0.25,
    // 0.5, 0.75 and 1. The division brings 16-bit samples into -1..1.
    const float gain = (GainFrom + step * static_cast<float>(i + 1)) / 32768.0f;
    Out[2 * i] += static_cast<float>(FBlock[2 * i]) * gain;
    Out[2 * i + 1] += static_cast<float>(FBlock[2 * i + 1]) * gain;
  }
  xmp_frame_info info;
  xmp_get_frame_info(Context(FContext), &info);
  FLoops = info.loop_count;
}

}  // namespace platform::audio
