// musicgen SONG.txt OUT.xm                 writes a song's text source into an .xm module
// musicgen --measure TRACK.xm... [FX.wav...] loudness, peak and loop seam of each track as the
//                                           game plays it, and each effect over the music
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/Sound.h"
#include "platform/MusicVoice.h"
#include "tools/musicgen/Song.h"
#include "tools/sfxgen/Synth.h"

namespace {

// Frames per second for rendering and for the measuring windows in Measure. The 441-frame block in
// RenderTrack is written out as a number, so it has to change together with this rate to stay 10
// ms.
constexpr int kRate = 44100;

// Fails only when the file cannot be opened; an empty file gives empty Bytes and true. Binary mode
// keeps the bytes unchanged on Windows.
bool ReadFile(const std::string& Path, std::vector<uint8_t>& Bytes) {
  std::ifstream in(Path, std::ios::binary);
  if (!in) return false;
  Bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// Expects a power (a mean square), hence the factor 10; peaks are amplitudes and are converted
// with 20 at the places where they are printed. A power of 0.25 gives -6.0 dB, and the small
// addend holds silence at -120 dB instead of minus infinity.
double Db(double Power) { return 10 * std::log10(Power + 1e-12); }

bool EndsWith(const std::string& S, const std::string& Suffix) {
  return S.size() >= Suffix.size() && S.compare(S.size() - Suffix.size(), Suffix.size(), Suffix) == 0;
}

// One pass of a track to its loop point and three seconds past it, left and right
// interleaved; LoopAt is the frame where it came back to its loop point.
bool RenderTrack(const std::string& Path, std::vector<float>& Out, size_t& LoopAt) {
  std::vector<uint8_t> bytes;
  if (!ReadFile(Path, bytes)) {
    std::fprintf(stderr, "musicgen: cannot read %s\n", Path.c_str());
    return false;
  }
  platform::audio::TMusicVoice voice;
  const std::string problem = voice.Load(bytes.data(), bytes.size(), kRate);
  if (!problem.empty()) {
    std::fprintf(stderr, "musicgen: %s: %s\n", Path.c_str(), problem.c_str());
    return false;
  }
  const size_t block = 441;  // 10 ms: the loop point is found to within that
  // Ten minutes of frames; it ends the rendering of a track that never comes back to its loop
  // point.
  const size_t limit = static_cast<size_t>(kRate) * 600;
  Out.clear();
  LoopAt = 0;
  for (size_t frame = 0; frame < limit; frame += block) {
    // The pointer for Render is taken anew from data() after each resize, because growing the
    // vector may move it. The new block is the last 2 * block floats.
    Out.resize(Out.size() + 2 * block, 0.0f);
    voice.Render(Out.data() + Out.size() - 2 * block, block, 1.0f, 1.0f);
    // Zero stands for "not found yet". The value is the start of the block during which the loop
    // count rose, and rendering then goes on so that the levels after the seam have samples to
    // read.
    if (LoopAt == 0 && voice.LoopCount() > 0) LoopAt = frame;
    if (LoopAt != 0 && frame >= LoopAt + 3 * kRate) return true;
  }
  std::fprintf(stderr, "musicgen: %s does not loop within ten minutes\n", Path.c_str());
  return false;
}

struct TLevels {
  double Rms = 0, Peak = 0;
};

// From and To are frames, doubled to index the interleaved samples, and both channels go into one
// figure. An empty range divides by 1 and yields 0.
TLevels Levels(const std::vector<float>& S, size_t From, size_t To) {
  TLevels l;
  double sq = 0;
  for (size_t i = 2 * From; i < 2 * To && i < S.size(); ++i) {
    sq += static_cast<double>(S[i]) * S[i];
    l.Peak = std::max(l.Peak, static_cast<double>(std::fabs(S[i])));
  }
  l.Rms = sq / static_cast<double>(std::max<size_t>(1, 2 * (To - From)));
  return l;
}

// Compares a sample with the one before it in the same channel, two floats back, so the scan
// cannot start before frame 1. A click at the seam shows up as a step larger than those in the
// rest of the pass.
double LargestStep(const std::vector<float>& S, size_t From, size_t To) {
  double step = 0;
  for (size_t i = std::max<size_t>(1, From); i < To && 2 * i + 1 < S.size(); ++i)
    for (size_t c = 0; c < 2; ++c)
      step = std::max(step, static_cast<double>(std::fabs(S[2 * i + c] - S[2 * i + c - 2])));
  return step;
}

int Measure(const std::vector<std::string>& Tracks, const std::vector<std::string>& Effects) {
  // An amplitude factor: peaks are multiplied by it once, mean squares by its square. A setting of
  // 50 percent would give 0.5 and lower both figures by 6 dB.
  const double music = csDefaultMusicPercent / 100.0;
  // Effects are decoded before any track is rendered, so an unreadable one ends the run at once. A
  // track that fails is skipped, and the remaining ones are still measured.
  std::vector<std::pair<std::string, std::vector<double>>> effects;
  for (const std::string& path : Effects) {
    std::vector<uint8_t> bytes;
    std::vector<double> s;
    int rate = 0;
    std::string error;
    if (!ReadFile(path, bytes) || !sfx::DecodeWav(bytes, s, rate, error)) {
      std::fprintf(stderr, "musicgen: %s: %s\n", path.c_str(), error.empty() ? "cannot read" : error.c_str());
      return 1;
    }
    effects.emplace_back(path, std::move(s));
  }
  int rc = 0;
  for (const std::string& path : Tracks) {
    std::vector<float> s;
    size_t loopAt = 0;
    if (!RenderTrack(path, s, loopAt)) {
      rc = 1;
      continue;
    }
    const TLevels pass = Levels(s, 0, loopAt);
    // The loop point: the steps and levels just before it against those just after.
    const size_t around = kRate / 100, side = kRate / 2;
    const double seamStep = LargestStep(s, loopAt - around, loopAt + around);
    const double passStep = LargestStep(s, 0, loopAt);
    const TLevels before = Levels(s, loopAt - side, loopAt), after = Levels(s, loopAt, loopAt + side);
    std::printf("%s: loops after %.1f s; RMS %.1f dBFS, peak %.1f dBFS (at Music=%d: RMS %.1f, peak %.1f); "
                "seam: largest step %.4f (%.4f in the whole pass), 0.5 s before %.1f dB, after %.1f dB\n",
                path.c_str(), static_cast<double>(loopAt) / kRate, Db(pass.Rms), 20 * std::log10(pass.Peak + 1e-12),
                csDefaultMusicPercent, Db(pass.Rms * music * music), 20 * std::log10(pass.Peak * music + 1e-12),
                seamStep, passStep, Db(before.Rms), Db(after.Rms));
    for (const auto& [name, fx] : effects) {
      // The effect's loudest 50 ms against the music's level; and the effect played over
      // the music at every half second of the pass, as the mixer adds them: the loudest sum.
      const size_t window = kRate / 20;
      double loudest = 0;
      for (size_t w = 0; w + window <= fx.size(); w += window / 2) {
        double e = 0;
        for (size_t i = 0; i < window; ++i) e += fx[w + i] * fx[w + i];
        loudest = std::max(loudest, e / static_cast<double>(window));
      }
      // An effect sample is added to both channels. Start positions stop where the effect would no
      // longer end before the loop point, which keeps the index inside the rendered pass.
      double sumPeak = 0;
      for (size_t at = 0; at + fx.size() < loopAt; at += kRate / 2)
        for (size_t i = 0; i < fx.size(); ++i)
          for (size_t c = 0; c < 2; ++c)
            sumPeak = std::max(sumPeak, std::fabs(fx[i] + music * s[2 * (at + i) + c]));
      std::printf("  %s over it: %.1f dB above the music; the sum peaks at %.1f dBFS%s\n", name.c_str(),
                  Db(loudest) - Db(pass.Rms * music * music), 20 * std::log10(sumPeak + 1e-12),
                  sumPeak > 1.0 ? " (clipped)" : "");
    }
  }
  return rc;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::string(argv[1]) == "--measure") {
    std::vector<std::string> tracks, effects;
    // Anything that does not end in lower-case ".wav" is taken as a track.
    for (int i = 2; i < argc; ++i) (EndsWith(argv[i], ".wav") ? effects : tracks).push_back(argv[i]);
    return Measure(tracks, effects);
  }
  if (argc != 3) {
    std::fprintf(stderr, "usage: musicgen SONG.txt OUT.xm\n       musicgen --measure TRACK.xm... [EFFECT.wav...]\n");
    return 2;
  }
  std::vector<uint8_t> text;
  if (!ReadFile(argv[1], text)) {
    std::fprintf(stderr, "musicgen: cannot read %s\n", argv[1]);
    return 1;
  }
  music::TSong song;
  std::string error;
  std::vector<uint8_t> xm;
  // WriteXm runs only on a song that parsed, and both report through the same error. The output
  // file is opened after both succeed, so a faulty song leaves an existing module untouched.
  if (!music::ParseSong(std::string(text.begin(), text.end()), song, error) || !music::WriteXm(song, xm, error)) {
    std::fprintf(stderr, "musicgen: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary);
  out.write(reinterpret_cast<const char*>(xm.data()), static_cast<std::streamsize>(xm.size()));
  // A failed open leaves the stream in its failed state through the write, so this one test covers
  // both.
  if (!out) {
    std::fprintf(stderr, "musicgen: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
