#pragma once
// A small deterministic synthesizer: a recipe is a list of layers (oscillator or noise,
// envelope, swept filters, modulation), mixed, cleaned of DC, faded and normalised.
#include <cstdint>
#include <string>
#include <vector>

namespace sfx {

inline constexpr int kSampleRate = 44100;
// IMA ADPCM blocks: a 4-byte header (the first sample and the step index), then two samples
// a byte. 512 bytes resynchronise the decoder every 23 ms at a header cost under 1%.
inline constexpr int kAdpcmBlockAlign = 512;
inline constexpr int kAdpcmSamplesPerBlock = (kAdpcmBlockAlign - 4) * 2 + 1;

enum class TEncoding { encImaAdpcm, encPcm };

// A value that glides exponentially from From to To over the layer's sweep time.
struct TSweep {
  double From = 0;
  double To = 0;
  bool Set() const { return From > 0; }
};

struct TLayer {
  std::string Source = "noise";  // sine, saw, square, triangle, noise, brown, crackle
  double Start = 0;
  double Attack = 0.002;
  double Hold = 0;
  double Decay = 0.2;
  bool LinearDecay = false;
  double Gain = 1;
  TSweep Freq{440, 440};
  double SweepTime = -1;  // < 0: the envelope's whole length
  TSweep Lowpass, Highpass, Bandpass;
  double Q = 0.707;
  double Duty = 0.5;
  double Density = 200;  // crackle impulses per second
  double TremoloRate = 0, TremoloDepth = 0;
  double VibratoRate = 0, VibratoDepth = 0;  // depth as a fraction of the frequency
  double Drive = 0;
  int Repeat = 1;
  double Interval = 0;
  double PitchJitter = 0, GainJitter = 0, TimeJitter = 0;
  int Line = 0;  // where the layer began in the recipe, for messages
};

struct TRecipe {
  double Length = 1;
  uint32_t Seed = 1;
  double Peak = 0.89;
  double FadeIn = 0.002;
  double FadeOut = 0.02;
  bool Loop = false;
  double Crossfade = 0.25;
  double EchoDelay = 0, EchoFeedback = 0;
  // A quarter of the bytes by default; plain 16-bit PCM where ADPCM's noise would be heard.
  TEncoding Encoding = TEncoding::encImaAdpcm;
  std::vector<TLayer> Layers;
};

// Parses a recipe; false with Error naming the line when something does not parse.
bool ParseRecipe(const std::string& Text, TRecipe& Recipe, std::string& Error);
// Renders the recipe to samples in -1..1.
std::vector<double> Render(const TRecipe& Recipe);

// A mono 44.1 kHz WAV file of 16-bit PCM.
std::vector<uint8_t> EncodeWav(const std::vector<double>& Samples);
// A mono 44.1 kHz WAV file of 4-bit IMA ADPCM in kAdpcmBlockAlign-byte blocks; the last block is
// padded, and its "fact" chunk holds the true sample count.
std::vector<uint8_t> EncodeImaAdpcmWav(const std::vector<double>& Samples);
std::vector<uint8_t> EncodeWav(const std::vector<double>& Samples, TEncoding Encoding);
// 16-bit PCM (the first channel) or mono IMA ADPCM; false with Error when the bytes are not such
// a WAV file.
bool DecodeWav(const std::vector<uint8_t>& Bytes, std::vector<double>& Samples, int& Rate,
               std::string& Error);

}  // namespace sfx
