#pragma once
// One tracker module (.xm, .it, .mod, .s3m) rendered by libxmp: loaded and started on the
// caller's thread, then rendered block by block into the mixer without allocating.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::audio {

// A module larger than this is refused before libxmp sees it: the game's own are tens of
// kilobytes, and a module's samples grow in memory as libxmp prepares them.
inline constexpr size_t csMaxModuleSize = size_t{8} << 20;

// Empty for a module size within that limit (and not empty), otherwise why not.
std::string ModuleSizeProblem(size_t Size);
// Empty when Bytes hold a module the game can play (within the size limit, a format libxmp
// reads, loading whole), otherwise why not, in words that follow the file's name on a line.
std::string CheckModule(const uint8_t* Bytes, size_t Size);

class TMusicVoice {
 public:
  // The most frames one Render call writes; the mixer asks in blocks of at most this.
  static constexpr size_t csBlockFrames = 1024;

  TMusicVoice();
  ~TMusicVoice();
  TMusicVoice(const TMusicVoice&) = delete;
  TMusicVoice& operator=(const TMusicVoice&) = delete;

  // Loads the module and starts it at Rate Hz stereo, looping for ever; empty on success,
  // otherwise why not (as CheckModule says it).
  std::string Load(const uint8_t* Bytes, size_t Size, int Rate);
  bool Loaded() const { return FStarted; }

  // Adds Frames (at most csBlockFrames) stereo frames of the module times Gain to Out
  // (interleaved left, right), Gain gliding linearly from GainFrom to GainTo over them.
  void Render(float* Out, size_t Frames, float GainFrom, float GainTo);
  // How many times the module has come back to its loop point so far.
  int LoopCount() const { return FLoops; }

 private:
  void* FContext = nullptr;
  bool FStarted = false;
  int FLoops = 0;
  std::vector<int16_t> FBlock;  // sized at Load, so rendering never allocates
};

}  // namespace platform::audio
