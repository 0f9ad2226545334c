// The soundtrack through the mixer's output buffer (no audio device): the music voice at its
// volume, muted, ducked and paused; a cross-fade without a click; the shipped tracks, each
// loading, long enough and looping without a seam; and modules the game must refuse.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/Music.h"
#include "engine/PackWriter.h"
#include "engine/Storage.h"
#include "platform/Audio.h"
#include "platform/MusicVoice.h"
#include "support/TestSupport.h"
#include "tools/musicgen/Song.h"

namespace {

namespace audio = platform::audio;

constexpr size_t kRate = 44100;
const char* const kTracks[] = {"Menu", "Dungeon", "Halls", "Dread", "Depths"};

std::vector<uint8_t> ShippedTrack(const std::string& AName) {
  const std::string bytes =
      testing_support::ReadTextFile(std::string(GRIMHOLLOW_BINARY_DIR) + "/music/" + AName + ".xm");
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// A module of one looped sine held for ever at full volume: a tone whose every step is
// known, so that any jump the mixer adds stands out.
std::vector<uint8_t> ToneModule(const char* ANote) {
  const std::string text = std::string(
                               "Order=Hold\n"
                               "[instrument Tone]\nNote=A4\nRate=44100\nBits=16\nLength=1\nLoop=1\nPeak=0.5\n"
                               "[layer]\nSource=sine\nFreq=440\nAttack=0.001\nHold=2\nDecay=0.1\n"
                               "[pattern Hold]\nRows=64\nTone: ") +
                           ANote + " .63\n";
  music::TSong song;
  std::string error;
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(music::ParseSong(text, song, error)) << error;
  EXPECT_TRUE(music::WriteXm(song, bytes, error)) << error;
  return bytes;
}

double LargestStep(const std::vector<float>& S, size_t From, size_t To) {
  double step = 0;
  for (size_t i = std::max<size_t>(From, 1); i < To; ++i)
    for (size_t c = 0; c < 2; ++c) step = std::max(step, static_cast<double>(std::fabs(S[2 * i + c] - S[2 * i + c - 2])));
  return step;
}

double Rms(const std::vector<float>& S, size_t From, size_t To) {
  double e = 0;
  for (size_t i = 2 * From; i < 2 * To; ++i) e += static_cast<double>(S[i]) * S[i];
  return std::sqrt(e / static_cast<double>(2 * (To - From)));
}

// The mixer without a device, fresh for every test, at the game's default levels.
class MusicMix : public testing::Test {
 protected:
  void SetUp() override {
    audio::UseNoDevice(true);
    ASSERT_TRUE(audio::Init(audio::MixRate));
    audio::SetMasterVolume(1.0f);
    audio::SetMusicDucked(false);
    audio::SetMusicVolume(0.7f);
  }
  void TearDown() override {
    audio::Free();
    audio::UseNoDevice(false);
  }
  // The next Frames frames of the whole mix, appended to Out.
  static void Pull(std::vector<float>& Out, size_t Frames) {
    const size_t at = Out.size();
    Out.resize(at + 2 * Frames);
    audio::RenderMix(Out.data() + at, Frames);
  }
};

TEST_F(MusicMix, TheThemeIsHeardAtTheMusicVolumeUnderTheMasterAndNotAtAllWhenOff) {
  const std::vector<uint8_t> menu = ShippedTrack("Menu");
  ASSERT_FALSE(menu.empty()) << "not written into the build tree";
  // What libxmp itself renders, to hold the mix against.
  audio::TMusicVoice reference;
  ASSERT_EQ(reference.Load(menu.data(), menu.size(), audio::MixRate), "");
  std::vector<float> alone(2 * 4 * kRate, 0.0f);
  for (size_t f = 0; f < 4 * kRate; f += audio::TMusicVoice::csBlockFrames)
    reference.Render(alone.data() + 2 * f, std::min(audio::TMusicVoice::csBlockFrames, 4 * kRate - f), 1.0f, 1.0f);

  const struct {
    const char* Case;
    float Music, Master;
    bool Ducked;
    float Gain;  // of the module in the mix, once every glide is over
  } cases[] = {{"default", 0.7f, 1.0f, false, 0.7f},
               {"under a master of a half", 0.7f, 0.5f, false, 0.35f},
               {"full", 1.0f, 1.0f, false, 1.0f},
               {"ducked on the pause screen", 0.7f, 1.0f, true, 0.7f * 0.316f},
               {"Music=0", 0.0f, 1.0f, false, 0.0f},
               {"muted (M)", 0.7f, 0.0f, false, 0.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    audio::Free();
    ASSERT_TRUE(audio::Init(audio::MixRate));
    audio::SetMusicVolume(c.Music);
    audio::SetMasterVolume(c.Master);
    audio::SetMusicDucked(c.Ducked);
    ASSERT_EQ(audio::MusicPlay(menu.data(), menu.size(), 0.0f), "");
    std::vector<float> mix;
    Pull(mix, 4 * kRate);
    // Past the first block (where a start without a fade still glides in), frame for frame.
    double worst = 0, level = 0;
    for (size_t i = 2 * audio::TMusicVoice::csBlockFrames; i < mix.size(); ++i) {
      worst = std::max(worst, static_cast<double>(std::fabs(mix[i] - c.Gain * alone[i])));
      level = std::max(level, static_cast<double>(std::fabs(mix[i])));
    }
    EXPECT_LT(worst, 1e-5);
    if (c.Gain == 0.0f) EXPECT_EQ(level, 0.0);
  }
  EXPECT_GT(Rms(alone, kRate, 4 * kRate), 0.01) << "the theme is too quiet to be the theme";
}

TEST_F(MusicMix, APauseHoldsTheMusicWhereItWasAndAStartGoesOnFromThere) {
  const std::vector<uint8_t> menu = ShippedTrack("Menu");
  ASSERT_EQ(audio::MusicPlay(menu.data(), menu.size(), 0.0f), "");
  std::vector<float> straight;
  Pull(straight, 2 * kRate);
  audio::Free();
  ASSERT_TRUE(audio::Init(audio::MixRate));
  ASSERT_EQ(audio::MusicPlay(menu.data(), menu.size(), 0.0f), "");
  std::vector<float> paused, held;
  Pull(paused, kRate);
  audio::Pause();
  Pull(held, kRate / 2);
  audio::Start();
  Pull(paused, kRate);
  EXPECT_TRUE(std::all_of(held.begin(), held.end(), [](float S) { return S == 0.0f; }));
  ASSERT_EQ(paused.size(), straight.size());
  for (size_t i = 0; i < paused.size(); ++i) ASSERT_EQ(paused[i], straight[i]) << "frame " << i / 2;
}

// Two tones a fifth apart, the change falling inside a block of the device: while one fades
// into the other the mix never steps further than the louder tone does alone.
TEST_F(MusicMix, ATrackChangeCrossFadesWithoutAClick) {
  const std::vector<uint8_t> low = ToneModule("A4"), high = ToneModule("E5");
  audio::SetMusicVolume(1.0f);
  std::vector<float> steady;
  ASSERT_EQ(audio::MusicPlay(high.data(), high.size(), 0.0f), "");
  Pull(steady, kRate / 2);
  const double toneStep = LargestStep(steady, kRate / 10, kRate / 2);
  ASSERT_GT(toneStep, 0.01);
  audio::Free();
  ASSERT_TRUE(audio::Init(audio::MixRate));
  audio::SetMusicVolume(1.0f);
  std::vector<float> mix;
  ASSERT_EQ(audio::MusicPlay(low.data(), low.size(), 0.0f), "");
  Pull(mix, kRate / 2 + 123);
  const size_t change = mix.size() / 2;
  ASSERT_EQ(audio::MusicPlay(high.data(), high.size(), csMusicFade), "");
  Pull(mix, 2 * kRate);
  EXPECT_LE(LargestStep(mix, change - 10, change + 2 * kRate), toneStep * 1.02);
  // Half way the two tones sound together; after the fade the new one plays alone, as loud
  // as it plays by itself.
  const double alone = Rms(steady, kRate / 10, kRate / 2);
  EXPECT_GT(Rms(mix, change + kRate / 2 - 2205, change + kRate / 2 + 2205), alone * 0.5);
  EXPECT_NEAR(Rms(mix, change + 3 * kRate / 2, change + 2 * kRate), alone, 0.01);
}

TEST_F(MusicMix, EveryShippedTrackLoadsPlaysAMinuteAndLoopsWithoutASeam) {
  size_t total = 0;
  for (const char* name : kTracks) {
    SCOPED_TRACE(name);
    const std::vector<uint8_t> bytes = ShippedTrack(name);
    ASSERT_FALSE(bytes.empty()) << "not written into the build tree";
    total += bytes.size();
    EXPECT_EQ(audio::CheckModule(bytes.data(), bytes.size()), "");
    audio::TMusicVoice voice;
    ASSERT_EQ(voice.Load(bytes.data(), bytes.size(), audio::MixRate), "");
    std::vector<float> s;
    size_t loopAt = 0;
    const size_t block = 441;
    for (size_t f = 0; f < 300 * kRate && (loopAt == 0 || f < loopAt + kRate); f += block) {
      s.resize(s.size() + 2 * block, 0.0f);
      voice.Render(s.data() + s.size() - 2 * block, block, 1.0f, 1.0f);
      if (loopAt == 0 && voice.LoopCount() > 0) loopAt = f;
    }
    ASSERT_GT(loopAt, 0u) << "no loop within five minutes";
    EXPECT_GE(loopAt, 60 * kRate) << "loops after " << loopAt / kRate << " s";
    // The seam: no larger step than the track takes anywhere else, the same level on both sides.
    EXPECT_LE(LargestStep(s, loopAt - kRate / 100, loopAt + kRate / 100), LargestStep(s, 0, loopAt));
    const double before = Rms(s, loopAt - kRate / 2, loopAt), after = Rms(s, loopAt, loopAt + kRate / 2);
    EXPECT_LT(std::fabs(20 * std::log10(after / before)), 6.0);
  }
  EXPECT_LE(total, 400u * 1024u) << "the pack's music outgrew its budget";
}

TEST_F(MusicMix, ModulesTheGameCannotPlayAreRefusedInOneLineAndTheMusicFallsSilent) {
  const std::vector<uint8_t> menu = ShippedTrack("Menu");
  std::vector<uint8_t> riff(4096, 0);
  const std::string wave = "RIFF\x24\x10\0\0WAVEfmt ";
  std::copy(wave.begin(), wave.end(), riff.begin());
  const struct {
    const char* Case;
    std::vector<uint8_t> Bytes;
    const char* Says;
  } cases[] = {
      {"empty", {}, "empty"},
      {"not a module", std::vector<uint8_t>(1000, 'x'), "not a music module"},
      {"a sound, not music", riff, "not a music module"},
      {"cut short", std::vector<uint8_t>(menu.begin(), menu.begin() + 400), "cut-short"},
      {"over the size limit", std::vector<uint8_t>(audio::csMaxModuleSize + 1, 0), "more than the 8 MiB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    EXPECT_NE(audio::CheckModule(c.Bytes.data(), c.Bytes.size()).find(c.Says), std::string::npos)
        << audio::CheckModule(c.Bytes.data(), c.Bytes.size());
    // The theme plays, then the bad module is asked for: one line naming it, and silence.
    audio::Free();
    ASSERT_TRUE(audio::Init(audio::MixRate));
    ASSERT_EQ(audio::MusicPlay(menu.data(), menu.size(), 0.0f), "");
    std::vector<float> mix;
    Pull(mix, kRate / 4);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(StartMusicModule("Broken.xm", c.Bytes.data(), c.Bytes.size()));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(said.rfind("Broken.xm: ", 0), 0u) << said;
    Pull(mix, 2 * kRate);
    EXPECT_EQ(Rms(mix, kRate / 4 + 3 * kRate / 2, kRate / 4 + 2 * kRate), 0.0) << "still playing after the fade";
    EXPECT_EQ(audio::MusicLoopCount(), -1);
  }
}

// The game's side: a missing track gives the fallback (said once), the same name asked for
// frame after frame starts nothing new, and an empty name fades to silence.
TEST_F(MusicMix, TheGameAsksForTracksByNameAndAMissingOneGivesTheFallback) {
  const std::vector<uint8_t> menu = ShippedTrack("Menu");
  TStorage storage("none.scd");
  storage.LoadImage(BuildPackImage({{"Menu.xm", menu}}));
  TMusic music;
  testing::internal::CaptureStderr();
  for (int frame = 0; frame < 3; ++frame) music.Play(&storage, "Crypt.xm", "Menu.xm");
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said, "no music track \"Crypt.xm\"; playing Menu.xm instead\n");
  EXPECT_EQ(music.Track(), "Menu.xm");
  std::vector<float> mix;
  Pull(mix, kRate);
  EXPECT_GT(Rms(mix, kRate / 2, kRate), 0.001);
  EXPECT_EQ(audio::MusicLoopCount(), 0);
  music.Play(&storage, std::string());
  EXPECT_EQ(music.Track(), "");
  Pull(mix, 2 * kRate);
  EXPECT_EQ(Rms(mix, 2 * kRate + kRate / 10, 3 * kRate), 0.0);
  EXPECT_EQ(MusicTrackNames(storage), std::vector<std::string>{"Menu.xm"});
}

// Same sources, same bytes: each shipped track written again from its text is the module
// the build put into the pack.
TEST(MusicSources, EveryTrackIsWrittenAgainToTheSameBytes) {
  for (const char* name : kTracks) {
    SCOPED_TRACE(name);
    const std::string text =
        testing_support::ReadTextFile(std::string(GRIMHOLLOW_SOURCE_DIR) + "/assets/music/" + name + ".txt");
    music::TSong song;
    std::string error;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(music::ParseSong(text, song, error)) << error;
    ASSERT_TRUE(music::WriteXm(song, bytes, error)) << error;
    EXPECT_TRUE(bytes == ShippedTrack(name));
  }
}

TEST(MusicSources, ASourceThatDoesNotParseNamesItsLine) {
  const std::string head = "Order=A\n[instrument Tone]\nLength=0.1\n[layer]\nSource=sine\n[pattern A]\nRows=4\n";
  const struct {
    std::string Text;
    const char* Says;
  } cases[] = {
      {head + "Tone: C4 . . .\n", ""},
      {head + "Tone: C4 . .\n", "line 8: pattern A: channel Tone has 3 rows, not 4"},
      {head + "Tone: H4 .3\n", "line 8: \"H4\" is no note"},
      {head + "Tone: C4,v65 .3\n", "line 8: \"v65\" is no volume"},
      {head + "Tone: C4,A4 .3\n", "line 8: \"A4\" is neither a volume"},
      {head + "Drum: C4 .3\n", "line 8: no instrument \"drum\" above"},
      {head + "Tone: .2 .,v10,A04 C8\n", "line 8: \"C8\" is no note"},
      {"Order=B\n" + head.substr(8) + "Tone: .4\n", "Order names no pattern \"B\""},
      {"Restart=1\n" + head + "Tone: .4\n", "Restart lies past the end of Order"},
      {"Speed=0\n" + head, "line 1: Speed is 1..31"},
      {head + "Tone: .4\n[instrument Tone]\n", "line 9: a second instrument Tone"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    music::TSong song;
    std::string error;
    const bool parsed = music::ParseSong(c.Text, song, error);
    EXPECT_EQ(parsed, std::string(c.Says).empty()) << error;
    EXPECT_NE(error.find(c.Says), std::string::npos) << error;
  }
}

}  // namespace
