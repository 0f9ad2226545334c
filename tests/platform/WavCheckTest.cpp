// Our check of WAV headers before SDL sees them: what is refused, and the clean file that
// SDL gets for what is accepted.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/WavCheck.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Appends the low N bytes of V, lowest first, as RIFF stores numbers: 22050 (0x5622) with N = 4
// becomes 22 56 00 00.
void Put(Bytes& B, uint32_t V, int N) {
  for (int i = 0; i < N; ++i) B.push_back(static_cast<uint8_t>(V >> (8 * i)));
}
void Put(Bytes& B, const char* Id) {
  for (int i = 0; i < 4; ++i) B.push_back(static_cast<uint8_t>(Id[i]));
}

// The defaults describe a valid sound of four 2-byte blocks. Block is not derived from Channels
// and Bits, so a case that changes those and should still be accepted must set it too: 2 channels
// of 32 bits need 2 * 4 = 8.
struct WavFields {
  uint16_t Format = 1, Channels = 1;
  uint32_t Rate = 22050;
  uint16_t Bits = 16, Block = 2;
  uint32_t FmtSize = 16;
  bool ListChunk = false;         // an odd-sized chunk before the data, padded
  uint32_t ListClaimed = 3;       // what that chunk says it holds
  uint32_t DataClaimed = 8;       // what the data chunk says it holds
  size_t DataPresent = 8;         // what the file holds of it
};

// Claimed sizes are written as given, independent of the bytes that follow, so a test can build a
// file whose header lies about its length.
Bytes MakeWav(const WavFields& S) {
  Bytes b;
  Put(b, "RIFF");
  Put(b, 0xFFFFFFFF, 4);  // never trusted
  Put(b, "WAVE");
  Put(b, "fmt ");
  Put(b, S.FmtSize, 4);
  Put(b, S.Format, 2);
  Put(b, S.Channels, 2);
  Put(b, S.Rate, 4);
  Put(b, S.Rate * S.Block, 4);
  Put(b, S.Block, 2);
  Put(b, S.Bits, 2);
  // FmtSize must be at least 16, since below that the unsigned subtraction would wrap to a huge
  // size. A value of 18 appends two zero bytes after the standard fields.
  b.resize(b.size() + (S.FmtSize - 16), 0);
  if (S.ListChunk) {
    Put(b, "LIST");
    Put(b, S.ListClaimed, 4);
    // Three data bytes and one pad byte, whatever ListClaimed says. RIFF chunks start at even
    // offsets, so a reader that ignores the pad would look for the data chunk one byte early.
    b.insert(b.end(), {1, 2, 3, 0});
  }
  Put(b, "data");
  Put(b, S.DataClaimed, 4);
  for (size_t i = 0; i < S.DataPresent; ++i) b.push_back(static_cast<uint8_t>(i));
  return b;
}

// Walks the chunks from offset 12, just past RIFF, its size and WAVE, and steps over each 8-byte
// header, its content and the pad byte of an odd size. It gives 0 when there is no data chunk.
uint32_t DataSizeOf(const Bytes& Clean) {
  for (size_t at = 12; at + 8 <= Clean.size();) {
    uint32_t size;
    std::memcpy(&size, &Clean[at + 4], 4);
    if (std::memcmp(&Clean[at], "data", 4) == 0) return size;
    at += 8 + size + (size % 2);
  }
  return 0;
}

TEST(WavCheck, RefusesWhatNoSoundEffectHasAndKeepsWhatTheFileHolds) {
  auto with = [](auto Change) {
    WavFields s;
    Change(s);
    return s;
  };
  // Refusal is only a part of the expected message, so the wording around it can change. In the
  // last row 1000 Hz at one byte per block is 1000 bytes a second, so 660000 bytes last 660
  // seconds; the rate itself is still in range.
  const struct {
    const char* What;
    WavFields Fields;
    const char* Refusal;    // "" when accepted
    uint32_t CleanData;     // the data chunk SDL gets
  } cases[] = {
      {"16-bit mono", WavFields{}, "", 8},
      {"a data chunk claiming 4 GB keeps the bytes present", with([](WavFields& s) { s.DataClaimed = 0xFFFFFFF0; }), "", 8},
      {"half a block at the end is dropped", with([](WavFields& s) { s.DataClaimed = s.DataPresent = 9; }), "", 8},
      {"an odd chunk before the data is skipped with its pad byte", with([](WavFields& s) { s.ListChunk = true; }), "", 8},
      {"float, stereo, 384 kHz", with([](WavFields& s) { s.Format = 3, s.Channels = 2, s.Bits = 32, s.Block = 8, s.Rate = 384000; }), "", 8},
      {"a long format chunk", with([](WavFields& s) { s.FmtSize = 18; }), "", 8},
      {"999 Hz", with([](WavFields& s) { s.Rate = 999; }), "rate of 999 Hz", 0},
      {"2 Hz", with([](WavFields& s) { s.Rate = 2; }), "rate of 2 Hz", 0},
      {"13 MHz", with([](WavFields& s) { s.Rate = 13000000; }), "rate of 13000000 Hz", 0},
      {"no channels", with([](WavFields& s) { s.Channels = 0; }), "0 channels", 0},
      {"nine channels", with([](WavFields& s) { s.Channels = 9, s.Block = 18; }), "9 channels", 0},
      {"12-bit samples", with([](WavFields& s) { s.Bits = 12; }), "12-bit", 0},
      {"64-bit integers", with([](WavFields& s) { s.Bits = 64, s.Block = 8; }), "64-bit", 0},
      {"an unknown encoding", with([](WavFields& s) { s.Format = 0x55; }), "encoding 85", 0},
      {"a zero block size", with([](WavFields& s) { s.Block = 0; }), "block size is 0", 0},
      {"no whole block of data", with([](WavFields& s) { s.DataClaimed = s.DataPresent = 1; }), "no sound data", 0},
      {"a chunk before the data claiming more than the file", with([](WavFields& s) { s.ListChunk = true, s.ListClaimed = 1000; }),
       "\"LIST\" chunk claims 1000 bytes", 0},
      {"eleven minutes at 1000 Hz", with([](WavFields& s) { s.Rate = 1000, s.Bits = 8, s.Block = 1, s.DataClaimed = s.DataPresent = 660000; }),
       "660 seconds", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    const Bytes wav = MakeWav(c.Fields);
    Bytes clean;
    const std::string refusal = platform::audio::CheckWav(wav.data(), wav.size(), clean);
    if (*c.Refusal) {
      EXPECT_NE(refusal.find(c.Refusal), std::string::npos) << refusal;
      continue;
    }
    ASSERT_EQ(refusal, "");
    EXPECT_EQ(DataSizeOf(clean), c.CleanData);
    // The RIFF size counts everything after its own 8 bytes, so the clean file must carry its true
    // length in place of the 0xFFFFFFFF that MakeWav wrote.
    uint32_t riff;
    std::memcpy(&riff, &clean[4], 4);
    EXPECT_EQ(riff, clean.size() - 8);
  }
  Bytes clean;
  EXPECT_NE(platform::audio::CheckWav(nullptr, 0, clean), "");
  const Bytes notWav = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '};
  EXPECT_NE(platform::audio::CheckWav(notWav.data(), notWav.size(), clean), "");
}

// The layer loads a sample whose data chunk claims far more than the file holds, and
// refuses a sample rate that SDL's resampler cannot take, with one line naming the sound.
TEST(WavCheck, TheAudioLayerLoadsWhatIsThereAndNamesARefusedSound) {
  platform::audio::UseNoDevice(true);
  ASSERT_TRUE(platform::audio::Init(platform::audio::MixRate));
  WavFields big;
  big.DataClaimed = 0xFFFFFFF0;
  big.DataPresent = 2000;
  const Bytes cut = MakeWav(big);
  // A load returns 0 on failure, so any other value means that the 2000 bytes present, 1000
  // blocks, were accepted.
  EXPECT_NE(platform::audio::SampleLoad(cut.data(), cut.size(), false, "Cut.wav"), 0u);
  WavFields slow;
  slow.Rate = 4;
  slow.Bits = 8;
  slow.Block = 1;
  const Bytes crawl = MakeWav(slow);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(platform::audio::SampleLoad(crawl.data(), crawl.size(), false, "Slow.wav"), 0u);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Slow.wav: its rate of 4 Hz is outside 1000 to 384000 Hz; the sound is not loaded\n");
  // Bytes that are no WAV file at all are refused without a line: the caller reports them.
  const Bytes notWav[] = {{'R', 'I', 'F', 'F', ' ', 'j', 'u', 'n', 'k'},
                          {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' ', 0, 0, 0, 0}};
  // The first is shorter than the 12-byte RIFF header; the second is long enough but has the form
  // AVI instead of WAVE.
  for (const Bytes& bytes : notWav) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(platform::audio::SampleLoad(bytes.data(), bytes.size(), false, "Junk.wav"), 0u);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  }
  platform::audio::Free();
}

}  // namespace
