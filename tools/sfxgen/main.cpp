// sfxgen RECIPE.txt OUT.wav   renders a sound recipe to a 16-bit mono WAV file
// sfxgen --measure FILE.wav    prints peak, DC, end samples and the RMS envelope
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/sfxgen/Synth.h"

namespace {

// Copies the stream buffer byte for byte, so whitespace and line ends survive for both WAV data
// and recipe text. An empty file still returns true; only a failed open returns false.
bool ReadFile(const std::string& Path, std::vector<uint8_t>& Bytes) {
  std::ifstream in(Path, std::ios::binary);
  if (!in) return false;
  Bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// Returns 0 or 1, which main ORs together across files. Whole-file figures come first, then the
// spectrum of one frame, then a level line per window.
int Measure(const std::string& Path) {
  std::vector<uint8_t> bytes;
  std::vector<double> s;
  int rate = 0;
  std::string error;
  if (!ReadFile(Path, bytes)) {
    std::fprintf(stderr, "sfxgen: cannot read %s\n", Path.c_str());
    return 1;
  }
  // Rejecting an empty decode here protects the divisions by s.size() and the front() and back()
  // calls below.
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
  // The seam is the jump from the last sample back to the first, heard when the sound loops. The
  // 1e-12 floor makes silence read -120 dB RMS.
  std::printf("%s: %.3f s, peak %.1f dBFS, RMS %.1f dBFS, DC %.5f, first %.4f, last %.4f, "
              "seam %.4f, largest step %.4f\n",
              Path.c_str(), static_cast<double>(s.size()) / rate, 20 * std::log10(peak),
              10 * std::log10(sq / static_cast<double>(s.size()) + 1e-12), sum / static_cast<double>(s.size()),
              s.front(), s.back(), std::fabs(s.front() - s.back()), jump);
  // Spectral centroid and tonality of the loudest 2048-sample frame between 100 Hz and 10 kHz:
  // tonality is the strongest bin over the mean bin, a few for noise, hundreds for a clean tone.
  const size_t n = 2048;
  size_t best = 0;
  double bestEnergy = -1;
  // Frames overlap by half, and the strict comparison below keeps the earliest of equally loud
  // ones.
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
        // The Hann window tapers the frame's ends to limit leakage into neighbouring bins.
        double w = 0.5 - 0.5 * std::cos(2 * 3.14159265358979 * i / n);
        re += s[best + i] * w * std::cos(2 * 3.14159265358979 * k * i / n);
        im -= s[best + i] * w * std::sin(2 * 3.14159265358979 * k * i / n);
      }
      // The small floor keeps total above zero, so a silent frame does not divide by zero.
      double p = re * re + im * im + 1e-12;
      weighted += p * k * rate / n;
      total += p;
      strongest = std::max(strongest, p);
    }
    double bins = static_cast<double>(last - first + 1);
    std::printf("  loudest frame at %.2f s: centroid %.0f Hz, tonality %.0f\n", static_cast<double>(best) / rate,
                weighted / total, strongest / (total / bins));
  }
  // Windows last 50 ms, 2205 samples at 44100 Hz.
  size_t window = static_cast<size_t>(rate / 20);
  for (size_t w = 0; w < s.size(); w += window) {
    double e = 0;
    // The last window may be shorter, so its energy is averaged over its own length.
    size_t n = std::min(window, s.size() - w);
    for (size_t i = 0; i < n; ++i) e += s[w + i] * s[w + i];
    double db = 10 * std::log10(e / static_cast<double>(n) + 1e-12);
    // One mark per 2 dB above -60 dB: -20 dB draws 20. Clamping matters because a negative count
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
    // A failing file does not stop the rest, but makes the exit code 1.
    for (int i = 2; i < argc; ++i) rc |= Measure(argv[i]);
    return rc;
  }
  if (argc != 3) {
    std::fprintf(stderr, "usage: sfxgen RECIPE.txt OUT.wav\n       sfxgen --measure FILE.wav...\n");
    return 2;
  }
  std::vector<uint8_t> bytes;
  if (!ReadFile(argv[1], bytes)) {
    std::fprintf(stderr, "sfxgen: cannot read %s\n", argv[1]);
    return 1;
  }
  sfx::TRecipe recipe;
  std::string error;
  if (!sfx::ParseRecipe(std::string(bytes.begin(), bytes.end()), recipe, error)) {
    std::fprintf(stderr, "sfxgen: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  std::vector<uint8_t> wav = sfx::EncodeWav(sfx::Render(recipe));
  // Opened only after parsing succeeds, so a bad recipe leaves an existing output file untouched.
  std::ofstream out(argv[2], std::ios::binary);
  out.write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
  // The stream's state also covers a failed open, since write does nothing on a failed stream.
  if (!out) {
    std::fprintf(stderr, "sfxgen: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
