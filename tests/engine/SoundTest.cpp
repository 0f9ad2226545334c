/*
 * Builds WAV files in memory, hands them to StartServices as a sound pack or to Sound as a stream,
 * plays them and compares the rendered mix frame by frame. Mix pulls the output directly, so
 * playback moves on by exactly the frames asked for and the mixing tests need no waiting.
 * SoundTable chooses the device and leaves starting the services to each test. AudioMixing also
 * starts them with an empty pack, and a test that needs table sounds calls StartServices again.
 * The device choice and SDL_AUDIODRIVER must be set before StartServices, because audio is opened
 * there.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/Utils.h"
#include "platform/Audio.h"
#include "support/TestSupport.h"

using testing_support::StartServices;
using testing_support::StopServices;

namespace {

// A PCM WAV file; Value(frame, channel) gives each sample in -1 .. 1.
std::vector<uint8_t> Wav(int Bits, int Channels, int Rate, int Frames, const std::function<double(int, int)>& Value) {
  std::vector<uint8_t> data;
  // Samples are interleaved: the channels of one frame lie side by side before the next frame
  // begins.
  for (int f = 0; f < Frames; ++f)
    for (int c = 0; c < Channels; ++c) {
      const double v = Value(f, c);
      if (Bits == 8) {
        // 8-bit WAV samples are unsigned with silence at 128, so -1, 0 and 1 become 1, 128 and
        // 255.
        data.push_back(static_cast<uint8_t>(std::lround(128 + v * 127)));
      } else {
        // 16-bit samples are signed and stored low byte first. Bits other than 8 also end up here,
        // so callers may pass only 8 or 16.
        const auto s = static_cast<int16_t>(std::lround(v * 32767));
        data.push_back(static_cast<uint8_t>(s & 0xFF));
        data.push_back(static_cast<uint8_t>((s >> 8) & 0xFF));
      }
    }
  std::vector<uint8_t> out;
  out.reserve(44 + data.size());
  auto tag = [&out](const char* t) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(t[i]));
  };
  // Writes the low bytes of v in little-endian order, as RIFF needs: put(44100, 4) gives 44 AC 00
  // 00.
  auto put = [&out](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  // Bytes in one frame over all channels: 16-bit stereo gives 2 * 16 / 8 = 4.
  const uint32_t blockAlign = static_cast<uint32_t>(Channels * Bits / 8);
  tag("RIFF");
  // The RIFF size leaves out its own 8-byte tag and size field, so it is the 44-byte header less
  // 8, plus the samples.
  put(static_cast<uint32_t>(36 + data.size()), 4);
  tag("WAVE");
  tag("fmt ");
  put(16, 4);
  // Format 1 is uncompressed PCM.
  put(1, 2);
  put(static_cast<uint32_t>(Channels), 2);
  put(static_cast<uint32_t>(Rate), 4);
  put(static_cast<uint32_t>(Rate) * blockAlign, 4);
  put(blockAlign, 2);
  put(static_cast<uint32_t>(Bits), 2);
  tag("data");
  put(static_cast<uint32_t>(data.size()), 4);
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

// A constant level, easy to recognise in the mix.
std::vector<uint8_t> Tone(int Frames, double Level = 0.5) {
  return Wav(16, 1, platform::audio::MixRate, Frames, [Level](int, int) { return Level; });
}

// Each frame carries its own index, so the mix shows where a channel is playing.
std::vector<uint8_t> Ramp(int Frames) {
  // Wav multiplies by 32767 again, so frame f is stored as the integer f. This works up to frame
  // 32767, the 16-bit limit.
  return Wav(16, 1, platform::audio::MixRate, Frames, [](int f, int) { return f / 32767.0; });
}

// One stereo frame of the mix.
struct Frame {
  float L, R;
};

// Renders the next Frames frames and splits the interleaved floats into left and right. Each call
// moves the playing channels on, so a test that calls Mix(100) and then Mix(1) sees frame 100 in
// the second result.
std::vector<Frame> Mix(size_t Frames) {
  std::vector<float> buffer(Frames * 2);
  platform::audio::RenderMix(buffer.data(), Frames);
  std::vector<Frame> out(Frames);
  for (size_t i = 0; i < Frames; ++i) out[i] = Frame{buffer[2 * i], buffer[2 * i + 1]};
  return out;
}

// Compares with exact zero, without a tolerance, so even a very faint remainder counts as sound.
bool Silent(const std::vector<Frame>& Frames) {
  for (const Frame& f : Frames)
    if (f.L != 0.0f || f.R != 0.0f) return false;
  return true;
}

// Turns a mixed Ramp sample back into its frame index, the stored integer having been scaled by
// 1/32768 in the mix. It reads the left side only, so the ramp must play at full volume, not
// panned right, with nothing else audible.
int RampIndex(const Frame& F) { return static_cast<int>(std::lround(F.L * 32768.0)); }

TMemoryStream StreamOf(const std::vector<uint8_t>& Bytes) {
  TMemoryStream s;
  s.Data = Bytes;
  return s;
}

// Fixture for tests that start the services themselves. SetUp selects rendering without a device,
// and TearDown puts SDL_AUDIODRIVER back, so a test may change both before its StartServices.
class SoundTable : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::audio::UseNoDevice(true);
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    HadDriver = driver != nullptr;
    // Copied into a string, because a later setenv may invalidate the pointer getenv returned.
    if (driver) Driver = driver;
  }
  void TearDown() override {
    // The services stop first, so audio is closed before the driver variable changes.
    StopServices();
    if (HadDriver)
      setenv("SDL_AUDIODRIVER", Driver.c_str(), 1);
    else
      unsetenv("SDL_AUDIODRIVER");
  }

  // Tells an unset variable from an empty one; Driver alone would be empty in both cases.
  bool HadDriver = false;
  std::string Driver;
};

// Ids count only the .wav entries, in pack order and from 1, since slot 0 is an empty item:
// Help.txt takes no id, so Land.wav is 2. Lookup ignores case and surrounding blanks but needs the
// extension, and an unknown name gives -1.
TEST_F(SoundTable, IdsFollowThePacksOrderOfWavNames) {
  StartServices({{"Jump.wav", Tone(100)},
                 {"Help.txt", Tone(100)},
                 {"Land.wav", Tone(100)},
                 {"Truck(Loop).wav", Tone(100)},
                 {"Title.WAV", Tone(100)}});
  ASSERT_EQ(Sound->Items.size(), 5u);
  EXPECT_EQ(Sound->Items[0].Name, "");
  EXPECT_EQ(Sound->Items[0].SampleID, 0u);
  EXPECT_EQ(Sound->Items[0].Channel, 0u);
  struct Case {
    const char* Name;
    int32_t Id;
  } cases[] = {{"Jump.wav", 1},   {"Land.wav", 2}, {"LAND.WAV", 2}, {"  land.wav \t", 2}, {"Land", -1},
               {"Help.txt", -1},  {"", -1},        {"   ", -1},     {"truck(loop).wav", 3}, {"Title.wav", 4}};
  for (const Case& c : cases) EXPECT_EQ(Sound->GetIdByName(c.Name), c.Id) << '"' << c.Name << '"';
  for (size_t i = 1; i < Sound->Items.size(); ++i) {
    EXPECT_NE(Sound->Items[i].SampleID, 0u) << Sound->Items[i].Name;
    EXPECT_NE(Sound->Items[i].Channel, 0u) << Sound->Items[i].Name;
  }
}

TEST_F(SoundTable, ALevelsOwnSoundIsAddedOnceAndThePacksStayAsTheyAre) {
  StartServices({{"Jump.wav", Tone(100)}});
  const uint32_t jump = Sound->Items[1].SampleID;
  auto add = [](const char* AName, uint32_t AFrames) {
    TMemoryStream ms;
    const std::vector<uint8_t> bytes = Tone(AFrames);
    ms.Write(bytes.data(), bytes.size());
    // Rewound after writing, so that AddLevelSound reads from the first byte.
    ms.Position = 0;
    Sound->AddLevelSound(AName, ms);
  };
  add("Creak.wav", 100);
  ASSERT_EQ(Sound->Items.size(), 3u);
  EXPECT_EQ(Sound->GetIdByName("creak.WAV"), 2);
  EXPECT_NE(Sound->Items[2].SampleID, 0u);
  add("Jump.wav", 200);
  EXPECT_EQ(Sound->Items[1].SampleID, jump) << "a shared level replaced one of the pack's sounds";
  // Another level's sound of that name takes its place under the same id.
  const uint32_t first = Sound->Items[2].SampleID;
  // The different length does not matter here: what counts is that the id stays 2 while the sample
  // behind it is a new one.
  add("Creak.wav", 300);
  EXPECT_EQ(Sound->Items.size(), 3u);
  EXPECT_EQ(Sound->GetIdByName("Creak.wav"), 2);
  EXPECT_NE(Sound->Items[2].SampleID, first);
}

// With no sounds the table still holds slot 0, so id 0 is the empty item and id 1 is already past
// the end. Playing either must do nothing.
TEST_F(SoundTable, AnEmptyPackKeepsTheEmptySlot) {
  StartServices({});
  ASSERT_EQ(Sound->Items.size(), 1u);
  EXPECT_EQ(Sound->GetIdByName("Jump.wav"), -1);
  Sound->Play(0, 0, 1);
  Sound->Play(1, 0, 1);
  EXPECT_TRUE(Silent(Mix(64)));
}

TEST_F(SoundTable, LoopInTheNameInAnyCaseLoops) {
  StartServices({{"Truck(Loop).wav", Tone(100)}, {"Rain(LOOP).wav", Tone(100)}, {"Title.wav", Tone(100)}});
  for (int id = 1; id <= 3; ++id) Sound->Play(id, 0, 1);
  // Ten times the length of each sound, so the one played once has ended while the two loops are
  // still going.
  Mix(1000);
  EXPECT_TRUE(platform::audio::ChannelIsPlaying(Sound->Items[1].Channel));
  EXPECT_TRUE(platform::audio::ChannelIsPlaying(Sound->Items[2].Channel));
  EXPECT_FALSE(platform::audio::ChannelIsPlaying(Sound->Items[3].Channel));
}

TEST_F(SoundTable, PlayIgnoresIdsOutsideTheTable) {
  StartServices({{"Jump.wav", Tone(100)}});
  // Id 0 is the empty slot and 2 is the first index past a table of two items, so both edges are
  // covered.
  for (int32_t id : {0, -1, 2, 1000}) Sound->Play(id, 0, 1);
  EXPECT_TRUE(Silent(Mix(64)));
  Sound->Play(1, 0, 1);
  EXPECT_FALSE(Silent(Mix(64)));
}

// A sound that cannot be decoded still takes its slot with sample 0, so the ids of the sounds
// after it do not shift.
TEST_F(SoundTable, UnreadableSoundsKeepTheirNameAndPlayNothing) {
  StartServices({{"Broken.wav", {'R', 'I', 'F', 'F', 1, 2}}, {"Empty.wav", {}}, {"Good.wav", Tone(100)}});
  ASSERT_EQ(Sound->Items.size(), 4u);
  EXPECT_EQ(Sound->GetIdByName("broken.wav"), 1);
  EXPECT_EQ(Sound->Items[1].SampleID, 0u);
  EXPECT_EQ(Sound->Items[2].SampleID, 0u);
  Sound->Play(1, 0, 1);
  Sound->Play(2, 0, 1);
  EXPECT_TRUE(Silent(Mix(64)));
}

TEST_F(SoundTable, WithoutAnAudioDeviceTheGameGoesOnSilently) {
  platform::audio::UseNoDevice(false);
  // SDL knows no driver of this name, so opening the device fails inside StartServices.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  ::testing::internal::CaptureStderr();
  StartServices({{"Jump.wav", Tone(100)}, {"Land.wav", Tone(100)}});
  ASSERT_EQ(Sound->Items.size(), 3u);
  EXPECT_EQ(Sound->GetIdByName("land.wav"), 2);
  EXPECT_EQ(Sound->Items[2].SampleID, 0u);
  EXPECT_EQ(Sound->Items[2].Channel, 0u);
  // What the intro does every tick with its engine loop: no report floods the output.
  TMemoryStream engine = StreamOf(Tone(100));
  // Without a device, loading gives handle 0, and the calls below must accept it silently. The
  // final comparison is exact, so one extra report from any of them fails the test.
  const uint32_t sample = Sound->LoadSampleFromStream(engine, true);
  EXPECT_EQ(sample, 0u);
  EXPECT_FALSE(Sound->PlaySample(sample));
  Sound->SetPan(sample, 0.5f);
  Sound->SetVolume(sample, 0.5f);
  Sound->Play(2, 0, 1);
  Sound->PauseAll();
  Sound->StartAll();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Error initializing audio!\r\n(Error code: 23)\n");
}

TEST_F(SoundTable, ARealDeviceOpensPlaysPausesAndCloses) {
  // SDL's dummy driver runs the device thread and its callback without a sound card.
  platform::audio::UseNoDevice(false);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // A looped sound cannot run out, so the check that it plays does not depend on how far the
  // device thread has got.
  StartServices({{"Hum(Loop).wav", Tone(1000)}});
  ASSERT_TRUE(platform::audio::IsInitialized());
  ASSERT_NE(Sound->Items[1].Channel, 0u);
  Sound->Play(1, 0.5f, 1);
  Sound->PauseAll();
  Sound->StartAll();
  // Kept in a local so the channel can still be queried after StopServices.
  const uint32_t channel = Sound->Items[1].Channel;
  EXPECT_TRUE(platform::audio::ChannelIsPlaying(channel));
  StopServices();
  EXPECT_FALSE(platform::audio::IsInitialized());
  EXPECT_FALSE(platform::audio::ChannelIsPlaying(channel));
}

// Adds running services and a loader for loose samples, which are played by handle and have no
// entry in the table.
class AudioMixing : public SoundTable {
 protected:
  void SetUp() override {
    // The base SetUp must come first, since it selects rendering without a device before the
    // services start.
    SoundTable::SetUp();
    StartServices({});
  }

  // Returns the sample handle, or 0 when the bytes cannot be loaded. The stream is gone on return,
  // so the handle is all a test keeps.
  uint32_t Load(const std::vector<uint8_t>& Bytes, bool Looped = false) {
    TMemoryStream s = StreamOf(Bytes);
    return Sound->LoadSampleFromStream(s, Looped);
  }
};

TEST_F(AudioMixing, APlayedSampleSoundsUntilItsEnd) {
  const uint32_t sample = Load(Tone(300, 0.5));
  ASSERT_NE(sample, 0u);
  EXPECT_TRUE(Silent(Mix(64)));
  ASSERT_TRUE(Sound->PlaySample(sample));
  // A hundred frames more than the sample has: frame 299 is its last and frame 300 the first
  // silent one.
  const std::vector<Frame> mix = Mix(400);
  EXPECT_NEAR(mix[0].L, 0.5f, 1e-3);
  EXPECT_NEAR(mix[0].R, 0.5f, 1e-3);
  EXPECT_NEAR(mix[299].L, 0.5f, 1e-3);
  EXPECT_EQ(mix[300].L, 0.0f);
  EXPECT_TRUE(Silent(Mix(64)));
}

TEST_F(AudioMixing, ChannelsAddUpAndTheSumIsClipped) {
  StartServices({{"A.wav", Tone(100, 0.25)}, {"B.wav", Tone(100, 0.5)}, {"C.wav", Tone(100, 0.75)}});
  Sound->Play(1, 0, 1);
  Sound->Play(2, 0, 1);
  EXPECT_NEAR(Mix(1)[0].L, 0.75f, 1e-3);
  Sound->Play(3, 0, 1);
  // 0.25 + 0.5 + 0.75 would be 1.5, so the sum must stop at exactly 1.
  const Frame f = Mix(1)[0];
  EXPECT_EQ(f.L, 1.0f);
  EXPECT_EQ(f.R, 1.0f);
}

TEST_F(AudioMixing, PlayingAPlayingTableSoundGoesOnWhileStartingALooseSampleRestartsIt) {
  StartServices({{"Ramp.wav", Ramp(1000)}});
  TSoundItem& item = Sound->Items[1];
  item.Play(0, 1);
  EXPECT_EQ(RampIndex(Mix(100)[0]), 0);
  item.Play(0, 1);
  EXPECT_EQ(RampIndex(Mix(1)[0]), 100) << "a second Play must not restart the channel";

  const uint32_t sample = Load(Ramp(1000));
  Sound->Play(1, 0, 0);  // the table sound goes on, muted, so only the loose sample is heard
  ASSERT_TRUE(Sound->PlaySample(sample));
  Mix(200);
  ASSERT_TRUE(Sound->PlaySample(sample));
  EXPECT_EQ(RampIndex(Mix(1)[0]), 0) << "PlaySample takes the channel over from the beginning";
}

TEST_F(AudioMixing, AFinishedChannelStartsAgainFromTheBeginning) {
  StartServices({{"Ramp.wav", Ramp(100)}});
  Sound->Play(1, 0, 1);
  // Runs 50 frames past the end, so the next Play meets a finished channel and not a playing one.
  Mix(150);
  EXPECT_FALSE(platform::audio::ChannelIsPlaying(Sound->Items[1].Channel));
  Sound->Play(1, 0, 1);
  const std::vector<Frame> mix = Mix(10);
  EXPECT_EQ(RampIndex(mix[0]), 0);
  EXPECT_EQ(RampIndex(mix[9]), 9);
}

TEST_F(AudioMixing, ALoopedSampleKeepsSoundingAndWrapsToItsStart) {
  const uint32_t sample = Load(Ramp(100), true);
  ASSERT_TRUE(Sound->PlaySample(sample));
  const std::vector<Frame> mix = Mix(1050);
  EXPECT_EQ(RampIndex(mix[99]), 99);
  EXPECT_EQ(RampIndex(mix[100]), 0);
  // 1049 is ten full rounds of 100 frames plus 49, so no frame may be lost or doubled at a wrap.
  EXPECT_EQ(RampIndex(mix[1049]), 49);
}

TEST_F(AudioMixing, PauseSilencesEverythingAndStartResumesWhereItWas) {
  StartServices({{"Ramp.wav", Ramp(1000)}, {"Hum(Loop).wav", Tone(50, 0.25)}});
  Sound->Play(1, 0, 1);
  // Muted, so the left side carries only the ramp and RampIndex stays readable.
  Sound->Play(2, 0, 0);
  Mix(10);
  Sound->PauseAll();
  EXPECT_TRUE(Silent(Mix(500)));
  Sound->StartAll();
  // The 500 frames rendered during the pause do not count: playback resumes at 10, not 510.
  EXPECT_EQ(RampIndex(Mix(1)[0]), 10);
}

// Pan lowers only the far side and volume scales both. Pan 0.5 at volume 0.5 on a 0.5 tone gives
// 0.5 * 0.5 * 0.5 = 0.125 left and 0.25 right. Pan 3 acts like 1.
TEST_F(AudioMixing, PanAndVolumeWeighTheTwoSides) {
  struct Case {
    float Pan, Volume, L, R;
  } cases[] = {
      {0.0f, 1.0f, 0.5f, 0.5f}, {1.0f, 1.0f, 0.0f, 0.5f}, {-1.0f, 1.0f, 0.5f, 0.0f},
      {0.5f, 0.5f, 0.125f, 0.25f}, {3.0f, 1.0f, 0.0f, 0.5f}, {0.0f, 0.0f, 0.0f, 0.0f},
  };
  StartServices({{"Hum(Loop).wav", Tone(50, 0.5)}});
  for (const Case& c : cases) {
    // The loop is still playing from the previous case, so this also shows that Play applies new
    // pan and volume to a running sound.
    Sound->Play(1, c.Pan, c.Volume);
    const Frame f = Mix(1)[0];
    EXPECT_NEAR(f.L, c.L, 1e-3) << "pan " << c.Pan << " volume " << c.Volume;
    EXPECT_NEAR(f.R, c.R, 1e-3) << "pan " << c.Pan << " volume " << c.Volume;
  }
}

// SetPan and Pan stop at 0.9 either way, unlike the pan given to Play, which can silence a side.
// At pan 1 the left side keeps 0.5 * 0.1 = 0.05. NaN must land on the lower limit, -0.9.
TEST_F(AudioMixing, SetPanClampsToNineTenths) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float Pan, L, R;
  } cases[] = {{1.0f, 0.05f, 0.5f}, {-5.0f, 0.5f, 0.05f}, {0.3f, 0.35f, 0.5f}, {nan, 0.5f, 0.05f}};
  StartServices({{"Hum(Loop).wav", Tone(50, 0.5)}});
  for (const Case& c : cases) {
    // On a loose sample's handle through TSound, and on a table item's sample through Pan.
    const uint32_t loose = Load(Tone(50, 0.5), true);
    ASSERT_TRUE(Sound->PlaySample(loose));
    Sound->SetPan(loose, c.Pan);
    Frame f = Mix(1)[0];
    EXPECT_NEAR(f.L, c.L, 1e-3) << "SetPan " << c.Pan;
    EXPECT_NEAR(f.R, c.R, 1e-3) << "SetPan " << c.Pan;
    // The loose sample loops for ever, so it is muted to keep it out of the table sound's reading;
    // the end of the round does the same the other way.
    Sound->SetVolume(loose, 0);

    Sound->Play(1, 0, 1);
    Sound->Items[1].Pan(c.Pan);
    f = Mix(1)[0];
    EXPECT_NEAR(f.L, c.L, 1e-3) << "Pan " << c.Pan;
    EXPECT_NEAR(f.R, c.R, 1e-3) << "Pan " << c.Pan;
    Sound->Items[1].Volume(0);
  }
}

TEST_F(AudioMixing, AnyPcmWavIsConvertedToTheMixingRate) {
  struct Case {
    const char* What;
    int Bits, Channels, Rate, Frames;
    float L, R;
    // Length after conversion to the mixing rate: 500 frames at 22050 Hz become 1000, and 200 at
    // 11025 Hz become 800.
    int MixedFrames;
  } cases[] = {
      {"8-bit mono at 22050 Hz", 8, 1, 22050, 500, 0.5f, 0.5f, 1000},
      {"16-bit stereo at 44100 Hz", 16, 2, 44100, 500, 0.25f, -0.5f, 500},
      {"16-bit mono at 11025 Hz", 16, 1, 11025, 200, 0.5f, 0.5f, 800},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    const uint32_t sample = Load(Wav(c.Bits, c.Channels, c.Rate, c.Frames, [&c](int, int channel) {
      return c.Channels == 1 ? 0.5 : (channel == 0 ? 0.25 : -0.5);
    }));
    ASSERT_NE(sample, 0u);
    ASSERT_TRUE(Sound->PlaySample(sample));
    // Longer than the longest converted sample, so each one has ended before the next case starts.
    const std::vector<Frame> mix = Mix(2000);
    // The middle frame is far from the start and end, where resampling may blur the level.
    const Frame middle = mix[static_cast<size_t>(c.MixedFrames / 2)];
    EXPECT_NEAR(middle.L, c.L, 0.01);
    EXPECT_NEAR(middle.R, c.R, 0.01);
    int sounding = 0;
    for (const Frame& f : mix) sounding += (std::fabs(f.L) > 0.1f) ? 1 : 0;
    // Resampling may shift the ends a little, so the count may be off by a fiftieth: 20 frames in
    // 1000.
    EXPECT_NEAR(sounding, c.MixedFrames, c.MixedFrames / 50);
  }
}

TEST_F(AudioMixing, FailuresAreReportedWithTheErrorCode) {
  struct Case {
    std::function<void()> Call;
    const char* Report;
  } cases[] = {
      {[this] { EXPECT_EQ(Load({'R', 'I', 'F', 'F', 0, 0}), 0u); }, "Error loading sample!\r\n(Error code: 41)"},
      {[] { EXPECT_FALSE(Sound->PlaySample(12345)); }, "Error playing sample!\r\n(Error code: 5)"},
      {[] { Sound->SetPan(12345, 0); }, "Pan error!\r\n(Error code: 5)"},
      {[] { Sound->SetVolume(0, 1); }, "Volume error!\r\n(Error code: 5)"},
  };
  for (const Case& c : cases) {
    ::testing::internal::CaptureStderr();
    c.Call();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, std::string(c.Report) + "\n");
  }
  // Neither an empty stream nor sample 0 is a failure worth a report.
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(Load({}), 0u);
  EXPECT_FALSE(Sound->PlaySample(0));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

}  // namespace

namespace {

// Volume is a percentage held within 0 to 100, and text that is no number counts as 100. 0x20 is
// read as 32, giving 0.5 * 0.32 = 0.16. Muted wins over any volume, but "yes" is not taken as
// true.
TEST_F(AudioMixing, TheVolumeSettingScalesEverySound) {
  const struct {
    const char* Volume;  // nullptr: no key
    const char* Muted;
    float Level;
  } cases[] = {
      {nullptr, nullptr, 0.5f}, {"100", nullptr, 0.5f}, {"50", nullptr, 0.25f}, {"0", nullptr, 0.0f},
      {"150", nullptr, 0.5f},   {"-20", nullptr, 0.0f}, {"loud", nullptr, 0.5f}, {"", nullptr, 0.5f},
      {"0x20", nullptr, 0.16f}, {"50", "1", 0.0f},      {"50", "0", 0.25f},      {nullptr, "yes", 0.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("Volume=") + (c.Volume ? c.Volume : "(none)") + " Muted=" + (c.Muted ? c.Muted : "(none)"));
    // Restarted for each case so that no key carries over: a Volume of 50 left from the case
    // before would make the last one 0.25.
    StartServices({{"Hum(Loop).wav", Tone(50, 0.5)}});
    if (c.Volume) Settings->SetValue("Sound", "Volume", c.Volume);
    if (c.Muted) Settings->SetValue("Sound", "Muted", c.Muted);
    // The keys are set after the services started, so they must be read again to take effect.
    Sound->LoadVolumeSettings();
    // Table sounds and loose samples alike.
    Sound->Play(1, 0, 1);
    EXPECT_NEAR(Mix(1)[0].L, c.Level, 1e-3);
    // Mutes the table sound, so the next reading holds the loose sample alone.
    Sound->Play(1, 0, 0);
    ASSERT_TRUE(Sound->PlaySample(Load(Tone(50, 0.5), true)));
    EXPECT_NEAR(Mix(1)[0].R, c.Level, 1e-3);
  }
}

TEST_F(AudioMixing, MuteSilencesWhatPlaysAndIsRemembered) {
  StartServices({{"Hum(Loop).wav", Tone(50, 0.5)}});
  Settings->SetValue("Sound", "Volume", 80);
  Sound->LoadVolumeSettings();
  Sound->Play(1, 0, 1);
  // 80 percent of the 0.5 tone.
  EXPECT_NEAR(Mix(1)[0].L, 0.4f, 1e-3);

  Sound->ToggleMute();
  EXPECT_TRUE(Sound->Muted());
  EXPECT_TRUE(Silent(Mix(100)));
  EXPECT_TRUE(platform::audio::ChannelIsPlaying(Sound->Items[1].Channel)) << "muting does not stop the loop";
  EXPECT_EQ(Settings->GetValue("Sound", "Muted", "?"), "1");
  // The next start reads the choice back.
  Sound->LoadVolumeSettings();
  EXPECT_TRUE(Sound->Muted());
  EXPECT_TRUE(Silent(Mix(10)));

  Sound->ToggleMute();
  EXPECT_FALSE(Sound->Muted());
  // Muting leaves the volume setting alone, so the level returns to 0.4 and not to full.
  EXPECT_NEAR(Mix(1)[0].L, 0.4f, 1e-3);
  EXPECT_EQ(Settings->GetValue("Sound", "Muted", "?"), "0");
  EXPECT_EQ(Sound->VolumePercent(), 80);
}

}  // namespace
