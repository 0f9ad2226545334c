/*
 * Feeds hand-built index bytes to TSprites::loadAtlas and checks the entries, the name lookup, the
 * font entry and the texture rectangles that result. An index is a 4-byte count followed by packed
 * 62-byte entries, and several tests patch or cut the bytes at offsets worked out from that
 * layout. One test loads through the started services instead of a stream of its own.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/Audio.h"
#include "render/uOGL.h"
#include "support/TestSupport.h"

using testing_support::AtlasIndexBytes;

namespace {

TMemoryStream StreamOf(const std::vector<uint8_t>& Bytes) {
  TMemoryStream s;
  s.Data = Bytes;
  s.Position = 0;
  return s;
}

TEST(AtlasIndex, ReadsEveryFieldOfTheSixtyTwoByteEntries) {
  std::vector<uint8_t> bytes = AtlasIndexBytes({{"", 0, 0, 0, 0}, {"Hero", 32, 48, 64, 96}, {"Tile", 8, 16, 1, 2}});
  // CentreX of entry 1 is carried as a double right after TexCoorT.
  const double centre = 0.25;
  // 4 bytes of count, 62 of entry 0, then 46 into entry 1: 4 for ID, 26 for the name with its
  // length byte and 16 for four 32-bit fields.
  std::memcpy(bytes.data() + 4 + 62 + 46, &centre, sizeof centre);
  TMemoryStream s = StreamOf(bytes);
  s.Position = 17;  // the index is always read from its start

  TSprites sprites;
  ASSERT_TRUE(sprites.loadAtlas(s));
  ASSERT_EQ(sprites.Items.size(), 3u);
  const TSpriteItem& hero = sprites.Items[1];
  // The entry is packed: its fields are passed by value (+), since gtest binds references.
  EXPECT_EQ(+hero.ID, 1);
  EXPECT_EQ(hero.NameText(), "Hero");
  EXPECT_EQ(+hero.Width, 32);
  EXPECT_EQ(+hero.Height, 48);
  EXPECT_EQ(+hero.TexCoorS, 64);
  EXPECT_EQ(+hero.TexCoorT, 96);
  EXPECT_EQ(+hero.CentreX, 0.25);
  EXPECT_EQ(sprites.Items[2].NameText(), "Tile");
  EXPECT_EQ(sprites.FontID, -1);
}

TEST(AtlasIndex, LookupIsTrimmedCaseInsensitiveAndAnswersTheFirstMatch) {
  TMemoryStream s = StreamOf(AtlasIndexBytes(
      {{"", 0, 0, 0, 0}, {"Font", 128, 256, 0, 0}, {"Spider", 1, 1, 0, 0}, {"spider", 2, 2, 0, 0}, {" Pad", 1, 1, 0, 0}}));
  TSprites sprites;
  ASSERT_TRUE(sprites.loadAtlas(s));
  // Only the asked name is trimmed. Entry 0 has an empty name, yet blank requests give -1 rather
  // than 0.
  struct Case {
    const char* Name;
    int32_t Id;
  } cases[] = {
      {"  font \t", 1}, {"SPIDER", 2}, {"spider", 2}, {"Spider.png", -1}, {"", -1}, {"   ", -1},
      // Stored names are compared untrimmed, so a stored leading blank cannot be matched.
      {" Pad", -1}, {"Pad", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(sprites.GetIdByName(c.Name), c.Id) << '"' << c.Name << '"';
}

TEST(AtlasIndex, OnlyAsciiLettersIgnoreCase) {
  // "Ж" and "ж" in code page 1251 are 0xC6 and 0xE6.
  TMemoryStream s = StreamOf(AtlasIndexBytes({{"", 0, 0, 0, 0}, {"\xC6uk", 1, 1, 0, 0}}));
  TSprites sprites;
  ASSERT_TRUE(sprites.loadAtlas(s));
  EXPECT_EQ(sprites.GetIdByName("\xC6UK"), 1);
  EXPECT_EQ(sprites.GetIdByName("\xE6uk"), -1);
}

TEST(AtlasIndex, TheLastEntryNamedFontIsTheFont) {
  TMemoryStream s = StreamOf(AtlasIndexBytes({{"", 0, 0, 0, 0}, {"Font", 1, 1, 0, 0}, {"Other", 1, 1, 0, 0}, {"FONT", 1, 1, 0, 0}}));
  TSprites sprites;
  ASSERT_TRUE(sprites.loadAtlas(s));
  // Duplicates are resolved in opposite ways: FontID takes the later entry, 3, while the lookup
  // answers the first, 1.
  EXPECT_EQ(sprites.FontID, 3);
  EXPECT_EQ(sprites.GetIdByName("font"), 1);
}

TEST(AtlasIndex, NameLengthAboveTwentyFiveIsTakenAsTwentyFive) {
  std::vector<uint8_t> bytes = AtlasIndexBytes({{"ABCDEFGHIJKLMNOPQRSTUVWXY", 1, 1, 0, 0}});
  // The name field has room for 25 characters after its length byte. Taking 200 at its word would
  // run past the end of the 62-byte entry.
  bytes[4 + 4] = 200;  // the length byte of entry 0
  TMemoryStream s = StreamOf(bytes);
  TSprites sprites;
  ASSERT_TRUE(sprites.loadAtlas(s));
  EXPECT_EQ(sprites.Items[0].NameText(), "ABCDEFGHIJKLMNOPQRSTUVWXY");
  EXPECT_EQ(sprites.GetIdByName("abcdefghijklmnopqrstuvwxy"), 0);
}

TEST(AtlasIndex, EmptyOrCountlessIndexLeavesAnEmptyAtlas) {
  const std::vector<std::vector<uint8_t>> files = {{}, {1, 0, 0}, {0, 0, 0, 0}, AtlasIndexBytes({})};
  for (const auto& file : files) {
    TSprites sprites;
    TMemoryStream ok = StreamOf(AtlasIndexBytes({{"Font", 1, 1, 0, 0}}));
    // A good index goes in first, so a failed load is shown to clear the old entries and FontID
    // rather than keep them.
    ASSERT_TRUE(sprites.loadAtlas(ok));
    TMemoryStream s = StreamOf(file);
    EXPECT_FALSE(sprites.loadAtlas(s)) << file.size() << " bytes";
    EXPECT_TRUE(sprites.Items.empty());
    EXPECT_EQ(sprites.FontID, -1);
    EXPECT_EQ(sprites.GetIdByName("Font"), -1);
  }
}

TEST(AtlasIndex, AShortIndexKeepsZeroEntriesWhereTheDataEnds) {
  std::vector<uint8_t> bytes = AtlasIndexBytes({{"One", 5, 6, 7, 8}, {"Two", 9, 10, 11, 12}, {"Three", 1, 1, 1, 1}});
  // Entry 1 starts at 66 and its Width at 66 + 30 = 96, so cutting at 98 leaves two of the four
  // Width bytes. Entry 2 has no bytes at all and is left out, although the count still says 3.
  bytes.resize(4 + 62 + 4 + 26 + 2);  // entry 1 ends inside its Width
  TMemoryStream s = StreamOf(bytes);
  TSprites sprites;
  ASSERT_TRUE(sprites.loadAtlas(s));
  ASSERT_EQ(sprites.Items.size(), 2u);
  EXPECT_EQ(+sprites.Items[0].Width, 5);
  EXPECT_EQ(sprites.Items[1].NameText(), "Two");
  EXPECT_EQ(+sprites.Items[1].Width, 9);  // the two low bytes of 9 were read, the rest stayed zero
  EXPECT_EQ(+sprites.Items[1].Height, 0);
  EXPECT_EQ(+sprites.Items[1].TexCoorS, 0);
  EXPECT_EQ(sprites.GetIdByName("Three"), -1);
}

TEST(AtlasIndex, AHugeCountAllocatesNoMoreThanTheDataHolds) {
  std::vector<uint8_t> bytes = AtlasIndexBytes({{"Only", 1, 1, 0, 0}});
  // The count reads as 0xFFFFFFFF, but only 62 bytes follow it, enough for one entry, so the
  // number of items has to come from the data.
  bytes[0] = bytes[1] = bytes[2] = bytes[3] = 0xFF;
  TMemoryStream s = StreamOf(bytes);
  TSprites sprites;
  ASSERT_TRUE(sprites.loadAtlas(s));
  EXPECT_EQ(sprites.Items.size(), 1u);
  EXPECT_EQ(sprites.GetIdByName("only"), 0);
}

TEST(AtlasIndex, WithoutAContextTheIndexLoadsFromThePackAndDrawingDoesNothing) {
  // No image at all: a runner without a window never needs it.
  platform::audio::UseNoDevice(true);
  testing_support::StartServices(
      {{"MegaTex.atl", AtlasIndexBytes({{"", 0, 0, 0, 0}, {"Hero", 4, 4, 0, 0}, {"Font", 128, 256, 0, 0}})}});
  TSprites& sprites = OGL->Sprites();
  EXPECT_EQ(sprites.GetIdByName("hero"), 1);
  EXPECT_EQ(sprites.FontID, 2);
  // Texture 0 means that none was made. The calls below only have to return and leave the entries
  // as they were.
  EXPECT_EQ(sprites.FMegaTex.ID, 0u);
  sprites.Draw(1, 10, 10, 90, 0, 0, flHoriz, 1, 1);
  sprites.DrawStatic(1, 10, 10, 0, 2, 2);
  sprites.CamDraw(1, 10, 10, 0, 0, 0, 0, 1, 1);
  sprites.CamDrawStatic(1, 10, 10, 0, 1, 1);
  sprites.TextOut("Hi", 0, 0);
  EXPECT_EQ(sprites.Items.size(), 3u);
  testing_support::StopServices();
}

}  // namespace

namespace {

// Rectangles must lie wholly inside the texture; the edges are computed in 64 bits, so values
// at the 32-bit limits neither wrap around nor reach the drawing.
TEST(AtlasIndex, OnlyRectanglesInsideTheTextureHaveTextureCoordinates) {
  // A rectangle may touch the edge: 64 + 64 = 128 is accepted and 65 + 64 = 129 is not. In 32 bits
  // INT32_MAX + INT32_MAX could wrap to -2 and look smaller than 128.
  const struct {
    int32_t W, H, S, T;
    bool Drawn;
  } cases[] = {
      {64, 32, 0, 0, true},          {64, 32, 64, 96, true},          {1, 1, 127, 127, true},
      {65, 32, 64, 0, false},        {64, 33, 0, 96, false},          {-1, 8, 8, 8, false},
      {8, 8, -1, 0, false},          {8, 8, 0, -8, false},            {INT32_MAX, 8, INT32_MAX, 0, false},
      {8, INT32_MIN, 0, INT32_MAX, false}, {INT32_MAX, INT32_MAX, 1, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.W << " x " << c.H << " at " << c.S << ", " << c.T);
    TMemoryStream s = StreamOf(AtlasIndexBytes({{"", 0, 0, 0, 0}, {"R", c.W, c.H, c.S, c.T}}));
    TSprites sprites;
    ASSERT_TRUE(sprites.loadAtlas(s));
    // Only the index is loaded here, so the texture size that the coordinates are divided by is
    // set by hand.
    sprites.FMegaTex.Width = 128;
    sprites.FMegaTex.Height = 128;
    TTexRect r;
    ASSERT_EQ(sprites.TexRectOf(1, 0, r), c.Drawn);
    if (!c.Drawn) continue;
    // dCorrection pulls the left and right edges inwards, while top and bottom are exact. For S =
    // 64 and W = 64, s is 0.5 + dCorrection and s1 is 1 - dCorrection.
    EXPECT_DOUBLE_EQ(r.s, c.S / 128.0 + dCorrection);
    EXPECT_DOUBLE_EQ(r.s1, (c.S + c.W) / 128.0 - dCorrection);
    EXPECT_DOUBLE_EQ(r.t, c.T / 128.0);
    EXPECT_DOUBLE_EQ(r.t1, (c.T + c.H) / 128.0);
    TTexRect flipped;
    ASSERT_TRUE(sprites.TexRectOf(1, flHoriz | flVert, flipped));
    // Flipping swaps the finished edges, correction included, so exact equality is expected.
    EXPECT_EQ(flipped.s, r.s1);
    EXPECT_EQ(flipped.t1, r.t);
  }
}

}  // namespace
