/*
 * Turns a text recipe of layered sounds into mono samples and converts samples to and from WAV
 * files. ParseRecipe fills a TRecipe, Render mixes each layer's repeats into one buffer through
 * RenderLayer and finishes the mix, and EncodeWav stores the result as 16-bit PCM or IMA ADPCM.
 * The ADPCM encoder and DecodeWav share ImaNibble, so the encoder measures its error on the very
 * samples the decoder will produce. Random numbers come from generators seeded by the recipe and
 * no changing state outlives a call, so a recipe draws the same numbers on every run.
 */
#include "tools/sfxgen/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>

namespace sfx {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Carriage returns count as blanks too, so recipes with Windows line ends parse the same. Text of
// blanks alone gives an empty string.
std::string TrimBlanks(const std::string& S) {
  size_t b = S.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return std::string();
  size_t e = S.find_last_not_of(" \t\r\n");
  return S.substr(b, e - b + 1);
}

// Changes ASCII letters only and ignores the locale; other bytes, such as those of UTF-8 text,
// pass through.
std::string Lower(std::string S) {
  for (char& c : S)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return S;
}

// The whole text has to be a number: "12ms" fails because strtod stops at the m. "inf", "nan" and
// overflowing input such as "1e999" fail the finite test. Value may have been overwritten even
// when the result is false.
bool ToNumber(const std::string& S, double& Value) {
  if (S.empty()) return false;
  char* end = nullptr;
  Value = std::strtod(S.c_str(), &end);
  return end && *end == '\0' && std::isfinite(Value);
}

// "a" or "a>b": a constant or an exponential glide.
bool ToSweep(const std::string& S, TSweep& Value) {
  size_t gt = S.find('>');
  double a = 0, b = 0;
  if (gt == std::string::npos) {
    if (!ToNumber(S, a)) return false;
    b = a;
  } else if (!ToNumber(TrimBlanks(S.substr(0, gt)), a) || !ToNumber(TrimBlanks(S.substr(gt + 1)), b)) {
    return false;
  }
  // Glide divides by the start and raises the ratio to a power, so both ends must be positive.
  // Value stays as it was on failure.
  if (a <= 0 || b <= 0) return false;
  Value = {a, b};
  return true;
}

// "rate:depth"
bool ToPair(const std::string& S, double& A, double& B) {
  size_t colon = S.find(':');
  if (colon == std::string::npos) return false;
  return ToNumber(TrimBlanks(S.substr(0, colon)), A) && ToNumber(TrimBlanks(S.substr(colon + 1)), B);
}

// xorshift32: small, fast and the same on every machine.
struct TNoise {
  uint32_t State;
  // Xorshift never leaves a state of zero, so a zero seed is swapped for another constant.
  explicit TNoise(uint32_t Seed) : State(Seed ? Seed : 0x9E3779B9u) {}
  uint32_t Next() {
    State ^= State << 13;
    State ^= State >> 17;
    State ^= State << 5;
    return State;
  }
  // Next() never returns 0, so this lies strictly between -1 and 1, and Unit() strictly between 0
  // and 1.
  double Bipolar() { return static_cast<double>(Next()) / 2147483648.0 - 1.0; }
  double Unit() { return static_cast<double>(Next()) / 4294967296.0; }
};

// Topology-preserving state variable filter: stable for any cutoff below Nyquist.
struct TSvf {
  // The filter's memory from one sample to the next: each filter in a layer needs its own TSvf,
  // stepped exactly once per sample in order.
  double ic1 = 0, ic2 = 0;
  struct TOut {
    double Low, Band, High;
  };
  TOut Step(double v0, double Cutoff, double Q) {
    // The tangent below grows without limit towards half the sample rate, so the cutoff is held
    // under it: at 44.1 kHz the highest is 19845 Hz.
    double fc = std::clamp(Cutoff, 10.0, kSampleRate * 0.45);
    double g = std::tan(kPi * fc / kSampleRate);
    // Damping is the inverse of Q: 0.707 gives about 1.41. The floor on Q avoids a division by
    // zero and limits k to 20.
    double k = 1.0 / std::max(Q, 0.05);
    double a1 = 1.0 / (1.0 + g * (g + k));
    double a2 = g * a1;
    double a3 = g * a2;
    double v3 = v0 - ic2;
    double v1 = a1 * ic1 + a2 * v3;
    double v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2 * v1 - ic1;
    ic2 = 2 * v2 - ic2;
    return {v2, v1, v0 - k * v1 - v2};
  }
};

// Moves by equal ratios in equal times, as pitch is heard: from 800 to 200 the halfway value is
// 400, not 500. Past the end of the sweep the clamp holds the final value.
double Glide(const TSweep& S, double Fraction) {
  return S.From * std::pow(S.To / S.From, std::clamp(Fraction, 0.0, 1.0));
}

double LayerLength(const TLayer& L) { return L.Attack + L.Hold + L.Decay; }

// Takes seconds since the layer began and subtracts each finished phase, so t is always relative
// to the current one. A division by Attack or Decay is reached only when t is non-negative and
// below it, so neither can be zero there.
double Envelope(const TLayer& L, double t) {
  if (t < 0) return 0;
  if (t < L.Attack) {
    double x = t / L.Attack;
    // Smoothstep: the slope is zero at both ends, so the attack joins silence and the hold without
    // a corner.
    return x * x * (3 - 2 * x);
  }
  t -= L.Attack;
  if (t < L.Hold) return 1;
  t -= L.Hold;
  if (t >= L.Decay) return 0;
  if (L.LinearDecay) return 1 - t / L.Decay;
  // -60 dB at the end of the decay, then a short linear tail to exact silence.
  double e = std::exp(-6.907755 * t / L.Decay);
  // The linear factor matters only in the last tenth: with a decay of 1 s it is still 1 at 0.9 s,
  // 0.5 at 0.95 s and 0 at the end.
  return e * std::min(1.0, (L.Decay - t) / (0.1 * L.Decay));
}

// Adds one repeat of a layer to Out, so layers and repeats may overlap; whatever would run past
// the end of Out is dropped. PitchScale acts on the oscillator frequency only, the filter sweeps
// stay where the recipe put them.
void RenderLayer(const TLayer& L, double Start, double PitchScale, double GainScale, uint32_t Seed,
                 std::vector<double>& Out) {
  TNoise noise(Seed);
  TSvf lp, hp, bp;
  double length = LayerLength(L);
  // Without a sweep time of its own, a sweep spans the whole layer.
  double sweep = L.SweepTime > 0 ? L.SweepTime : length;
  std::string src = Lower(L.Source);
  double phase = 0, brown = 0;
  // Time jitter can push a start below zero; the layer then begins at the first sample, shifted
  // and not cut.
  size_t first = static_cast<size_t>(std::max(0.0, std::round(Start * kSampleRate)));
  size_t count = static_cast<size_t>(std::ceil(length * kSampleRate));
  for (size_t i = 0; i < count && first + i < Out.size(); ++i) {
    double t = static_cast<double>(i) / kSampleRate;
    double f = sweep > 0 ? t / sweep : 1.0;
    double freq = Glide(L.Freq, f) * PitchScale;
    if (L.VibratoRate > 0) freq *= 1 + L.VibratoDepth * std::sin(2 * kPi * L.VibratoRate * t);
    // The phase is accumulated instead of computed from t, so a gliding or vibrating frequency
    // bends the wave without jumps. Only the fraction is kept, which is what the wave shapes below
    // expect.
    phase += freq / kSampleRate;
    phase -= std::floor(phase);
    double v = 0;
    if (src == "sine") {
      v = std::sin(2 * kPi * phase);
    } else if (src == "saw") {
      v = 2 * phase - 1;
    } else if (src == "square") {
      v = phase < L.Duty ? 1 : -1;
    } else if (src == "triangle") {
      v = 4 * std::fabs(phase - 0.5) - 1;
    } else if (src == "brown") {
      // A random walk that leaks half a percent per sample, so it keeps returning towards zero
      // instead of drifting off to a limit.
      brown = std::clamp(brown * 0.995 + noise.Bipolar() * 0.1, -1.0, 1.0);
      v = brown * 3;
    } else if (src == "crackle") {
      // Density is the average number of clicks a second: 20 at 44.1 kHz gives each sample a
      // chance of 1 in 2205.
      v = noise.Unit() < L.Density / kSampleRate ? noise.Bipolar() * 4 : 0;
    } else {
      // Reached for "noise": the other sources ParseRecipe accepts each have a branch above.
      v = noise.Bipolar();
    }
    if (L.Highpass.Set()) v = hp.Step(v, Glide(L.Highpass, f), 0.707).High;
    // When a band-pass is set too, Q belongs to it and the low-pass falls back to a neutral 0.707.
    if (L.Lowpass.Set()) v = lp.Step(v, Glide(L.Lowpass, f), L.Bandpass.Set() ? 0.707 : L.Q).Low;
    if (L.Bandpass.Set()) v = bp.Step(v, Glide(L.Bandpass, f), L.Q).Band;
    // Dividing by the curve's value at 1 maps an input of 1 to 1 again, whatever the drive;
    // quieter parts are raised towards it.
    if (L.Drive > 0) v = std::tanh(v * (1 + L.Drive)) / std::tanh(1 + L.Drive);
    double amp = Envelope(L, t) * L.Gain * GainScale;
    // Starts at full level and dips to 1 - depth: a depth of 0.4 swings between 1 and 0.6.
    if (L.TremoloRate > 0) amp *= 1 - L.TremoloDepth * 0.5 * (1 - std::cos(2 * kPi * L.TremoloRate * t));
    Out[first + i] += v * amp;
  }
}

}  // namespace

// Keys before the first [layer] set the recipe as a whole, later ones the most recent layer.
// Parsing stops at the first bad line with its number in Error, and Recipe then holds whatever was
// read up to there.
bool ParseRecipe(const std::string& Text, TRecipe& Recipe, std::string& Error) {
  Recipe = TRecipe();
  TLayer* layer = nullptr;
  std::istringstream in(Text);
  std::string raw;
  int lineNo = 0;
  auto fail = [&](const std::string& Why) {
    Error = "line " + std::to_string(lineNo) + ": " + Why;
    return false;
  };
  while (std::getline(in, raw)) {
    ++lineNo;
    std::string line = TrimBlanks(raw);
    // A '#' opens a comment only at the start of a line; after a value it is part of the value, so
    // "gain=1 # loud" is refused as a number.
    if (line.empty() || line[0] == '#') continue;
    if (Lower(line) == "[layer]") {
      Recipe.Layers.emplace_back();
      // Taken afresh for every layer, since growing the vector may move the earlier ones and leave
      // an old pointer dangling.
      layer = &Recipe.Layers.back();
      layer->Line = lineNo;
      continue;
    }
    size_t eq = line.find('=');
    if (eq == std::string::npos) return fail("expected key=value or [layer]: \"" + line + "\"");
    std::string key = Lower(TrimBlanks(line.substr(0, eq)));
    std::string value = TrimBlanks(line.substr(eq + 1));
    double num = 0;
    bool isNum = ToNumber(value, num);
    auto number = [&](double& Target) {
      if (!isNum) return fail("\"" + key + "\" needs a number, got \"" + value + "\"");
      Target = num;
      return true;
    };
    if (!layer) {
      if (key == "length") {
        if (!number(Recipe.Length)) return false;
      } else if (key == "seed") {
        if (!isNum || num < 0) return fail("seed needs a non-negative integer");
        Recipe.Seed = static_cast<uint32_t>(num);
      } else if (key == "peak") {
        if (!number(Recipe.Peak)) return false;
      } else if (key == "fadein") {
        if (!number(Recipe.FadeIn)) return false;
      } else if (key == "fadeout") {
        if (!number(Recipe.FadeOut)) return false;
      } else if (key == "loop") {
        // Any non-zero number or "true" turns looping on; every other word leaves it off.
        Recipe.Loop = isNum ? num != 0 : Lower(value) == "true";
      } else if (key == "crossfade") {
        if (!number(Recipe.Crossfade)) return false;
      } else if (key == "encoding") {
        if (Lower(value) != "adpcm" && Lower(value) != "pcm") return fail("encoding is adpcm or pcm");
        Recipe.Encoding = Lower(value) == "pcm" ? TEncoding::encPcm : TEncoding::encImaAdpcm;
      } else if (key == "echo") {
        if (!ToPair(value, Recipe.EchoDelay, Recipe.EchoFeedback)) return fail("echo needs delay:feedback");
      } else {
        return fail("unknown key \"" + key + "\" before the first [layer]");
      }
      continue;
    }
    TLayer& L = *layer;
    // Maps a key to the member it fills, so a further plain numeric layer key needs only one more
    // entry here; sweeps works the same way.
    static const std::map<std::string, double TLayer::*> numbers = {
        {"start", &TLayer::Start},         {"attack", &TLayer::Attack},
        {"hold", &TLayer::Hold},           {"decay", &TLayer::Decay},
        {"gain", &TLayer::Gain},           {"sweeptime", &TLayer::SweepTime},
        {"q", &TLayer::Q},                 {"duty", &TLayer::Duty},
        {"density", &TLayer::Density},     {"drive", &TLayer::Drive},
        {"interval", &TLayer::Interval},   {"pitchjitter", &TLayer::PitchJitter},
        {"gainjitter", &TLayer::GainJitter}, {"timejitter", &TLayer::TimeJitter}};
    static const std::map<std::string, TSweep TLayer::*> sweeps = {
        {"freq", &TLayer::Freq}, {"lowpass", &TLayer::Lowpass},
        {"highpass", &TLayer::Highpass}, {"bandpass", &TLayer::Bandpass}};
    if (auto n = numbers.find(key); n != numbers.end()) {
      if (!number(L.*(n->second))) return false;
    } else if (auto s = sweeps.find(key); s != sweeps.end()) {
      if (!ToSweep(value, L.*(s->second))) return fail("\"" + key + "\" needs a positive value or from>to");
    } else if (key == "source") {
      static const char* kinds[] = {"sine", "saw", "square", "triangle", "noise", "brown", "crackle"};
      if (std::find(std::begin(kinds), std::end(kinds), Lower(value)) == std::end(kinds))
        return fail("unknown source \"" + value + "\"");
      L.Source = Lower(value);
    } else if (key == "decayshape") {
      if (Lower(value) != "linear" && Lower(value) != "exp") return fail("decayshape is exp or linear");
      L.LinearDecay = Lower(value) == "linear";
    } else if (key == "tremolo") {
      if (!ToPair(value, L.TremoloRate, L.TremoloDepth)) return fail("tremolo needs rate:depth");
    } else if (key == "vibrato") {
      if (!ToPair(value, L.VibratoRate, L.VibratoDepth)) return fail("vibrato needs rate:depth");
    } else if (key == "repeat") {
      if (!isNum || num < 1) return fail("repeat needs a count of at least 1");
      L.Repeat = static_cast<int>(num);
    } else {
      return fail("unknown layer key \"" + key + "\"");
    }
    // Checked again after every layer key. An attack of 0 becomes half a millisecond, about 22
    // samples at 44.1 kHz, so that the layer does not start with a hard jump.
    if (L.Attack <= 0) L.Attack = 0.0005;
    if (L.Decay <= 0) L.Decay = 0.001;
  }
  if (Recipe.Length <= 0 || Recipe.Length > 30) {
    lineNo = 0;
    return fail("length must lie in 0..30 seconds");
  }
  if (Recipe.Layers.empty()) {
    lineNo = 0;
    return fail("no [layer]");
  }
  return true;
}

// Mixes all repeats, then applies echo, DC blocker, the cut, the loop seam or the fades, and the
// peak level. The order matters: the echo and the blocker must run over the pre-roll and the tail
// too, or the loop's seam would join signals that were treated differently.
std::vector<double> Render(const TRecipe& R) {
  size_t length = static_cast<size_t>(std::round(R.Length * kSampleRate));
  size_t crossfade = R.Loop ? static_cast<size_t>(std::round(R.Crossfade * kSampleRate)) : 0;
  // Example: a loop of 2 s with a crossfade of 0.5 s at 44.1 kHz has length 88200 and crossfade
  // 22050, so the buffer holds 132300 samples and the cut starts at sample 22050. Without a loop
  // the crossfade is 0 and the buffer is just the sound.
  crossfade = std::min(crossfade, length / 2);
  // A loop is cut from after a pre-roll of one crossfade, past the layers' attacks and
  // the DC blocker's settling, and one more crossfade is rendered after its end.
  size_t preRoll = crossfade;
  std::vector<double> mix(preRoll + length + crossfade, 0.0);

  TNoise jitter(R.Seed * 2654435761u + 1);
  for (size_t li = 0; li < R.Layers.size(); ++li) {
    const TLayer& L = R.Layers[li];
    for (int k = 0; k < L.Repeat; ++k) {
      // Each repeat draws three numbers in this order even where a jitter is 0, so changing one
      // jitter amount leaves the other draws alone. Adding a repeat or layer shifts the draws of
      // those after it.
      double start = L.Start + k * L.Interval + L.TimeJitter * jitter.Bipolar();
      double pitch = 1 + L.PitchJitter * jitter.Bipolar();
      // Jitter only lowers the gain: 0.2 gives between 0.8 and 1 of it.
      double gain = 1 - L.GainJitter * jitter.Unit();
      // Depends on layer and repeat, so repeated noise is not the same burst again; unsigned
      // overflow simply wraps.
      uint32_t seed = R.Seed * 7919u + static_cast<uint32_t>(li) * 104729u + static_cast<uint32_t>(k) * 15485863u;
      RenderLayer(L, start, pitch, gain, seed, mix);
    }
  }

  if (R.EchoDelay > 0) {
    size_t d = static_cast<size_t>(R.EchoDelay * kSampleRate);
    // Runs forward in place and so reads samples that already carry echo. With a feedback of 0.5 a
    // click returns at 0.5, 0.25, 0.125 and so on, one delay apart.
    for (size_t i = d; i < mix.size(); ++i) mix[i] += mix[i - d] * R.EchoFeedback;
  }

  // DC blocker: a one-pole high-pass around 20 Hz.
  double prevIn = 0, prevOut = 0;
  for (double& s : mix) {
    // For a constant input the difference is zero and the output shrinks by 0.9972 a sample, so
    // any offset dies away.
    double out = s - prevIn + 0.9972 * prevOut;
    prevIn = s;
    prevOut = out;
    s = out;
  }

  auto begin = mix.begin() + static_cast<std::ptrdiff_t>(preRoll);
  std::vector<double> out(begin, begin + static_cast<std::ptrdiff_t>(length));
  if (R.Loop) {
    // The tail rendered past the end is faded into the head, so the last sample runs on
    // into the first one exactly as the signal itself ran on.
    for (size_t i = 0; i < crossfade; ++i) {
      // The two weights add up to 1. At the first sample w is almost 0, so the output starts on
      // the sample that followed the cut's end, and by the end of the crossfade it has become the
      // head itself.
      double w = 0.5 - 0.5 * std::cos(kPi * (i + 0.5) / crossfade);
      out[i] = out[i] * w + mix[preRoll + length + i] * (1 - w);
    }
  } else {
    // Fades are limited to the sound's length, and one of zero samples skips its loop, so the
    // divisions by fin and fout never meet a zero. The outermost sample gets a gain of exactly 0.
    size_t fin = std::min(length, static_cast<size_t>(R.FadeIn * kSampleRate));
    size_t fout = std::min(length, static_cast<size_t>(R.FadeOut * kSampleRate));
    for (size_t i = 0; i < fin; ++i) out[i] *= 0.5 - 0.5 * std::cos(kPi * i / fin);
    for (size_t i = 0; i < fout; ++i) out[length - 1 - i] *= 0.5 - 0.5 * std::cos(kPi * i / fout);
  }

  // A loop has no silent ends, so its mean is taken out exactly.
  if (R.Loop) {
    double mean = 0;
    for (double s : out) mean += s;
    mean /= static_cast<double>(out.size());
    for (double& s : out) s -= mean;
  }

  // Comes last, so Peak sets the final level and layer gains matter only relative to each other.
  // Pure silence is left alone, as there is nothing to scale by.
  double peak = 0;
  for (double s : out) peak = std::max(peak, std::fabs(s));
  if (peak > 0)
    for (double& s : out) s *= R.Peak / peak;
  return out;
}

namespace {

constexpr int kImaSteps[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
// Indexed by the nibble's low three bits: small changes shrink the step slowly, large ones raise
// it fast.
constexpr int kImaIndexShift[8] = {-1, -1, -1, -1, 2, 4, 6, 8};

enum : uint16_t { fmtPcm = 1, fmtImaAdpcm = 0x11 };

// All a decoder remembers between nibbles. Every block's header sets it anew, so blocks can be
// decoded independently.
struct TImaState {
  int Sample = 0;
  int Index = 0;
};

// One nibble as every IMA decoder reads it: the step's shifted parts summed (not a product,
// which would round differently), the sample clamped to 16 bits.
int ImaNibble(TImaState& S, int Nibble) {
  // Example: sample 0 and index 0 give step 7. Nibble 7 adds 0 + 7 + 3 + 1 = 11, so the sample
  // becomes 11 and the index 8, where the step is 16. Nibble 15 would give -11 with the same
  // index.
  const int step = kImaSteps[S.Index];
  int delta = step >> 3;
  if (Nibble & 4) delta += step;
  if (Nibble & 2) delta += step >> 1;
  if (Nibble & 1) delta += step >> 2;
  if (Nibble & 8) delta = -delta;
  S.Sample = std::clamp(S.Sample + delta, -32768, 32767);
  S.Index = std::clamp(S.Index + kImaIndexShift[Nibble & 7], 0, 88);
  return S.Sample;
}

// Encodes one block of kAdpcmSamplesPerBlock samples, of which the first Real are the sound's
// and the rest pad it, into Out by a beam search over the
// nibbles and the header's step index: the kImaBeam paths of least squared error so far live
// on, so a path that raises its step a few samples before a sharp attack can win over the
// sample-by-sample best choice, which lags behind every jump.
constexpr int kImaBeam = 16;

void ImaBlock(const int16_t* In, int Real, uint8_t* Out) {
  // One path's state after a sample: Error is its weighted sum so far, Parent its predecessor's
  // position in the previous row, and Nibble the code that led here.
  struct TNode {
    int Sample, Index;
    double Error;
    int Parent, Nibble;
  };
  std::vector<std::vector<TNode>> steps(kAdpcmSamplesPerBlock);
  // The header stores the first sample exactly, so every start index is tried at no cost and the
  // search picks the best one along with the nibbles.
  for (int index = 0; index <= 88; ++index) steps[0].push_back({In[0], index, 0, -1, 0});
  std::vector<TNode> candidates;
  for (int i = 1; i < kAdpcmSamplesPerBlock; ++i) {
    candidates.clear();
    const std::vector<TNode>& from = steps[i - 1];
    // The padding only has to stay tame for a reader that plays it; the sound itself comes first.
    const double weight = i < Real ? 1.0 : 1.0 / 64;
    for (int parent = 0; parent < static_cast<int>(from.size()); ++parent) {
      for (int nibble = 0; nibble < 16; ++nibble) {
        TImaState state{from[parent].Sample, from[parent].Index};
        const double miss = ImaNibble(state, nibble) - In[i];
        candidates.push_back({state.Sample, state.Index, from[parent].Error + weight * miss * miss, parent, nibble});
      }
    }
    auto byError = [](const TNode& A, const TNode& B) { return A.Error < B.Error; };
    // Sorts only the best 64 candidates, leaving room to skip duplicates and still fill the 16
    // places; fewer may survive, but the first one is always kept.
    const size_t looked = std::min(candidates.size(), static_cast<size_t>(4 * kImaBeam));
    std::partial_sort(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(looked), candidates.end(),
                      byError);
    // Paths that reach the same sample and step are the same from here on: one is kept.
    std::vector<TNode>& kept = steps[i];
    for (size_t c = 0; c < looked && kept.size() < kImaBeam; ++c) {
      const TNode& n = candidates[c];
      if (std::none_of(kept.begin(), kept.end(),
                       [&](const TNode& K) { return K.Sample == n.Sample && K.Index == n.Index; }))
        kept.push_back(n);
    }
  }
  int at = 0;
  for (int n = 1; n < static_cast<int>(steps.back().size()); ++n)
    if (steps.back()[n].Error < steps.back()[at].Error) at = n;
  // Follows the parents back from the best final path. After the loop, at is a position in the
  // first row, which gives the header its step index.
  for (int i = kAdpcmSamplesPerBlock - 1; i >= 1; --i) {
    const TNode& n = steps[i][at];
    uint8_t& byte = Out[4 + (i - 1) / 2];
    // Going backwards, the later nibble of each pair comes first and assigns the whole byte with
    // itself in the high half; the earlier one is then merged into the low half. So sample 2 sets
    // the top of Out[4] and sample 1 its bottom.
    byte = (i - 1) % 2 == 0 ? static_cast<uint8_t>(byte | n.Nibble) : static_cast<uint8_t>(n.Nibble << 4);
    at = n.Parent;
  }
  Out[0] = static_cast<uint8_t>(In[0] & 0xFF);
  Out[1] = static_cast<uint8_t>((In[0] >> 8) & 0xFF);
  Out[2] = static_cast<uint8_t>(steps[0][at].Index);
  Out[3] = 0;
}

int16_t ToPcm16(double S) { return static_cast<int16_t>(std::lround(std::clamp(S, -1.0, 1.0) * 32767.0)); }

// Writes the low byte first by shifting, so the file is the same whatever the machine's byte
// order.
void PutLe(std::vector<uint8_t>& B, uint32_t V, int Bytes) {
  for (int i = 0; i < Bytes; ++i) B.push_back(static_cast<uint8_t>((V >> (8 * i)) & 0xFF));
}

void PutTag(std::vector<uint8_t>& B, const char* Tag) {
  for (int i = 0; i < 4; ++i) B.push_back(static_cast<uint8_t>(Tag[i]));
}

// "RIFF", "WAVE" and a mono 44.1 kHz format chunk of FmtSize bytes up to its bits a sample;
// the RIFF size is filled in by PutRiffSize once the file is whole.
void PutHead(std::vector<uint8_t>& B, uint16_t Format, uint32_t FmtSize, uint32_t ByteRate, uint16_t BlockAlign,
             uint16_t Bits) {
  PutTag(B, "RIFF");
  PutLe(B, 0, 4);
  PutTag(B, "WAVE");
  PutTag(B, "fmt ");
  // Counts the bytes after this field. The head writes 16 of them, so a caller passing 20 must
  // append the other four right after it.
  PutLe(B, FmtSize, 4);
  PutLe(B, Format, 2);
  PutLe(B, 1, 2);
  PutLe(B, kSampleRate, 4);
  PutLe(B, ByteRate, 4);
  PutLe(B, BlockAlign, 2);
  PutLe(B, Bits, 2);
}

void PutRiffSize(std::vector<uint8_t>& B) {
  // The RIFF size leaves out its own tag and size field, 8 bytes together. Call this last, as
  // anything appended later would not be counted.
  const uint32_t size = static_cast<uint32_t>(B.size() - 8);
  for (int i = 0; i < 4; ++i) B[4 + i] = static_cast<uint8_t>((size >> (8 * i)) & 0xFF);
}

}  // namespace

std::vector<uint8_t> EncodeWav(const std::vector<double>& Samples) {
  std::vector<uint8_t> b;
  const uint32_t dataSize = static_cast<uint32_t>(Samples.size() * 2);
  PutHead(b, fmtPcm, 16, kSampleRate * 2, 2, 16);
  PutTag(b, "data");
  PutLe(b, dataSize, 4);
  for (double s : Samples) PutLe(b, static_cast<uint16_t>(ToPcm16(s)), 2);
  PutRiffSize(b);
  return b;
}

std::vector<uint8_t> EncodeImaAdpcmWav(const std::vector<double>& Samples) {
  // Rounds up, so the last block may be partly padding; an empty sound gives no blocks.
  const size_t blocks = (Samples.size() + kAdpcmSamplesPerBlock - 1) / kAdpcmSamplesPerBlock;
  // The padding repeats the last sample, so even a reader that ignores the "fact" chunk hears
  // only a few milliseconds of the level the sound ended on.
  std::vector<int16_t> pcm(blocks * kAdpcmSamplesPerBlock, Samples.empty() ? 0 : ToPcm16(Samples.back()));
  std::transform(Samples.begin(), Samples.end(), pcm.begin(), ToPcm16);
  std::vector<uint8_t> b;
  PutHead(b, fmtImaAdpcm, 20,
          static_cast<uint32_t>(static_cast<uint64_t>(kSampleRate) * kAdpcmBlockAlign / kAdpcmSamplesPerBlock),
          kAdpcmBlockAlign, 4);
  PutLe(b, 2, 2);  // two more bytes: the samples a block holds
  PutLe(b, kAdpcmSamplesPerBlock, 2);
  PutTag(b, "fact");
  PutLe(b, 4, 4);
  // The true sample count, by which DecodeWav cuts the padding off again.
  PutLe(b, static_cast<uint32_t>(Samples.size()), 4);
  PutTag(b, "data");
  PutLe(b, static_cast<uint32_t>(blocks * kAdpcmBlockAlign), 4);
  const size_t dataAt = b.size();
  b.resize(dataAt + blocks * kAdpcmBlockAlign);
  for (size_t k = 0; k < blocks; ++k) {
    // Smaller than a full block only for the last one, where it tells ImaBlock at which sample the
    // padding starts.
    const size_t real = std::min<size_t>(kAdpcmSamplesPerBlock, Samples.size() - k * kAdpcmSamplesPerBlock);
    ImaBlock(pcm.data() + k * kAdpcmSamplesPerBlock, static_cast<int>(real), b.data() + dataAt + k * kAdpcmBlockAlign);
  }
  PutRiffSize(b);
  return b;
}

std::vector<uint8_t> EncodeWav(const std::vector<double>& Samples, TEncoding Encoding) {
  return Encoding == TEncoding::encPcm ? EncodeWav(Samples) : EncodeImaAdpcmWav(Samples);
}

// Walks the chunks and returns at the first data chunk, so the format and the sample count are
// used only if they stand before it. Of PCM with several channels just the first is kept.
bool DecodeWav(const std::vector<uint8_t>& B, std::vector<double>& Samples, int& Rate, std::string& Error) {
  // Neither this nor u16 checks its range; a caller must know that the bytes are there.
  auto u32 = [&B](size_t p) {
    return static_cast<uint32_t>(B[p]) | static_cast<uint32_t>(B[p + 1]) << 8 |
           static_cast<uint32_t>(B[p + 2]) << 16 | static_cast<uint32_t>(B[p + 3]) << 24;
  };
  auto u16 = [&B](size_t p) { return static_cast<uint32_t>(B[p]) | static_cast<uint32_t>(B[p + 1]) << 8; };
  if (B.size() < 12 || std::string(B.begin(), B.begin() + 4) != "RIFF" ||
      std::string(B.begin() + 8, B.begin() + 12) != "WAVE") {
    Error = "not a RIFF WAVE file";
    return false;
  }
  uint32_t format = 0, channels = 0, bits = 0, blockAlign = 0, perBlock = 0;
  int64_t factFrames = -1;
  size_t p = 12;
  while (p + 8 <= B.size()) {
    std::string id(B.begin() + static_cast<std::ptrdiff_t>(p), B.begin() + static_cast<std::ptrdiff_t>(p + 4));
    uint32_t size = u32(p + 4);
    size_t body = p + 8;
    // Compared by subtraction, which cannot overflow, since the loop condition guarantees that
    // body is at most the file's size.
    if (size > B.size() - body) {
      Error = "chunk \"" + id + "\" runs past the end of the file";
      return false;
    }
    if (id == "fmt " && size >= 16) {
      format = u16(body);
      if (format != fmtPcm && format != fmtImaAdpcm) {
        Error = "neither PCM nor IMA ADPCM";
        return false;
      }
      channels = u16(body + 2);
      Rate = static_cast<int>(u32(body + 4));
      blockAlign = u16(body + 12);
      bits = u16(body + 14);
      // Samples per block stand in the format chunk's extension, if it has one; 0 means they are
      // worked out from the block size later.
      perBlock = size >= 20 && u16(body + 16) >= 2 ? u16(body + 18) : 0;
    } else if (id == "fact" && size >= 4) {
      factFrames = u32(body);
    } else if (id == "data") {
      Samples.clear();
      if (format == fmtPcm && bits == 16 && channels >= 1) {
        for (size_t q = body; q + 2 * channels <= body + size; q += 2 * channels)
          Samples.push_back(static_cast<int16_t>(u16(q)) / 32768.0);
        return true;
      }
      if (format != fmtImaAdpcm || bits != 4 || channels != 1 || blockAlign <= 4 || blockAlign % 4 != 0) {
        Error = "data before a format chunk of 16-bit PCM or mono 4-bit IMA ADPCM";
        return false;
      }
      // Four header bytes carry one sample and every further byte two: a block of 256 bytes holds
      // 252 * 2 + 1 = 505. A header may claim fewer, but not more.
      if (perBlock == 0) perBlock = (blockAlign - 4) * 2 + 1;
      if (perBlock > (blockAlign - 4) * 2 + 1) {
        Error = "an IMA ADPCM block cannot hold " + std::to_string(perBlock) + " samples";
        return false;
      }
      // A block cut short by the file's end still gives the samples it holds.
      for (size_t block = body; block + 4 <= body + size; block += blockAlign) {
        const size_t end = std::min<size_t>(block + blockAlign, body + size);
        // The index byte can hold up to 255, so it is limited to the last entry of the step table.
        TImaState state{static_cast<int16_t>(u16(block)), std::min<int>(B[block + 2], 88)};
        Samples.push_back(state.Sample / 32768.0);
        for (uint32_t i = 1; i < perBlock && block + 4 + (i - 1) / 2 < end; ++i) {
          const uint8_t byte = B[block + 4 + (i - 1) / 2];
          // Low nibble first, matching the order in which ImaBlock packs them.
          Samples.push_back(ImaNibble(state, (i - 1) % 2 == 0 ? byte & 15 : byte >> 4) / 32768.0);
        }
      }
      // The count can only shorten the result; a larger one adds nothing.
      if (factFrames >= 0 && static_cast<size_t>(factFrames) < Samples.size())
        Samples.resize(static_cast<size_t>(factFrames));
      return true;
    }
    // RIFF chunks start at even offsets: after a body of 5 bytes one padding byte is skipped,
    // which the size does not count.
    p = body + size + (size & 1);
  }
  Error = "no data chunk";
  return false;
}

}  // namespace sfx
