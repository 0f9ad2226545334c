/*
 * Exercises the platform file calls on a real file system, so the outcome of each call can be
 * checked on disk. Each test makes its own folder with MakeTempDir and fills it with regular
 * files, named pipes and subfolders before it calls the code under test. Failing calls are checked
 * twice: by their result and by the reason they leave in a string. Files that a call hands back
 * open are written and closed by the test, then read again to see what really reached the disk.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "support/TestSupport.h"

namespace {

using platform::TFileRead;

// Every kind of thing a player's file name may point at; none may block or grow the read.
TEST(ReadWholeFile, ReadsRegularFilesAndRefusesTheRestWithoutWaiting) {
  const std::string dir = testing_support::MakeTempDir();
  testing_support::WriteTextFile(dir + "/small.ini", "[Game]\r\n");
  // Nothing ever opens the write end of this pipe, so a plain blocking open for reading would hang
  // the test instead of failing it.
  ASSERT_EQ(mkfifo((dir + "/pipe").c_str(), 0600), 0);
  // A sparse file: larger than the limit on paper, without the disk space.
  testing_support::WriteTextFile(dir + "/big.ini", "");
  ASSERT_EQ(truncate((dir + "/big.ini").c_str(), 1025), 0);
  std::filesystem::create_directory(dir + "/folder");
  // The link leads to a device that never reaches an end of file, so a read that goes on until the
  // end would never finish.
  std::filesystem::create_symlink("/dev/zero", dir + "/zero-link");
  const struct {
    std::string Path;
    TFileRead Result;
    // A part of the expected message. The empty string is found in any text, so the successful
    // case accepts whatever the reason holds.
    const char* Why;
  } cases[] = {
      {dir + "/small.ini", TFileRead::Read, ""},
      {dir + "/none.ini", TFileRead::Missing, "No such file"},
      {dir + "/pipe", TFileRead::Refused, "not a regular file"},
      {dir + "/zero-link", TFileRead::Refused, "not a regular file"},
      {dir + "/folder", TFileRead::Refused, "a folder"},
      {dir + "/big.ini", TFileRead::Refused, "larger than 1024 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Path);
    // Starts with old content, so the last check shows that a refused or missing file also empties
    // the text.
    std::string text = "old", why;
    EXPECT_EQ(platform::ReadWholeFile(c.Path, 1024, text, why), c.Result);
    EXPECT_NE(why.find(c.Why), std::string::npos) << why;
    EXPECT_EQ(text, c.Result == TFileRead::Read ? "[Game]\r\n" : "");
  }
  // The limit itself is still allowed: the same 1025 bytes that were refused at 1024 are read
  // whole at 1025, and the hole in the sparse file reads as zero bytes.
  std::string text, why;
  EXPECT_EQ(platform::ReadWholeFile(dir + "/big.ini", 1025, text, why), TFileRead::Read) << why;
  EXPECT_EQ(text, std::string(1025, '\0'));
}

TEST(CreateRegularFile, RefusesAPipeADeviceAndAFolder) {
  const std::string dir = testing_support::MakeTempDir();
  ASSERT_EQ(mkfifo((dir + "/pipe").c_str(), 0600), 0);
  std::filesystem::create_directory(dir + "/folder");
  testing_support::WriteTextFile(dir + "/old.txt", "old text");
  for (const std::string& path : {dir + "/pipe", dir + "/folder", std::string("/dev/null")}) {
    std::string why;
    EXPECT_EQ(platform::CreateRegularFile(path, why), nullptr) << path;
    EXPECT_FALSE(why.empty()) << path;
  }
  std::string why;
  std::FILE* f = platform::CreateRegularFile(dir + "/old.txt", why);
  ASSERT_NE(f, nullptr) << why;
  // Shorter than the old text, so a file that was not cut to nothing first would still show the
  // tail of it.
  std::fputs("new", f);
  std::fclose(f);
  EXPECT_EQ(testing_support::ReadTextFile(dir + "/old.txt"), "new");
}

TEST(CreateNewFile, ATakenNameGetsACounterAndNothingIsReplaced) {
  const std::string dir = testing_support::MakeTempDir();
  const std::string stem = dir + "/Grimhollow 2026-01-02 03_04_05";
  std::vector<std::string> names;
  // The same stem three times: round 0 gets the plain name, round 1 finds it taken and gets (2),
  // round 2 gets (3).
  for (int i = 0; i < 3; ++i) {
    std::string name, why;
    std::FILE* f = platform::CreateNewFile(stem, ".bmp", name, why);
    ASSERT_NE(f, nullptr) << why;
    std::fputs(std::to_string(i).c_str(), f);
    std::fclose(f);
    names.push_back(name);
  }
  EXPECT_EQ(names, (std::vector<std::string>{stem + ".bmp", stem + " (2).bmp", stem + " (3).bmp"}));
  // Each file still holds its own round's number, so no later round wrote over an earlier one.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(testing_support::ReadTextFile(names[i]), std::to_string(i));
}

TEST(FolderCalls, KindsListingsFoldersAndPaths) {
  const std::string dir = testing_support::MakeTempDir();
  testing_support::WriteTextFile(dir + "/a.txt", "abc");
  std::filesystem::create_directories(dir + "/sub");
  ASSERT_EQ(mkfifo((dir + "/pipe").c_str(), 0600), 0);
  const struct {
    std::string Path;
    platform::TPathKind Kind;
  } kinds[] = {{dir + "/a.txt", platform::TPathKind::File},
               {dir + "/sub", platform::TPathKind::Folder},
               {dir + "/pipe", platform::TPathKind::Other},
               {dir + "/none", platform::TPathKind::Missing}};
  for (const auto& k : kinds) EXPECT_EQ(platform::KindOf(k.Path), k.Kind) << k.Path;
  uint64_t size = 0;
  std::string why;
  EXPECT_TRUE(platform::FileSize(dir + "/a.txt", size, why));
  EXPECT_EQ(size, 3u);
  EXPECT_FALSE(platform::FileSize(dir + "/none", size, why));
  EXPECT_FALSE(why.empty());

  // Only regular files are listed; a folder that is not there cannot be listed, and says why.
  std::vector<platform::TFolderFile> files;
  ASSERT_TRUE(platform::ListFiles(dir, files, why));
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].Name, "a.txt");
  EXPECT_EQ(files[0].Path, platform::JoinPath(dir, "a.txt"));
  why.clear();
  EXPECT_FALSE(platform::ListFiles(dir + "/none", files, why));
  EXPECT_FALSE(why.empty());
  // The list still held a.txt from the call before; a failed listing must not leave it there.
  EXPECT_TRUE(files.empty());

  // A file where a folder should be stops MakeFolders, even for root.
  why.clear();
  // Neither x nor y exists yet, so one call has to make both levels.
  EXPECT_TRUE(platform::MakeFolders(dir + "/x/y", why)) << why;
  EXPECT_EQ(platform::KindOf(dir + "/x/y"), platform::TPathKind::Folder);
  EXPECT_FALSE(platform::MakeFolders(dir + "/a.txt/z", why));
  EXPECT_FALSE(why.empty());

  EXPECT_EQ(platform::FileNameOf("/m/mods/Level1"), "Level1");
  EXPECT_EQ(platform::FolderOf("/m/mods/Level1"), "/m/mods");
  EXPECT_EQ(platform::JoinPath("/m/mods", "Level1"), "/m/mods/Level1");
  // The .. takes bin away with it and the single dot drops out.
  EXPECT_EQ(platform::NormalPath("/usr/bin/../share/./grimhollow"), "/usr/share/grimhollow");
}

}  // namespace
