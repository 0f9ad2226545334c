#pragma once
// A small deterministic synthesizer: a recipe is a list of layers (oscillator or noise,
// envelope, swept filters, modulation), mixed, cleaned of DC, faded and normalised.
#include <cstdint>
#include <string>
#include <vector>

namespace sfx {

inline constexpr int kSampleRate = 44100;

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
  std::vector<TLayer> Layers;
};

// Parses a recipe; false with Error naming the line when something does not parse.
bool ParseRecipe(const std::string& Text, TRecipe& Recipe, std::string& Error);
// Renders the recipe to samples in -1..1.
std::vector<double> Render(const TRecipe& Recipe);

std::vector<uint8_t> EncodeWav(const std::vector<double>& Samples);
// 16-bit PCM only; false with Error when the bytes are not such a WAV file.
bool DecodeWav(const std::vector<uint8_t>& Bytes, std::vector<double>& Samples, int& Rate,
               std::string& Error);

}  // namespace sfx
