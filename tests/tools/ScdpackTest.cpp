/*
 * Runs the pack tool as a separate program and checks its exit codes, its listing and the files it
 * leaves on disk. Packs are made either by the tool itself or by the test helpers, then read back
 * through the tool, the game's storage class or the helpers, so writer and reader are checked
 * against each other. Tests work in temporary folders of their own, and the paths they pass go
 * through Q because the command is run by a shell.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/PackWriter.h"
#include "engine/Storage.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using testing_support::MakeTempDir;
using testing_support::ReadTextFile;
using testing_support::TextEntry;
using testing_support::WriteTestPack;
using testing_support::WriteTextFile;

// The exit code and standard output of one run; code is -1 if the tool could not be started or did
// not exit normally.
struct TRun {
  int code;
  std::string out;
};

// Args is pasted into a shell command as it stands, so paths need Q around them. Error messages
// are discarded; tests can only judge failures by the exit code and the files.
TRun Scdpack(const std::string& Args) {
  const std::string cmd = std::string(GRIMHOLLOW_BINARY_DIR) + "/tools/scdpack " + Args + " 2>/dev/null";
  TRun r{-1, ""};
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// Wraps a path in single quotes so the shell takes it as one literal argument. S must not contain
// a single quote itself, which would end the quoting early.
std::string Q(const std::string& S) { return "'" + S + "'"; }

TEST(ScdpackTest, BuildListExtractRoundTrip) {
  const std::string src = MakeTempDir();
  // The explicit length 6 is needed because the text starts with a zero byte, where a plain
  // literal would end. The zeros, 0xFF and CR LF would show up any treatment of the data as text.
  const std::string binary("\x00\x01\xFF\r\n\x00", 6);
  WriteTextFile(src + "/Walking.seq", "Count=1\r\n");
  WriteTextFile(src + "/Jump.wav", binary);
  WriteTextFile(src + "/Empty.txt", "");
  fs::create_directories(src + "/sub");
  // The file lies in a subfolder, yet the pack must list it as plain "Level1": only the last part
  // of the path becomes the name.
  WriteTextFile(src + "/sub/Level1", "level");
  const std::string pack = MakeTempDir() + "/out.scd";
  const std::string files =
      Q(src + "/Jump.wav") + " " + Q(src + "/sub/Level1") + " " + Q(src + "/Walking.seq") + " " + Q(src + "/Empty.txt");

  ASSERT_EQ(Scdpack("build " + Q(pack) + " " + files).code, 0);
  TRun list = Scdpack("list " + Q(pack));
  EXPECT_EQ(list.code, 0);
  // Entries keep the order of the command line, unsorted, with sizes in bytes: "Count=1" and CR LF
  // make 9.
  EXPECT_EQ(list.out, "Jump.wav\t6\nLevel1\t5\nWalking.seq\t9\nEmpty.txt\t0\n");

  // The game's reader sees the same.
  TStorage storage(pack);
  ASSERT_TRUE(storage.LoadResource());
  TMemoryStream ms;
  // The upper-case name must still find "Jump.wav".
  ASSERT_TRUE(storage.GetRes("JUMP.WAV", ms));
  EXPECT_EQ(std::string(ms.Data.begin(), ms.Data.end()), binary);

  // Neither folder level exists yet, so extract has to create both.
  const std::string out = MakeTempDir() + "/new/folder";
  ASSERT_EQ(Scdpack("extract " + Q(pack) + " " + Q(out)).code, 0);
  EXPECT_EQ(ReadTextFile(out + "/Jump.wav"), binary);
  EXPECT_EQ(ReadTextFile(out + "/Level1"), "level");
  EXPECT_EQ(ReadTextFile(out + "/Walking.seq"), "Count=1\r\n");
  // An empty entry must still produce a file.
  EXPECT_TRUE(fs::exists(out + "/Empty.txt"));
  EXPECT_EQ(fs::file_size(out + "/Empty.txt"), 0u);

  // Same files, same bytes.
  const std::string again = MakeTempDir() + "/again.scd";
  ASSERT_EQ(Scdpack("build " + Q(again) + " " + files).code, 0);
  EXPECT_EQ(ReadTextFile(again), ReadTextFile(pack));
}

TEST(ScdpackTest, BuildFromModBakesTheModIntoANewPack) {
  const std::string pack = WriteTestPack({TextEntry("Level0", "menu"), TextEntry("Walking.seq", "pack walk"),
                                          TPackEntry{"Jump.wav", testing_support::MonoWav(22050, 8, 100)},
                                          TextEntry("Level1", "pack one")});
  const std::string mod = MakeTempDir();
  // The different case of this name must not matter: it replaces "Walking.seq" in the same
  // position, and the pack's spelling is kept.
  WriteTextFile(mod + "/walking.SEQ", "mod walk");
  WriteTextFile(mod + "/Level2", "mod two");
  const std::vector<uint8_t> boomWav = testing_support::MonoWav(22050, 4, 50);
  const std::string boom(boomWav.begin(), boomWav.end());
  WriteTextFile(mod + "/Boom.wav", boom);
  // A file of no resource kind is left out of the pack without failing the build, unlike the
  // undecodable sound further down.
  WriteTextFile(mod + "/notes.md", "not a resource");
  const std::string out = MakeTempDir() + "/modded.scd";
  ASSERT_EQ(Scdpack("build --from-mod " + Q(mod) + " " + Q(pack) + " " + Q(out)).code, 0);

  // The pack's order with the mod's bytes, then the additions: the game's sound ids stay.
  std::vector<TPackEntry> entries;
  ASSERT_TRUE(testing_support::ReadPackEntries(out, entries));
  std::vector<std::string> names;
  for (const TPackEntry& e : entries) names.push_back(e.Name);
  // The four original names keep their places. The additions follow with Boom.wav ahead of Level2,
  // although Level2 was written to the folder first.
  EXPECT_EQ(names, (std::vector<std::string>{"Level0", "Walking.seq", "Jump.wav", "Level1", "Boom.wav", "Level2"}));
  EXPECT_EQ(std::string(entries[1].Bytes.begin(), entries[1].Bytes.end()), "mod walk");
  EXPECT_EQ(std::string(entries[4].Bytes.begin(), entries[4].Bytes.end()), boom);
  EXPECT_EQ(std::string(entries[5].Bytes.begin(), entries[5].Bytes.end()), "mod two");

  // A file the game would not use stops the build before anything is written.
  WriteTextFile(mod + "/Land.wav", "RIFF, but no sound");
  const std::string refused = MakeTempDir() + "/refused.scd";
  EXPECT_EQ(Scdpack("build --from-mod " + Q(mod) + " " + Q(pack) + " " + Q(refused)).code, 1);
  EXPECT_FALSE(fs::exists(refused));
  EXPECT_EQ(Scdpack("build --from-mod " + Q(mod + "/none") + " " + Q(pack) + " " + Q(refused)).code, 1);
}

// Code 2 stands for wrong arguments, 1 for a request that could not be carried out, and 0 for
// success.
TEST(ScdpackTest, ExitCodes) {
  const std::string dir = MakeTempDir();
  // Serves both as a broken pack to list and as an ordinary input file, so the build into a folder
  // that does not exist can fail only because of its output path.
  WriteTextFile(dir + "/not-a-pack.scd", "plain text, not zlib");
  struct Case {
    std::string args;
    int code;
  } cases[] = {
      {"", 2},
      {"unpack x", 2},
      {"list", 2},
      {"list a b", 2},
      {"build", 2},
      {"extract " + Q(dir + "/x.scd"), 2},
      {"list " + Q(dir + "/missing.scd"), 1},
      {"extract " + Q(dir + "/missing.scd") + " " + Q(dir + "/o"), 1},
      {"build " + Q(dir + "/p.scd") + " " + Q(dir + "/missing.txt"), 1},
      {"build " + Q(dir + "/p.scd") + " " + Q(dir), 1},
      {"build " + Q(dir + "/no/such/folder/p.scd") + " " + Q(dir + "/not-a-pack.scd"), 1},
      {"list " + Q(dir + "/not-a-pack.scd"), 1},
      {"build " + Q(dir + "/empty.scd"), 0},
      {"list " + Q(dir + "/empty.scd"), 0},
  };
  // The order of the cases matters at the end: the last one lists the empty pack that the one
  // before it builds.
  for (const Case& c : cases) EXPECT_EQ(Scdpack(c.args).code, c.code) << c.args;
}

// One bad name refuses the whole pack. "Good.txt" comes first and still must not appear, so names
// have to be checked before any file is written.
TEST(ScdpackTest, ExtractRefusesNamesThatLeaveTheFolder) {
  for (const std::string bad : {"../escape", "/abs/path", "a/b", "..", "", "a\\b", "."}) {
    const std::string root = MakeTempDir();
    const std::string pack = WriteTestPack({TextEntry("Good.txt", "g"), TextEntry(bad, "evil")});
    EXPECT_EQ(Scdpack("extract " + Q(pack) + " " + Q(root + "/out")).code, 1) << bad;
    EXPECT_FALSE(fs::exists(root + "/out/Good.txt")) << bad;
    // This is where "../escape" would land if it were joined to the out folder.
    EXPECT_FALSE(fs::exists(root + "/escape")) << bad;
  }
}

// Unlike a bad name, a damaged entry does not stop the extraction: "Ok" comes after "Bad" and is
// still written, while the exit code 1 reports the loss.
TEST(ScdpackTest, ExtractKeepsTheFirstOfDuplicatesAndReportsDamagedEntries) {
  const std::string dir = MakeTempDir();
  std::vector<uint8_t> image = BuildPackImage(
      {TextEntry("Heart.dec", "first"), TextEntry("HEART.DEC", "second"), TextEntry("Bad", "b"), TextEntry("Ok", "ok")});
  // "Bad" is the third record, so two records of 272 bytes are skipped after the 4 leading bytes,
  // then its 256-byte name. Byte 3 of the little-endian offset set to 0x10 adds 0x10000000, or
  // 268435456.
  image[4 + 2 * 272 + 256 + 3] = 0x10;  // Bad's offset now lies far past the data
  // Compression follows the edit, so the file still unpacks and only the one record is wrong.
  std::vector<uint8_t> file = CompressPack(image);
  std::ofstream(dir + "/p.scd", std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());

  EXPECT_EQ(Scdpack("extract " + Q(dir + "/p.scd") + " " + Q(dir + "/out")).code, 1);
  EXPECT_EQ(ReadTextFile(dir + "/out/Heart.dec"), "first");
  EXPECT_FALSE(fs::exists(dir + "/out/HEART.DEC"));
  EXPECT_FALSE(fs::exists(dir + "/out/Bad"));
  EXPECT_EQ(ReadTextFile(dir + "/out/Ok"), "ok");
}

}  // namespace
