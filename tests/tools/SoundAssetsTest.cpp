/*
 * Checks sounds from recipe to playback. The SoundAssets tests take their names from the recipes
 * in the source tree and read the rendered files from the build tree, so the sounds must be
 * rendered before they run. They measure the decoded samples, then compare them with what the
 * game's mixer puts out. The Synth tests need no files: they parse short recipes given as strings
 * and render, encode and decode them in memory.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Audio.h"
#include "support/TestSupport.h"
#include "tools/sfxgen/Synth.h"

namespace {

namespace fs = std::filesystem;

// Root mean square of a stretch of S, cut short where S ends. From must lie before the end: at or
// past it there is nothing to average and the subtraction or the division breaks down.
double Rms(const std::vector<double>& S, size_t From, size_t Count) {
  double e = 0;
  Count = std::min(Count, S.size() - From);
  for (size_t i = From; i < From + Count; ++i) e += S[i] * S[i];
  return std::sqrt(e / static_cast<double>(Count));
}

// Full scale 1.0 gives 0 dB and 0.25 about -12 dB. The tiny addend keeps silence finite, at -180
// dB, where the logarithm of zero would be minus infinity.
double Db(double Amplitude) { return 20 * std::log10(Amplitude + 1e-9); }

// Lists the recipes actually on disk, so a new one is measured by the tests below without being
// named here. Sorting gives a stable order, since a directory is read in no particular one.
std::vector<std::string> RecipeNames() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(fs::path(GRIMHOLLOW_SOURCE_DIR) / "assets" / "sounds"))
    if (entry.path().extension() == ".txt") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Works in one direction only: a wanted name without a recipe fails, while a recipe that isn't in
// this list passes.
TEST(SoundAssets, EveryNameTheGameAsksForHasARecipe) {
  std::vector<std::string> names = RecipeNames();
  for (const char* wanted : {"Shot", "Dryfire", "Reload", "Jump", "Land", "Step", "HeartGet", "SpiderAttack",
                             "BoneThrow", "EnemyDeath", "PlayerDeath", "MenuDoors", "DoorOpen", "Impact", "Radio1",
                             "Radio2", "Title", "Truck(Loop)"})
    EXPECT_NE(std::find(names.begin(), names.end(), wanted), names.end()) << wanted;
}

// The text reader returns chars; copying them into uint8_t keeps the bytes and lets the header
// fields be put together without sign trouble.
std::vector<uint8_t> RenderedSound(const std::string& Name) {
  std::string bytes = testing_support::ReadTextFile(std::string(GRIMHOLLOW_BINARY_DIR) + "/sounds/" + Name + ".wav");
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Measures every rendered sound: the encoding its recipe asks for, audible level without
// clipping, no DC, silent ends (no click when a sample starts or stops), a decay for
// one-shots, and a seamless, level seam for loops.
TEST(SoundAssets, RenderedSoundsAreClean) {
  for (const std::string& name : RecipeNames()) {
    SCOPED_TRACE(name);
    sfx::TRecipe recipe;
    std::string error;
    // An ASSERT here ends the whole test, so sounds later in the alphabet go unmeasured until this
    // one is mended.
    ASSERT_TRUE(sfx::ParseRecipe(
        testing_support::ReadTextFile(std::string(GRIMHOLLOW_SOURCE_DIR) + "/assets/sounds/" + name + ".txt"), recipe,
        error))
        << error;
    const std::vector<uint8_t> raw = RenderedSound(name);
    // 44 bytes is the size of a plain WAV header, so the fields read below, up to byte 35, are
    // there.
    ASSERT_GE(raw.size(), 44u) << "not rendered into the build tree";
    const bool pcm = recipe.Encoding == sfx::TEncoding::encPcm;
    // The header's 16-bit numbers are little-endian. The shift binds before the bar, so bytes 11
    // 00 in hex read as 0x11, the format tag of IMA ADPCM; 1 is PCM.
    EXPECT_EQ(raw[20] | raw[21] << 8, pcm ? 1 : 0x11) << (pcm ? "PCM" : "IMA ADPCM");
    EXPECT_EQ(raw[22] | raw[23] << 8, 1) << "mono";
    EXPECT_EQ(raw[34] | raw[35] << 8, pcm ? 16 : 4) << "bits a sample";
    std::vector<double> s;
    int rate = 0;
    // The measurements use the decoded file instead of a fresh render, so what the encoding does
    // to the sound counts too.
    ASSERT_TRUE(sfx::DecodeWav(raw, s, rate, error)) << error;
    EXPECT_EQ(rate, 44100);
    // The steps below rely on this length: the loop check takes 4410 samples off the end, and the
    // loudness scan needs at least one whole window.
    ASSERT_GT(s.size(), 4410u) << "shorter than 0.1 s";

    double peak = 0, mean = 0;
    for (double v : s) {
      peak = std::max(peak, std::fabs(v));
      mean += v;
    }
    mean /= static_cast<double>(s.size());
    // 0.25 is about -12 dB below full scale. The upper limit of 0.95 leaves a margin, as clipped
    // peaks would sit at or near 1.
    EXPECT_GT(peak, 0.25) << "too quiet: peak " << Db(peak) << " dBFS";
    EXPECT_LT(peak, 0.95) << "clips";
    EXPECT_LT(std::fabs(mean), 0.005) << "DC offset";

    size_t window = 2205;  // 50 ms
    double loudest = 0;
    // Whole windows side by side; a remainder shorter than 50 ms is left out. The result also
    // serves as the reference for the decay check.
    for (size_t w = 0; w + window <= s.size(); w += window) loudest = std::max(loudest, Rms(s, w, window));
    EXPECT_GT(Db(loudest), -30) << "no audible part";

    if (name.find("(Loop)") != std::string::npos) {
      // The jump from the last sample back to the first is judged by the sound's own steps: it may
      // be no larger than the largest one inside, so a rough sound is allowed a rougher seam.
      double largestStep = 0;
      for (size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::fabs(s[i] - s[i - 1]));
      EXPECT_LE(std::fabs(s.front() - s.back()), largestStep) << "the loop seam jumps";
      // Compares the first and the last 0.1 s. 6 dB is about a factor of two in amplitude.
      EXPECT_NEAR(Db(Rms(s, 0, 4410)), Db(Rms(s, s.size() - 4410, 4410)), 6.0) << "level jumps at the seam";
    } else {
      EXPECT_LT(std::fabs(s.front()), 0.01);
      EXPECT_LT(std::fabs(s.back()), 0.01);
      // A sharp attack is fine once the first fraction of a millisecond has risen from zero.
      double head = 0, tail = 0;
      // Ten samples are about 0.23 ms at 44100 a second, and the 44 at the end about 1 ms. The end
      // gets the stricter limit, as it should have faded while a start may rise fast.
      for (size_t i = 0; i < 10; ++i) head = std::max(head, std::fabs(s[i]));
      for (size_t i = 0; i < 44; ++i) tail = std::max(tail, std::fabs(s[s.size() - 1 - i]));
      EXPECT_LT(head, 0.1) << "starts with a click";
      EXPECT_LT(tail, 0.02) << "the last millisecond is not faded";
      // The last tenth must be 20 dB under the loudest window, a tenth of its amplitude. For 44100
      // samples that is the 4410 from index 39690 on.
      double ending = Rms(s, s.size() - s.size() / 10, s.size() / 10);
      EXPECT_LT(Db(ending), Db(loudest) - 20) << "the sound does not decay";
    }
  }
}

// The game's loader (our header check, then SDL's reader) plays every shipped sound as sfxgen's
// decoder reads it, to the sample, and stops where the sound ends.
TEST(SoundAssets, TheGamePlaysEachSoundAsRendered) {
  platform::audio::UseNoDevice(true);
  ASSERT_TRUE(platform::audio::Init(platform::audio::MixRate));
  // At full volume the mix should equal the decoded samples. Any other setting would scale it and
  // make the comparison below fail.
  platform::audio::SetMasterVolume(1.0f);
  for (const std::string& name : RecipeNames()) {
    SCOPED_TRACE(name);
    const std::vector<uint8_t> raw = RenderedSound(name);
    std::vector<double> s;
    int rate = 0;
    std::string error;
    ASSERT_TRUE(sfx::DecodeWav(raw, s, rate, error)) << error;
    // The truck loop is among these names too, and the checks below expect it to play once and
    // stop like the rest.
    const uint32_t sample = platform::audio::SampleLoad(raw.data(), raw.size(), false, name);
    ASSERT_NE(sample, 0u);
    const uint32_t channel = platform::audio::SampleGetChannel(sample);
    ASSERT_TRUE(platform::audio::ChannelPlay(channel));
    // The mix holds two floats for each frame, left and right. The 100 extra frames show what the
    // mixer does once the sound has ended.
    std::vector<float> mix(2 * (s.size() + 100));
    platform::audio::RenderMix(mix.data(), s.size() + 100);
    size_t differ = 0, after = 0;
    // Only the left value of each pair is compared. Both sides are scaled to 16-bit steps, 0.5
    // becoming 16384, and one step of difference is allowed for rounding.
    for (size_t i = 0; i < s.size(); ++i)
      if (std::abs(std::lround(mix[2 * i] * 32768.0f) - std::lround(s[i] * 32768)) > 1) ++differ;
    // Past the end the mix must be exactly zero, with no tolerance, so a single stray sample is
    // caught.
    for (size_t i = s.size(); i < s.size() + 100; ++i)
      if (mix[2 * i] != 0.0f) ++after;
    EXPECT_EQ(differ, 0u) << "samples that differ by more than 1";
    EXPECT_EQ(after, 0u) << "samples played past the end";
    EXPECT_FALSE(platform::audio::ChannelIsPlaying(channel));
  }
  platform::audio::Free();
}

// The source is noise because the seed has to matter. Rendering twice from the same recipe also
// shows that one render leaves nothing behind that changes the next.
TEST(Synth, SameRecipeGivesSameBytes) {
  sfx::TRecipe recipe;
  std::string error;
  ASSERT_TRUE(sfx::ParseRecipe("Length=0.2\nSeed=5\n[layer]\nSource=noise\nLowpass=4000>300\nDecay=0.1\n", recipe, error))
      << error;
  EXPECT_EQ(sfx::EncodeWav(sfx::Render(recipe)), sfx::EncodeWav(sfx::Render(recipe)));
  sfx::TRecipe reseeded = recipe;
  // Nothing else differs between the two recipes, so the change in the bytes can come only from
  // the seed.
  reseeded.Seed = 6;
  EXPECT_NE(sfx::EncodeWav(sfx::Render(recipe)), sfx::EncodeWav(sfx::Render(reseeded)));
}

// A recipe's file is IMA ADPCM unless it asks for PCM; either is the same bytes every time.
TEST(Synth, EncodingKeyPicksTheFileFormat) {
  // Pairs a recipe line with the format tag expected in the file. The last two rows show that the
  // case of key and value and blanks around the equals sign don't matter.
  const std::pair<const char*, int> cases[] = {
      {"", 0x11}, {"Encoding=pcm\n", 1}, {"Encoding=ADPCM\n", 0x11}, {"encoding = PCM\n", 1}};
  for (const auto& [line, format] : cases) {
    SCOPED_TRACE(line);
    sfx::TRecipe recipe;
    std::string error;
    // The tested line has to stand before [layer], among the keys for the whole sound.
    ASSERT_TRUE(sfx::ParseRecipe(std::string("Length=0.1\n") + line + "[layer]\nDecay=0.05\n", recipe, error)) << error;
    // The samples carry no trace of the wanted format, so it must be handed to the encoder
    // separately.
    const std::vector<uint8_t> wav = sfx::EncodeWav(sfx::Render(recipe), recipe.Encoding);
    EXPECT_EQ(wav[20] | wav[21] << 8, format);
    EXPECT_EQ(wav, sfx::EncodeWav(sfx::Render(recipe), recipe.Encoding));
  }
}

TEST(Synth, LoopRunsOnFromItsLastSampleIntoItsFirst) {
  sfx::TRecipe recipe;
  std::string error;
  // 33 Hz for half a second is 16.5 periods, so a plain cut would end the saw in mid-period and
  // jump at the seam.
  ASSERT_TRUE(sfx::ParseRecipe("Length=0.5\nLoop=1\nCrossfade=0.1\n[layer]\nSource=brown\nHold=2\nLowpass=300\n"
                               "[layer]\nSource=saw\nFreq=33\nHold=2\n",
                               recipe, error))
      << error;
  std::vector<double> s = sfx::Render(recipe);
  // 0.5 s at 44100: the crossfade must not change the length asked for.
  ASSERT_EQ(s.size(), 22050u);
  double typicalStep = 0;
  for (size_t i = 1; i < s.size(); ++i) typicalStep += std::fabs(s[i] - s[i - 1]);
  typicalStep /= static_cast<double>(s.size() - 1);
  // A plain cut would jump by about the signal's own amplitude here.
  EXPECT_LT(std::fabs(s.front() - s.back()), 4 * typicalStep);
  // Fading both ends to zero would also pass the seam check, but the loop would then dip on each
  // round.
  EXPECT_GT(std::fabs(s.front()), 0.01) << "a loop is not faded to silence at its ends";
}

// Lines count from 1 and include the [layer] line. A misspelled key such as "Lenght" is an error,
// not something to skip. A recipe without a layer has no line to blame, so its message is matched
// by content.
TEST(Synth, RecipeErrorsNameTheLine) {
  const std::pair<const char*, const char*> cases[] = {
      {"Length=1\n[layer]\nSource=organ\n", "line 3"},
      {"Length=1\n[layer]\nFreq=0\n", "line 3"},
      {"Length=1\n[layer]\nDecay=soon\n", "line 3"},
      {"Lenght=1\n[layer]\n", "line 1"},
      {"Length=1\n[layer]\nTremolo=5\n", "line 3"},
      {"Length=1\nEncoding=mp3\n[layer]\n", "line 2"},
      {"Length=1\n", "no [layer]"},
      {"Length=0\n[layer]\n", "length"},
      {"Length=1\nthis is not a key\n", "line 2"},
  };
  for (const auto& [text, fragment] : cases) {
    sfx::TRecipe recipe;
    std::string error;
    EXPECT_FALSE(sfx::ParseRecipe(text, recipe, error)) << text;
    EXPECT_NE(error.find(fragment), std::string::npos) << text << " -> " << error;
  }
}

TEST(Synth, WavRoundTripAndRejection) {
  // Both full-scale values are included because 16 bits reach only 32767 of 32768 on the positive
  // side.
  std::vector<double> in = {0.0, 0.5, -0.5, 1.0, -1.0};
  std::vector<double> out;
  int rate = 0;
  std::string error;
  ASSERT_TRUE(sfx::DecodeWav(sfx::EncodeWav(in), out, rate, error)) << error;
  ASSERT_EQ(out.size(), in.size());
  // The tolerance is two 16-bit steps, as one step is 1/32768.
  for (size_t i = 0; i < in.size(); ++i) EXPECT_NEAR(out[i], in[i], 1.0 / 16384);
  std::vector<uint8_t> cut = sfx::EncodeWav(in);
  // The header still promises the four bytes cut here. The decoder must refuse such a file instead
  // of returning fewer samples.
  cut.resize(cut.size() - 4);
  EXPECT_FALSE(sfx::DecodeWav(cut, out, rate, error));
  EXPECT_FALSE(sfx::DecodeWav(std::vector<uint8_t>{'R', 'I', 'F', 'F'}, out, rate, error));
}

}  // namespace
