// Saving from the editor: into the mod folder only, made when missing, seen by the game at
// once, and a failure said in words.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "editor/EditLevel.h"
#include "editor/LevelSave.h"
#include "engine/LevelFile.h"
#include "engine/Storage.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using testing_support::MakeTempDir;
using testing_support::ReadTextFile;
using testing_support::TextEntry;
using testing_support::WriteTestPack;
using testing_support::WriteTextFile;

std::string Get(TStorage& AStorage, const std::string& AName) {
  TMemoryStream ms;
  return AStorage.GetRes(AName, ms) ? std::string(ms.Data.begin(), ms.Data.end()) : "<none>";
}

TEST(LevelSave, WritesIntoAModFolderItMakesAndTheGameSeesTheLevelAtOnce) {
  const std::string mod = MakeTempDir() + "/mods";
  TStorage pack(WriteTestPack({TextEntry("Level0", "menu"), TextEntry("Level1", "pack one")}));
  const std::string packBefore = ReadTextFile(pack.FileName());
  ASSERT_TRUE(pack.LoadResource());
  pack.UseModFolder(mod, false, [](const std::string&) {});
  TEditLevel level = TEditLevel::NewLevel(4, 3);
  level.SetCell(1, 1, '@');
  level.SetCell(2, 1, 'x');

  EXPECT_EQ(SaveLevelFile(pack, 1, level.Save()), "");
  EXPECT_EQ(ReadTextFile(mod + "/Level1"), level.Save());
  EXPECT_EQ(Get(pack, "Level1"), level.Save());
  EXPECT_EQ(ReadTextFile(pack.FileName()), packBefore);
  // A level after the last one joins the chain.
  EXPECT_EQ(SaveLevelFile(pack, 2, level.Save()), "");
  EXPECT_EQ(LevelCount(pack), 2);
  EXPECT_EQ(SaveLevelProof(pack, 2, "# proof\n10 right\n"), "");
  EXPECT_EQ(ReadTextFile(mod + "/Level2.proof"), "# proof\n10 right\n");
  EXPECT_EQ(pack.ModFolder()->Names(), (std::vector<std::string>{"Level1", "Level2"}));
}

// LevelN.<pid>.tmp of a save that was killed goes at the next save of that file; a running
// process's may be its save in progress, and other files are not this save's.
TEST(LevelSave, ASaveRemovesTheTemporaryFilesOfEndedProcesses) {
  const std::string mod = MakeTempDir() + "/mods";
  TStorage pack(WriteTestPack({TextEntry("Level0", "menu"), TextEntry("Level1", "pack one")}));
  ASSERT_TRUE(pack.LoadResource());
  pack.UseModFolder(mod, false, [](const std::string&) {});
  fs::create_directories(mod);
  const std::string ended = "." + std::to_string(testing_support::EndedProcessId()) + ".tmp";
  const std::string running = "." + std::to_string(getppid()) + ".tmp";
  for (const std::string& name : {"Level1" + ended, "Level1" + running, "Level1.proof" + ended, "Level2" + ended})
    WriteTextFile(mod + "/" + name, "#@x");

  ASSERT_EQ(SaveLevelFile(pack, 1, "#@x#\r\nWidth=4\r\nHeight=1\r\n"), "");
  EXPECT_FALSE(fs::exists(mod + "/Level1" + ended));
  EXPECT_TRUE(fs::exists(mod + "/Level1" + running));
  EXPECT_TRUE(fs::exists(mod + "/Level1.proof" + ended));
  EXPECT_TRUE(fs::exists(mod + "/Level2" + ended));
  ASSERT_EQ(SaveLevelProof(pack, 1, "1 -\n"), "");
  EXPECT_FALSE(fs::exists(mod + "/Level1.proof" + ended));
  EXPECT_TRUE(fs::exists(mod + "/Level2" + ended));
}

// Root writes into any folder, so the save runs in a child with the rights of nobody there.
TEST(LevelSave, AFolderThatCannotBeWrittenIsSaidAndNothingChanges) {
  const std::string mod = MakeTempDir();
  TStorage pack(WriteTestPack({TextEntry("Level0", "menu"), TextEntry("Level1", "pack one")}));
  ASSERT_TRUE(pack.LoadResource());
  pack.UseModFolder(mod, true, [](const std::string&) {});
  // Readable and searchable by anyone, so that nobody finds it; writable by no one.
  fs::permissions(mod, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                           fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  EXPECT_EXIT(
      {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) std::exit(3);
        const std::string error = SaveLevelFile(pack, 1, "#@x#\r\nWidth=4\r\nHeight=1\r\n");
        std::fprintf(stderr, "%s\n", error.c_str());
        const bool said = error.find("cannot write") != std::string::npos && error.find("Level1") != std::string::npos;
        std::exit(said && Get(pack, "Level1") == "pack one" && fs::is_empty(mod) ? 0 : 1);
      },
      testing::ExitedWithCode(0), "cannot write");
  fs::permissions(mod, fs::perms::owner_all);
  EXPECT_EQ(Get(pack, "Level1"), "pack one");
  EXPECT_TRUE(fs::is_empty(mod));
}

TEST(LevelSave, AModFolderThatCannotBeMadeIsSaid) {
  // A file where the folder's parent should be: no folder can be made there, even by root.
  const std::string blocker = MakeTempDir() + "/file";
  WriteTextFile(blocker, "not a folder");
  TStorage pack(WriteTestPack({TextEntry("Level0", "menu"), TextEntry("Level1", "pack one")}));
  ASSERT_TRUE(pack.LoadResource());
  pack.UseModFolder(blocker + "/mods", false, [](const std::string&) {});
  const std::string error = SaveLevelFile(pack, 1, "#@x#\r\nWidth=4\r\nHeight=1\r\n");
  EXPECT_NE(error.find("cannot create the mod folder"), std::string::npos) << error;
  EXPECT_EQ(Get(pack, "Level1"), "pack one");
}

TEST(LevelSave, WithoutAModFolderNothingIsWritten) {
  TStorage pack(WriteTestPack({TextEntry("Level0", "menu")}));
  ASSERT_TRUE(pack.LoadResource());
  EXPECT_NE(SaveLevelFile(pack, 1, "x").find("no mod folder"), std::string::npos);
}

}  // namespace
