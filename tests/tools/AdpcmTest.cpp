// sfxgen's IMA ADPCM: how near its round trip stays to the signal, and that the game's own
// loader (our header check, then SDL's reader) hears exactly what sfxgen's decoder hears.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/Audio.h"
#include "tools/sfxgen/Synth.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

std::vector<double> Signal(size_t Count, const std::function<double(size_t)>& At) {
  std::vector<double> s(Count);
  for (size_t i = 0; i < Count; ++i) s[i] = At(i);
  return s;
}

double SnrDb(const std::vector<double>& Reference, const std::vector<double>& Decoded) {
  double signal = 0, noise = 0;
  for (size_t i = 0; i < Reference.size(); ++i) {
    signal += Reference[i] * Reference[i];
    noise += (Decoded[i] - Reference[i]) * (Decoded[i] - Reference[i]);
  }
  return 10 * std::log10((signal + 1e-20) / (noise + 1e-20));
}

std::vector<double> RoundTrip(const std::vector<double>& In) {
  std::vector<double> out;
  int rate = 0;
  std::string error;
  EXPECT_TRUE(sfx::DecodeWav(sfx::EncodeImaAdpcmWav(In), out, rate, error)) << error;
  EXPECT_EQ(rate, sfx::kSampleRate);
  return out;
}

uint32_t NextNoise(uint32_t& State) {
  State ^= State << 13;
  State ^= State >> 17;
  State ^= State << 5;
  return State;
}

std::vector<double> Noise(size_t Count, double Amplitude) {
  uint32_t state = 12345;
  return Signal(Count, [&](size_t) { return Amplitude * (NextNoise(state) / 2147483648.0 - 1.0); });
}

// The bounds sit a few dB under what the encoder reaches: a wrong step table, nibble order or
// sign, or a block that does not restart from its header, falls far below them.
TEST(Adpcm, RoundTripStaysNearTheSignal) {
  struct TCase {
    const char* Name;
    std::vector<double> In;
    double MinSnrDb;
  };
  const TCase cases[] = {
      {"a 1 kHz sine at -6 dBFS", Signal(5000, [](size_t i) { return 0.5 * std::sin(2 * kPi * 1000 * i / 44100.0); }),
       34},
      {"a 100 Hz full-scale square", Signal(9000, [](size_t i) { return (i / 220) % 2 ? 0.89 : -0.89; }), 6},
      {"white noise at -12 dBFS", Noise(6000, 0.25), 14},
      {"a quiet 300 Hz sine at -50 dBFS",
       Signal(3000, [](size_t i) { return 0.00316 * std::sin(2 * kPi * 300 * i / 44100.0); }), 35},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<double> out = RoundTrip(c.In);
    ASSERT_EQ(out.size(), c.In.size());
    EXPECT_GT(SnrDb(c.In, out), c.MinSnrDb);
  }
}

// Silence stays exact; a click (a hammer's: a 0.3 ms rise, then 4 kHz ringing for a few
// milliseconds) is followed, and the silence after it is silent again; lengths on and around
// a block's end keep every sample and no more.
TEST(Adpcm, SilenceClicksAndBlockEnds) {
  std::vector<double> silence(3000, 0.0);
  EXPECT_EQ(RoundTrip(silence), silence);

  const size_t at = 700;
  std::vector<double> click = Signal(2500, [&](size_t i) {
    if (i < at) return 0.0;
    const double t = static_cast<double>(i - at) / 44100.0;
    const double rise = std::min(1.0, t / 0.0003);
    return 0.9 * rise * std::exp(-t / 0.0015) * std::cos(2 * kPi * 4000 * t);
  });
  std::vector<double> out = RoundTrip(click);
  ASSERT_EQ(out.size(), click.size());
  double before = 0, after = 0, peak = 0;
  for (size_t i = 0; i < at; ++i) before = std::max(before, std::fabs(out[i]));
  for (size_t i = at; i < at + 100; ++i) peak = std::max(peak, std::fabs(out[i]));
  for (size_t i = at + 900; i < out.size(); ++i) after = std::max(after, std::fabs(out[i]));
  EXPECT_LT(before, 0.001) << "noise before the click";
  EXPECT_GT(peak, 0.5) << "the click is lost";
  EXPECT_LT(after, 0.002) << "the click rings on";
  EXPECT_GT(SnrDb(click, out), 12);

  const size_t perBlock = sfx::kAdpcmSamplesPerBlock;
  for (size_t length : {size_t{1}, size_t{2}, perBlock - 1, perBlock, perBlock + 1, 3 * perBlock + 500}) {
    SCOPED_TRACE(length);
    std::vector<double> ramp = Signal(length, [&](size_t i) { return 0.6 * static_cast<double>(i) / length; });
    std::vector<uint8_t> wav = sfx::EncodeImaAdpcmWav(ramp);
    const size_t blocks = (length + perBlock - 1) / perBlock;
    EXPECT_EQ(wav.size(), 60 + blocks * sfx::kAdpcmBlockAlign) << "whole blocks after a 60-byte header";
    out = RoundTrip(ramp);
    ASSERT_EQ(out.size(), length);
    // Each block opens on its exact sample.
    for (size_t b = 0; b < blocks; ++b) EXPECT_NEAR(out[b * perBlock], ramp[b * perBlock], 1.0 / 32768);
    EXPECT_NEAR(out.back(), ramp.back(), 0.01);
  }
}

// The decoder reads mono 4-bit blocks only; anything else is refused with a reason.
TEST(Adpcm, DecoderRefusesWhatItCannotRead) {
  const std::vector<uint8_t> good = sfx::EncodeImaAdpcmWav(Noise(3000, 0.3));
  struct TCase {
    const char* Name;
    size_t At;
    uint8_t Value;
  };
  const TCase cases[] = {{"two channels", 22, 2}, {"3-bit samples", 34, 3}, {"a block of 510 bytes", 32, 0xFE},
                         {"more samples a block than it holds", 38, 0xFF}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<uint8_t> bad = good;
    bad[c.At] = c.Value;
    std::vector<double> out;
    int rate = 0;
    std::string error;
    EXPECT_FALSE(sfx::DecodeWav(bad, out, rate, error));
    EXPECT_FALSE(error.empty());
  }
}

// What the mixer plays of a sample alone at full volume and centre, as 16-bit values.
std::vector<int> PlayedByTheGame(const std::vector<uint8_t>& Wav, size_t Frames) {
  std::vector<int> played;
  const uint32_t sample = platform::audio::SampleLoad(Wav.data(), Wav.size(), false, "Fixture.wav");
  EXPECT_NE(sample, 0u) << "the game's loader refuses the file";
  if (sample == 0) return played;
  const uint32_t channel = platform::audio::SampleGetChannel(sample);
  EXPECT_TRUE(platform::audio::ChannelPlay(channel));
  std::vector<float> mix(2 * Frames);
  platform::audio::RenderMix(mix.data(), Frames);
  for (size_t i = 0; i < Frames; ++i) played.push_back(static_cast<int>(std::lround(mix[2 * i] * 32768.0f)));
  return played;
}

// The game decodes what sfxgen wrote to sfxgen's own samples, and stops where the sound
// ends: the fixture ends on a held level, so the padding of its last block would be heard.
TEST(Adpcm, TheGamesLoaderHearsWhatSfxgenWrote) {
  platform::audio::UseNoDevice(true);
  ASSERT_TRUE(platform::audio::Init(platform::audio::MixRate));
  platform::audio::SetMasterVolume(1.0f);
  uint32_t state = 99;
  std::vector<double> in = Signal(3 * sfx::kAdpcmSamplesPerBlock + 321, [&](size_t i) {
    return i > 2800 ? 0.5 : 0.4 * std::sin(2 * kPi * 440 * i / 44100.0) + 0.2 * (NextNoise(state) / 4294967296.0 - 0.5);
  });
  const std::vector<uint8_t> wav = sfx::EncodeImaAdpcmWav(in);
  std::vector<double> ours;
  int rate = 0;
  std::string error;
  ASSERT_TRUE(sfx::DecodeWav(wav, ours, rate, error)) << error;
  const std::vector<int> played = PlayedByTheGame(wav, in.size() + 600);
  ASSERT_EQ(played.size(), in.size() + 600);
  for (size_t i = 0; i < in.size(); ++i)
    ASSERT_NEAR(played[i], std::lround(ours[i] * 32768), 1) << "sample " << i;
  for (size_t i = in.size(); i < played.size(); ++i) ASSERT_EQ(played[i], 0) << "played past the end, at " << i;
  platform::audio::Free();
}

}  // namespace
