// WAV loading into a sample, through our header check and SDL's decoder, then a little mixing.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Audio.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::audio::UseNoDevice(true);
  platform::audio::Init(platform::audio::MixRate);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const uint32_t sample = platform::audio::SampleLoad(Data, Size, Size % 2 == 1, "fuzz.wav");
  if (sample == 0) return 0;
  const uint32_t channel = platform::audio::SampleGetChannel(sample);
  platform::audio::ChannelPlay(channel);
  std::vector<float> mix(2 * 256);
  platform::audio::RenderMix(mix.data(), 256);
  // Free drops every sample, so memory does not pile up over millions of runs.
  platform::audio::Free();
  platform::audio::Init(platform::audio::MixRate);
  return 0;
}
