// Music modules through the game's loader: the check the mod folder runs (size limit,
// libxmp's own test and a whole load), then the mixer's music voice playing a little of it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/Music.h"
#include "platform/Audio.h"
#include "platform/MusicVoice.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::audio::UseNoDevice(true);
  platform::audio::Init(platform::audio::MixRate);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const bool playable = platform::audio::CheckModule(Data, Size).empty();
  // What the game does with a track: refused ones say so on stderr and leave silence.
  if (StartMusicModule("fuzz.xm", Data, Size) != playable) __builtin_trap();
  if (!playable) return 0;
  std::vector<float> mix(2 * 2048);
  for (int i = 0; i < 4; ++i) platform::audio::RenderMix(mix.data(), 2048);
  // Free drops every module, so memory does not pile up over millions of runs.
  platform::audio::Free();
  platform::audio::Init(platform::audio::MixRate);
  return 0;
}
