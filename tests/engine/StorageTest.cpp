/*
 * Checks the pack format from both ends: images are built and compressed by the pack writer,
 * sometimes patched byte by byte or cut, then read back through TStorage. An image is a 4-byte
 * little-endian count, then 272-byte directory entries, then the resource bytes; the pack is that
 * image as a zlib stream. Entry fields sit at fixed places: name length at 0, name from 1, offset
 * at 256, size at 264, with offsets counted from the start of the image. Most cases write a file
 * in a fresh temporary folder, load it and ask for resources by name, while the last ones load
 * from memory. Damaged input is expected to keep whatever can still be read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <zlib.h>

#include "engine/PackWriter.h"
#include "engine/Storage.h"
#include "support/TestSupport.h"

namespace {

using testing_support::MakeTempDir;
using testing_support::TextEntry;
using testing_support::WriteTextFile;
using testing_support::WriteTestPack;

std::string Bytes(const TMemoryStream& S) { return std::string(S.Data.begin(), S.Data.end()); }

// Writes the bytes unchanged, so a caller can store a damaged pack. The stream is a temporary that
// closes at the end of its statement, so the data is on disk before the path is returned. The
// death test matches this file name in the error text.
std::string WriteRaw(const std::vector<uint8_t>& FileBytes) {
  std::string path = MakeTempDir() + "/Grimhollow.scd";
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(FileBytes.data()),
                                               static_cast<std::streamsize>(FileBytes.size()));
  return path;
}

// Overwrites a field in place, lowest byte first: 549 (0x225) becomes 25 02 and then zeros. The
// vector is not grown, so At + Bytes must lie within the image.
void PutLE(std::vector<uint8_t>& Image, size_t At, uint64_t Value, int Bytes) {
  for (int i = 0; i < Bytes; ++i) Image[At + i] = static_cast<uint8_t>(Value >> (8 * i));
}

TEST(PackWriterTest, ImageLayoutIsCountDirectoryThenResources) {
  // Two entries put the first resource at 4 + 2 * 272 = 548. "xy" takes two bytes, so "z" starts
  // at 550 and the image ends at 551.
  std::vector<uint8_t> image = BuildPackImage({TextEntry("A.txt", "xy"), TextEntry("Level1", "z")});
  ASSERT_EQ(image.size(), 4u + 2 * 272 + 3);
  EXPECT_EQ(image[0], 2);
  EXPECT_EQ(image[1] | image[2] | image[3], 0);
  EXPECT_EQ(image[4], 5);
  EXPECT_EQ(std::string(image.begin() + 5, image.begin() + 10), "A.txt");
  // 548 is 0x224, so the low byte is 0x24 and the next one 2. Checking them apart pins the byte
  // order as well as the value.
  EXPECT_EQ(image[4 + 256], static_cast<uint8_t>(548 & 0xFF));
  EXPECT_EQ(image[4 + 257], static_cast<uint8_t>(548 >> 8));
  EXPECT_EQ(image[4 + 264], 2);
  EXPECT_EQ(image[4 + 272], 6);
  EXPECT_EQ(image[4 + 272 + 256], static_cast<uint8_t>(550 & 0xFF));
  EXPECT_EQ(std::string(image.begin() + 548, image.end()), "xyz");
  // Same entries, same bytes.
  EXPECT_EQ(CompressPack(image), CompressPack(BuildPackImage({TextEntry("A.txt", "xy"), TextEntry("Level1", "z")})));
}

// The name length is stored in one byte, so 255 is the longest name an entry can describe. The
// writer must fail with a message that states the limit rather than cut the name.
TEST(PackWriterTest, RefusesNamesLongerThan255) {
  testing::internal::CaptureStderr();
  EXPECT_FALSE(WritePackFile(MakeTempDir() + "/p.scd", {TextEntry(std::string(256, 'n'), "x")}));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("255"), std::string::npos);
}

TEST(StorageTest, RoundTripFirstMatchAndCaseInsensitiveNames) {
  // Two names differ only in case. GetRes must answer with the earlier one, while GetResList,
  // which matches parts of names, lists both in directory order.
  TStorage s(WriteTestPack({TextEntry("Walking.seq", "Count=2"), TextEntry("Jump.wav", "RIFF"),
                            TextEntry("walking.SEQ", "second"), TextEntry("Empty.txt", ""),
                            TextEntry("Truck(Loop).wav", "loop")}));
  ASSERT_TRUE(s.LoadResource());
  EXPECT_EQ(s.Count(), 5u);
  for (const char* name : {"Walking.seq", "WALKING.SEQ", "walking.seq"}) {
    TMemoryStream ms;
    ASSERT_TRUE(s.GetRes(name, ms)) << name;
    EXPECT_EQ(Bytes(ms), "Count=2");
    EXPECT_EQ(ms.Position, 0u);
  }
  TMemoryStream empty;
  EXPECT_TRUE(s.GetRes("empty.txt", empty));
  EXPECT_EQ(empty.Size(), 0u);

  // A failed lookup must leave the caller's stream as it was, both data and position. The names
  // tried are a bare prefix and one with a trailing space, since GetRes compares whole names
  // without trimming.
  TMemoryStream untouched;
  untouched.Data = {1, 2, 3};
  untouched.Position = 2;
  EXPECT_FALSE(s.GetRes("Walking", untouched));
  EXPECT_FALSE(s.GetRes("Walking.seq ", untouched));
  EXPECT_EQ(untouched.Data, (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(untouched.Position, 2u);

  EXPECT_EQ(s.GetResList(".wav"), 2);
  EXPECT_EQ(s.ResList, (std::vector<std::string>{"Jump.wav", "Truck(Loop).wav"}));
  EXPECT_EQ(s.GetResList("WALKING"), 2);
  EXPECT_EQ(s.ResList, (std::vector<std::string>{"Walking.seq", "walking.SEQ"}));
  // ResList holds the result of the latest call only, so a search without matches has to empty
  // what the one before left there.
  EXPECT_EQ(s.GetResList(".png"), 0);
  EXPECT_TRUE(s.ResList.empty());
}

TEST(StorageTest, AnOverrideAnswersBeforeTheModFolderAndThePackUntilCleared) {
  const std::string mod = MakeTempDir();
  // Level1 exists in the mod folder and in the pack, Level0 only in the pack, and Level2 in
  // neither. Clearing the overrides therefore uncovers a different layer for each name.
  WriteTextFile(mod + "/Level1", "mod one");
  TStorage s(WriteTestPack({TextEntry("Level0", "menu"), TextEntry("Level1", "pack one")}));
  ASSERT_TRUE(s.LoadResource());
  s.UseModFolder(mod, true, [](const std::string&) {});
  // Turns a failed lookup into a marker text, so that a missing resource can be told from one with
  // other contents in a single comparison.
  auto get = [&s](const std::string& AName) {
    TMemoryStream ms;
    return s.GetRes(AName, ms) ? Bytes(ms) : std::string("<none>");
  };
  s.SetOverride("level1", "edited one");
  s.SetOverride("Level0", "edited menu");
  s.SetOverride("Level2", "new two");
  EXPECT_EQ(get("LEVEL1"), "edited one");
  EXPECT_EQ(get("Level0"), "edited menu");
  EXPECT_EQ(get("Level2"), "new two");
  EXPECT_TRUE(s.HasRes("Level2"));
  // Level1 is now in the override, the mod folder and the pack, yet it is listed once, and under
  // the spelling "Level1" although the override was set as "level1".
  EXPECT_EQ(s.ResourceNames(), (std::vector<std::string>{"Level0", "Level1", "Level2"}));
  EXPECT_EQ(s.GetResList("Level"), 3);
  s.SetOverride("Level1", "edited again");
  EXPECT_EQ(get("Level1"), "edited again");

  // Only this one override goes, found without regard to case, and the mod folder's text shows
  // again. Level0 keeps its edit until ClearOverrides.
  s.ClearOverride("LEVEL1");
  EXPECT_EQ(get("Level1"), "mod one");
  EXPECT_EQ(get("Level0"), "edited menu");
  s.ClearOverrides();
  EXPECT_EQ(get("Level0"), "menu");
  EXPECT_EQ(get("Level2"), "<none>");
  EXPECT_FALSE(s.HasRes("Level2"));
  EXPECT_EQ(s.ResourceNames(), (std::vector<std::string>{"Level0", "Level1"}));
}

// An absent pack is reported by the return value alone, with nothing on stderr. The storage stays
// usable afterwards: lookups and lists simply find nothing.
TEST(StorageTest, MissingFileLoadsNothingAndSaysNothing) {
  TStorage s(MakeTempDir() + "/Grimhollow.scd");
  testing::internal::CaptureStderr();
  EXPECT_FALSE(s.LoadResource());
  TMemoryStream ms;
  EXPECT_FALSE(s.GetRes("Level0", ms));
  EXPECT_EQ(s.GetResList(""), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(StorageTest, SmallDirectories) {
  {
    TStorage s(WriteRaw(CompressPack({0, 0, 0, 0})));
    ASSERT_TRUE(s.LoadResource());
    EXPECT_EQ(s.Count(), 0u);
    EXPECT_EQ(s.GetResList(""), 0);
  }
  {
    // An entry with the empty name matches no real name.
    TStorage s(WriteTestPack({TextEntry("", "nameless"), TextEntry("B", "b")}));
    ASSERT_TRUE(s.LoadResource());
    TMemoryStream ms;
    EXPECT_FALSE(s.GetRes("A", ms));
    EXPECT_TRUE(s.GetRes("b", ms));
    EXPECT_EQ(Bytes(ms), "b");
  }
}

TEST(StorageTest, ResourcesMayShareBytesAndTrailingGarbageIsIgnored) {
  std::vector<uint8_t> image = BuildPackImage({TextEntry("A", "hello"), TextEntry("B", "")});
  // B's offset becomes 4 + 544 + 1 = 549, the "e" of "hello" at 548, and its size 3, which gives
  // "ell". Entries may overlap because each is read by its own offset and size.
  PutLE(image, 4 + 272 + 256, 4 + 2 * 272 + 1, 8);  // B points into A's bytes
  PutLE(image, 4 + 272 + 264, 3, 8);
  std::vector<uint8_t> file = CompressPack(image);
  file.insert(file.end(), {'j', 'u', 'n', 'k'});
  TStorage s(WriteRaw(file));
  ASSERT_TRUE(s.LoadResource());
  TMemoryStream ms;
  ASSERT_TRUE(s.GetRes("B", ms));
  EXPECT_EQ(Bytes(ms), "ell");
}

TEST(StorageTest, CutShortPackKeepsWhatItInflated) {
  std::vector<TPackEntry> entries = {TextEntry("First", "first bytes")};
  std::string big;
  // The bytes repeat every 251 steps, because 251 is prime and does not divide 7919. The largest
  // product, 199999 * 7919 = 1583792081, still fits in an int.
  for (int i = 0; i < 200000; ++i) big += static_cast<char>((i * 7919) % 251);
  entries.push_back(TextEntry("Big", big));
  entries.push_back(TextEntry("Last", "last"));
  std::vector<uint8_t> file = CompressPack(BuildPackImage(entries));
  // The directory and "First" lie at the front of the image and survive the cut, while "Last" lies
  // behind the big entry and is lost. Its directory entry remains, so Count is still 3.
  file.resize(file.size() / 2);
  TStorage s(WriteRaw(file));
  testing::internal::CaptureStderr();
  ASSERT_TRUE(s.LoadResource());
  EXPECT_EQ(s.Count(), 3u);
  TMemoryStream first, last, last2;
  ASSERT_TRUE(s.GetRes("First", first));
  EXPECT_EQ(Bytes(first), "first bytes");
  // Asked for twice on purpose: the second failure must add no second message. Equal results from
  // find and rfind below show that the name occurs exactly once.
  EXPECT_FALSE(s.GetRes("Last", last));
  EXPECT_FALSE(s.GetRes("Last", last2));
  std::string err = testing::internal::GetCapturedStderr();
  // Reported once, naming the resource.
  EXPECT_NE(err.find("\"Last\""), std::string::npos) << err;
  EXPECT_EQ(err.find("\"Last\""), err.rfind("\"Last\"")) << err;
}

// A cut can fall where the input is used up while the output buffer is full: the data
// still held inside the inflater must come out too.
TEST(StorageTest, EveryCutOfAPackKeepsAllTheDataItStillHolds) {
  const std::vector<uint8_t> file =
      CompressPack(BuildPackImage({TPackEntry{"Zeros", std::vector<uint8_t>(1 << 20, 0)}}));
  const std::string path = WriteRaw(file);
  // Twice the resource's size, so it has room for the whole image of 4 + 272 + 1048576 bytes and
  // zlib never stops for lack of output space.
  std::vector<uint8_t> expected(2 << 20);
  int mismatches = 0;
  // Starts at 2 because a zlib header is two bytes long; a shorter file would not even hold that.
  for (size_t cut = 2; cut < file.size(); ++cut) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(cut));
    // uncompress2 uses both sizes as input and output, so they are set afresh for each cut. Its
    // return code is ignored: a cut stream counts as an error, but the number of bytes produced is
    // still stored in expectedSize.
    uLongf expectedSize = expected.size();
    uLong used = cut;
    uncompress2(expected.data(), &expectedSize, file.data(), &used);
    TStorage s(path);
    testing::internal::CaptureStderr();
    ASSERT_TRUE(s.LoadResource());
    testing::internal::GetCapturedStderr();
    if (s.DataSize() != expectedSize) {
      ADD_FAILURE() << "cut after " << cut << " of " << file.size() << " bytes: " << s.DataSize()
                    << " bytes inflated, zlib gives " << expectedSize;
      // Stops after three failures, as a fault here would probably show at a great many cuts and
      // flood the log.
      if (++mismatches == 3) break;
    }
  }
}

// The image is 4 + 272 + 1 = 277 bytes long with its resource byte at 276. Size 2 from there would
// end at 278 and is refused, while size 1 ends exactly at 277 and is accepted. With size ~0 the
// 64-bit sum wraps to 275, which looks in range, so a plain check of offset plus size would not
// do.
TEST(StorageTest, DamagedDirectoriesNeverReachPastTheData) {
  struct Case {
    const char* what;
    uint32_t count;
    uint64_t offset, size;
    bool found;
  } cases[] = {
      {"count far beyond the data", 0x7FFFFFFF, 0, 0, true},
      {"offset past the end", 1, 1u << 20, 1, false},
      {"size past the end", 1, 4 + 272, 2, false},
      {"offset plus size wraps around", 1, 4 + 272, ~0ull, false},
      {"huge offset", 1, ~0ull, 0, false},
      {"exactly to the end", 1, 4 + 272, 1, true},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> image = BuildPackImage({TextEntry("R", "x")});
    PutLE(image, 0, c.count, 4);
    // Both zero means that the directory's own offset and size stay, so the case with the huge
    // count still finds R.
    if (c.offset || c.size) {
      PutLE(image, 4 + 256, c.offset, 8);
      PutLE(image, 4 + 264, c.size, 8);
    }
    TStorage s(WriteRaw(CompressPack(image)));
    testing::internal::CaptureStderr();
    ASSERT_TRUE(s.LoadResource()) << c.what;
    // The claimed count must be reduced to what the data can hold: one whole entry and at most one
    // begun in the single byte left over.
    EXPECT_LE(s.Count(), 2u) << c.what;
    TMemoryStream ms;
    EXPECT_EQ(s.GetRes("R", ms), c.found) << c.what;
    if (c.found) {
      EXPECT_EQ(Bytes(ms), "x") << c.what;
    }
    EXPECT_EQ(s.GetResList("R"), 1) << c.what;
    testing::internal::GetCapturedStderr();
  }
}

TEST(StorageTest, DirectoryCutInsideAnEntryKeepsZeroEntries) {
  std::vector<uint8_t> image = BuildPackImage({TextEntry("A", ""), TextEntry("B", "")});
  image.resize(4 + 272 + 10);  // the second entry holds only its name length and part of its name
  TStorage s(WriteRaw(CompressPack(image)));
  ASSERT_TRUE(s.LoadResource());
  EXPECT_EQ(s.Count(), 2u);
  EXPECT_EQ(s.ItemName(1), "B");
  TMemoryStream ms;
  EXPECT_TRUE(s.GetRes("B", ms));  // offset and size stay zero: an empty resource
  EXPECT_EQ(ms.Size(), 0u);
}

TEST(StorageDeathTest, NotAZlibStreamStopsTheGameNamingTheFile) {
  // The first text has no valid zlib header. The second has one, as 0x789C is a multiple of 31,
  // but its first block is of type 3, which deflate reserves. Unlike a stream cut short, either
  // one ends the process.
  for (std::string content : {std::string("this is not a zlib stream"), std::string("\x78\x9C\xFF\xFF\xFF\xFF", 6)}) {
    std::string path = WriteRaw(std::vector<uint8_t>(content.begin(), content.end()));
    EXPECT_EXIT(
        {
          TStorage s(path);
          s.LoadResource();
        },
        testing::ExitedWithCode(1), "Grimhollow.scd");
  }
}

}  // namespace

namespace {

TEST(StorageTest, TheInflatedSizeIsBoundByDeflatesRatioAndAtMost1GiB) {
  const uint64_t MiB = 1 << 20;
  EXPECT_EQ(TStorage::InflatedLimit(0), 0u);
  EXPECT_EQ(TStorage::InflatedLimit(1000), 1032000u);
  // 1040447 is the last size below the cap: 1040447 * 1032 = 1073741304, just under 1 GiB
  // (1073741824). One byte more gives 1073742336, so the cap applies.
  EXPECT_EQ(TStorage::InflatedLimit(1040447), 1073741304u);
  EXPECT_EQ(TStorage::InflatedLimit(1040448), 1024 * MiB);
  EXPECT_EQ(TStorage::InflatedLimit(UINT64_MAX), 1024 * MiB);

  // Zeros at zlib's best ratio stay within the bound and load whole; a lower limit cuts
  // the data there, with one line.
  const std::vector<uint8_t> zeros(16 * MiB, 0);
  // compressBound gives the room needed in the worst case, and compress2 then lowers size to the
  // bytes really written. The vector keeps its larger length, so size and not file.size() must be
  // passed on.
  uLongf size = compressBound(static_cast<uLong>(zeros.size()));
  std::vector<uint8_t> file(size);
  compress2(file.data(), &size, zeros.data(), static_cast<uLong>(zeros.size()), Z_BEST_COMPRESSION);
  ASSERT_GT(zeros.size() / size, 1000u);
  TStorage whole("zeros.scd");
  testing::internal::CaptureStderr();
  ASSERT_TRUE(whole.LoadFromMemory(file.data(), size));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(whole.DataSize(), 16 * MiB);

  TStorage cut("zeros.scd");
  testing::internal::CaptureStderr();
  ASSERT_TRUE(cut.LoadFromMemory(file.data(), size, 4 * MiB));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(cut.DataSize(), 4 * MiB);
  EXPECT_EQ(err, "zeros.scd: the pack inflates to more than 4194304 bytes; the rest is ignored\n");
}

// LoadFromMemory returns false on bytes that are not zlib data, where LoadResource ends the
// process. Empty input counts as a successful load of no entries, even with a null pointer.
TEST(StorageTest, AnEmptyFileOrNonZlibBytesInMemoryGiveAnEmptyDirectory) {
  TStorage empty("empty.scd");
  EXPECT_TRUE(empty.LoadFromMemory(nullptr, 0));
  EXPECT_EQ(empty.Count(), 0u);
  EXPECT_EQ(empty.GetResList(".wav"), 0);
  const std::string text = "not a zlib stream";
  TStorage bad("bad.scd");
  EXPECT_FALSE(bad.LoadFromMemory(text.data(), text.size()));
  EXPECT_EQ(bad.Count(), 0u);
  EXPECT_FALSE(bad.Loaded());
}

TEST(StorageTest, AnUnpackedImageLoadsLikeItsPackAndALaterOneReplacesIt) {
  // The second image drops Help.txt and lengthens Level1 from two bytes to four, so a directory
  // entry or size kept from the first would show.
  const std::vector<TPackEntry> first = {{"Level1", {'#', '#'}}, {"Help.txt", {'h', 'i'}}};
  TStorage storage("image.scd");
  storage.LoadImage(BuildPackImage(first));
  TStorage packed("packed.scd");
  const std::vector<uint8_t> file = CompressPack(BuildPackImage(first));
  ASSERT_TRUE(packed.LoadFromMemory(file.data(), file.size()));
  EXPECT_TRUE(storage.Loaded());
  EXPECT_EQ(storage.ResourceNames(), packed.ResourceNames());
  TMemoryStream ms;
  ASSERT_TRUE(storage.GetRes("level1", ms));
  EXPECT_EQ(ms.RemainingAsString(), "##");

  // A second image leaves nothing of the first: a longer entry is read whole, a gone one is gone.
  storage.LoadImage(BuildPackImage({{"Level1", {'#', '-', '-', '#'}}}));
  EXPECT_EQ(storage.Count(), 1u);
  EXPECT_FALSE(storage.HasRes("Help.txt"));
  TMemoryStream again;
  ASSERT_TRUE(storage.GetRes("Level1", again));
  EXPECT_EQ(again.RemainingAsString(), "#--#");
}

}  // namespace
