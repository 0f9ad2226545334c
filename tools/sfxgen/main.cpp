// sfxgen RECIPE.txt OUT.wav   renders a sound recipe to a mono WAV file, IMA ADPCM unless the
//                              recipe asks for 16-bit PCM (Encoding=pcm)
// sfxgen --measure FILE.wav    prints peak, DC, end samples and the RMS envelope
// sfxgen --roundtrip RECIPE.txt...  prints each sound's size as PCM and as ADPCM and how much
//                              ADPCM changes it (signal to noise, whole and per 50 ms)
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/sfxgen/Synth.h"

namespace {

// Turns recipes into WAV files and checks the results from the command line. main picks one of
// three paths: render one recipe to a file, measure finished WAV files, or compare a recipe's two
// encodings. Recipes go through ReadRecipe and then Render, while measuring starts from a WAV's
// bytes and needs no recipe. Helpers print their own errors to stderr and hand back a bool or an
// exit code, so callers only pass the failure on. No state is kept between files.
bool ReadFile(const std::string& Path, std::vector<uint8_t>& Bytes) {
  std::ifstream in(Path, std::ios::binary);
  if (!in) return false;
  Bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// Reports both an unreadable file and a parse error itself, so a caller that gets false just
// returns 1.
bool ReadRecipe(const std::string& Path, sfx::TRecipe& Recipe) {
  std::vector<uint8_t> bytes;
  std::string error;
  if (!ReadFile(Path, bytes)) {
    std::fprintf(stderr, "sfxgen: cannot read %s\n", Path.c_str());
    return false;
  }
  if (!sfx::ParseRecipe(std::string(bytes.begin(), bytes.end()), Recipe, error)) {
    std::fprintf(stderr, "sfxgen: %s: %s\n", Path.c_str(), error.c_str());
    return false;
  }
  return true;
}

// The segmental figure averages the 50 ms windows louder than -50 dBFS, and the worst is the
// lowest of them: a quiet tail's noise counts as much as the loud attack's, as the ear weighs it.
int RoundTrip(const std::string& Path) {
  sfx::TRecipe recipe;
  if (!ReadRecipe(Path, recipe)) return 1;
  const std::vector<double> rendered = sfx::Render(recipe);
  std::vector<double> pcm, adpcm;
  int rate = 0;
  std::string error;
  // Both encodings are made whatever the recipe asks for. The decoded PCM serves as the reference,
  // so 16-bit rounding is not counted as ADPCM noise.
  const std::vector<uint8_t> pcmBytes = sfx::EncodeWav(rendered, sfx::TEncoding::encPcm);
  const std::vector<uint8_t> adpcmBytes = sfx::EncodeWav(rendered, sfx::TEncoding::encImaAdpcm);
  // The sizes must match because the loop below compares the two sample by sample.
  if (!sfx::DecodeWav(pcmBytes, pcm, rate, error) || !sfx::DecodeWav(adpcmBytes, adpcm, rate, error) ||
      pcm.size() != adpcm.size()) {
    std::fprintf(stderr, "sfxgen: %s: the round trip fails: %s\n", Path.c_str(), error.c_str());
    return 1;
  }
  double signal = 0, noise = 0, segments = 0, segmentSum = 0, worst = 1e9, worstAt = 0;
  // 44100 / 20 = 2205 samples, which is 50 ms.
  const size_t window = sfx::kSampleRate / 20;
  for (size_t w = 0; w < pcm.size(); w += window) {
    double ws = 0, wn = 0;
    for (size_t i = w; i < std::min(pcm.size(), w + window); ++i) {
      ws += pcm[i] * pcm[i];
      wn += (adpcm[i] - pcm[i]) * (adpcm[i] - pcm[i]);
    }
    signal += ws;
    noise += wn;
    // The last window may be short, so its mean uses the samples it really has.
    const double n = static_cast<double>(std::min(window, pcm.size() - w));
    // The 1e-20 keeps the logarithm finite: a silent window comes out at -200 dB and is left out.
    if (10 * std::log10(ws / n + 1e-20) > -50) {
      const double snr = 10 * std::log10((ws + 1e-20) / (wn + 1e-20));
      // Decibels are averaged, not energies: windows of 20 and 40 dB give 30, however loud either
      // one is.
      segmentSum += snr;
      segments += 1;
      if (snr < worst) worst = snr, worstAt = static_cast<double>(w) / sfx::kSampleRate;
    }
  }
  std::printf("%s: %s, PCM %zu bytes, ADPCM %zu bytes, ADPCM SNR %.1f dB, segmental %.1f dB, "
              "worst %.1f dB at %.2f s\n",
              Path.c_str(),
              recipe.Encoding == sfx::TEncoding::encPcm ? "kept as PCM" : "ADPCM", pcmBytes.size(),
              adpcmBytes.size(), 10 * std::log10((signal + 1e-20) / (noise + 1e-20)),
              segments > 0 ? segmentSum / segments : 0.0, segments > 0 ? worst : 0.0, worstAt);
  return 0;
}

// Decodes one WAV and prints its level figures, then the spectrum of its loudest frame, then one
// line per 50 ms. Returns 1 if the file cannot be read or decoded or holds no samples.
int Measure(const std::string& Path) {
  std::vector<uint8_t> bytes;
  std::vector<double> s;
  int rate = 0;
  std::string error;
  if (!ReadFile(Path, bytes)) {
    std::fprintf(stderr, "sfxgen: cannot read %s\n", Path.c_str());
    return 1;
  }
  // An empty result must stop here, since the code below divides by the sample count and takes the
  // first and last samples.
  if (!sfx::DecodeWav(bytes, s, rate, error) || s.empty()) {
    std::fprintf(stderr, "sfxgen: %s: %s\n", Path.c_str(), error.empty() ? "no samples" : error.c_str());
    return 1;
  }
  double peak = 0, sum = 0, sq = 0, jump = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    peak = std::max(peak, std::fabs(s[i]));
    sum += s[i];
    sq += s[i] * s[i];
    if (i > 0) jump = std::max(jump, std::fabs(s[i] - s[i - 1]));
  }
  std::printf("%s: %.3f s, peak %.1f dBFS, RMS %.1f dBFS, DC %.5f, first %.4f, last %.4f, "
              "seam %.4f, largest step %.4f\n",
              Path.c_str(), static_cast<double>(s.size()) / rate, 20 * std::log10(peak),
              10 * std::log10(sq / static_cast<double>(s.size()) + 1e-12), sum / static_cast<double>(s.size()),
              s.front(), s.back(), std::fabs(s.front() - s.back()), jump);
  // Spectral centroid and tonality of the loudest 2048-sample frame between 100 Hz and 10 kHz:
  // tonality is the strongest bin over the mean bin, a few for noise, hundreds for a clean tone.
  const size_t n = 2048;
  size_t best = 0;
  // Starting below zero lets the first frame win even in pure silence.
  double bestEnergy = -1;
  // Frames overlap by half, so a short burst split by one frame's edge falls well inside the next.
  for (size_t f = 0; f + n <= s.size(); f += n / 2) {
    double e = 0;
    for (size_t i = 0; i < n; ++i) e += s[f + i] * s[f + i];
    if (e > bestEnergy) bestEnergy = e, best = f;
  }
  if (s.size() >= n) {
    double weighted = 0, total = 0, strongest = 0;
    // Bin k lies at k * rate / n Hz. At 44100 Hz this gives bins 5 to 464, about 108 Hz to 9991
    // Hz.
    size_t first = 100 * n / rate + 1, last = 10000 * n / rate;
    for (size_t k = first; k <= last; ++k) {
      double re = 0, im = 0;
      for (size_t i = 0; i < n; ++i) {
        // A Hann window fades the frame's ends to zero, so a tone that does not fit the frame
        // exactly leaks less into distant bins.
        double w = 0.5 - 0.5 * std::cos(2 * 3.14159265358979 * i / n);
        re += s[best + i] * w * std::cos(2 * 3.14159265358979 * k * i / n);
        im -= s[best + i] * w * std::sin(2 * 3.14159265358979 * k * i / n);
      }
      // The small floor keeps total above zero, so a silent frame still divides cleanly and gives
      // a tonality of 1.
      double p = re * re + im * im + 1e-12;
      weighted += p * k * rate / n;
      total += p;
      strongest = std::max(strongest, p);
    }
    double bins = static_cast<double>(last - first + 1);
    std::printf("  loudest frame at %.2f s: centroid %.0f Hz, tonality %.0f\n", static_cast<double>(best) / rate,
                weighted / total, strongest / (total / bins));
  }
  size_t window = static_cast<size_t>(rate / 20);
  for (size_t w = 0; w < s.size(); w += window) {
    double e = 0;
    size_t n = std::min(window, s.size() - w);
    for (size_t i = 0; i < n; ++i) e += s[w + i] * s[w + i];
    double db = 10 * std::log10(e / static_cast<double>(n) + 1e-12);
    // One mark per 2 dB above -60: -20 dB draws 20. The clamp matters because a negative count
    // would become a huge string length.
    int bar = std::max(0, static_cast<int>((db + 60) / 2));
    std::printf("  %5.2f s %6.1f dB %s\n", static_cast<double>(w) / rate, db, std::string(bar, '#').c_str());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::string(argv[1]) == "--measure") {
    int rc = 0;
    // OR-ing the codes lets the remaining files run after a failure and still makes the exit code
    // 1.
    for (int i = 2; i < argc; ++i) rc |= Measure(argv[i]);
    return rc;
  }
  if (argc >= 3 && std::string(argv[1]) == "--roundtrip") {
    int rc = 0;
    for (int i = 2; i < argc; ++i) rc |= RoundTrip(argv[i]);
    return rc;
  }
  // The option forms are tested first because an option with one file also has argc 3. Bad usage
  // exits with 2, failed work with 1.
  if (argc != 3) {
    std::fprintf(stderr,
                 "usage: sfxgen RECIPE.txt OUT.wav\n       sfxgen --measure FILE.wav...\n"
                 "       sfxgen --roundtrip RECIPE.txt...\n");
    return 2;
  }
  sfx::TRecipe recipe;
  if (!ReadRecipe(argv[1], recipe)) return 1;
  std::vector<uint8_t> wav = sfx::EncodeWav(sfx::Render(recipe), recipe.Encoding);
  // Opening truncates the file, so it waits until the recipe has parsed and rendered; a bad recipe
  // leaves an earlier output untouched.
  std::ofstream out(argv[2], std::ios::binary);
  out.write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
  if (!out) {
    std::fprintf(stderr, "sfxgen: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
