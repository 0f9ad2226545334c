#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <thread>

#include "engine/Settings.h"
#include "support/TestSupport.h"

namespace {

using testing_support::MakeTempDir;
using testing_support::ReadTextFile;
using testing_support::WriteTextFile;

class SettingsTest : public testing::Test {
 protected:
  // Some tests call this again for each of their cases to move to a fresh directory, so that one
  // case's leftovers cannot reach the next.
  void SetUp() override {
    AppData = MakeTempDir();
    setenv("APPDATA", AppData.c_str(), 1);
    Folder = AppData + "/Grimhollow/";
  }
  // With a text, the file is written before the constructor reads it. Without one the disk is left
  // as it is, so a test can reopen what an earlier object saved, or see the constructor make the
  // folder itself.
  std::unique_ptr<TSettings> Open(const std::string* FileText = nullptr) {
    if (FileText) {
      std::filesystem::create_directories(Folder);
      WriteTextFile(Folder + "Settings.ini", *FileText);
    }
    return std::make_unique<TSettings>("/opt/game");
  }
  std::string FileText() { return ReadTextFile(Folder + "Settings.ini"); }

  std::string AppData, Folder;
};

TEST_F(SettingsTest, PathsAndFolder) {
  auto s = Open();
  EXPECT_TRUE(s->Active());
  EXPECT_EQ(s->PgmPath(), "/opt/game/");
  EXPECT_EQ(s->AppPath(), Folder);
  EXPECT_EQ(s->SettingsFileName(), Folder + "Settings.ini");
  EXPECT_TRUE(std::filesystem::is_directory(Folder));
  // A trailing slash is added when absent and not doubled when present.
  EXPECT_EQ(TSettings("/opt/game/").PgmPath(), "/opt/game/");
}

TEST_F(SettingsTest, NoFileGivesDefaultsAndSaveWritesCrLf) {
  auto s = Open();
  EXPECT_TRUE(s->GetValue("Game", "ShowIntro", true));
  EXPECT_EQ(s->GetValue("Game", "LastLevel", 0), 0);
  EXPECT_EQ(s->GetValue("Window", "Left", 77), 77);
  EXPECT_EQ(s->GetValue("Window", "Left", "dflt"), "dflt");
  EXPECT_FALSE(s->ShowDebugInfo);
  // Asking for values with a default must neither create the file nor store the default: LastLevel
  // was asked for above and does not appear in the saved text below.
  EXPECT_FALSE(std::filesystem::exists(Folder + "Settings.ini"));
  s->SetValue("Window", "Left", 10);
  s->SetValue("Window", "Top", -20);
  s->SetValue("Game", "ShowIntro", false);
  s->SetValue("Window", "Width", 1280);
  s->SetValue("Game", "Name", "text");
  // Names match in any letter case, so this replaces the 10 set above. The entry keeps its first
  // spelling and its place, and is saved as Left=11 at the top of the section.
  s->SetValue("window", "LEFT", 11);
  ASSERT_TRUE(s->Save());
  EXPECT_EQ(FileText(), "[Window]\r\nLeft=11\r\nTop=-20\r\nWidth=1280\r\n\r\n[Game]\r\nShowIntro=0\r\nName=text\r\n\r\n");
  for (const auto& e : std::filesystem::directory_iterator(Folder))
    EXPECT_EQ(e.path().filename(), "Settings.ini");  // no temporary file is left behind
}

// Values are trimmed and may be hex with 0x or $. A bool is read as a number, where 0 is false and
// any other number true. Text that is no number, such as "7x" or even "true", gives the caller's
// default, which is why the two bool columns differ in those rows.
TEST_F(SettingsTest, ReadingValues) {
  struct Case {
    const char* line;
    int32_t asInt;
    bool asBoolDefTrue, asBoolDefFalse;
  } cases[] = {
      {"LastLevel=0x0A", 10, true, true},   {"LastLevel=   7", 7, true, true},  {"LastLevel=7x", 0, true, false},
      {"LastLevel=true", 0, true, false},   {"LastLevel=0", 0, false, false},   {"LastLevel=5", 5, true, true},
      {"LastLevel=$1F", 31, true, true},    {"LastLevel  =-3  ", -3, true, true}, {"lastlevel=4", 4, true, true},
      {"LastLevel=", 0, true, false},       {"LastLevel", 0, true, false},
  };
  for (const Case& c : cases) {
    std::string text = std::string("[game]\r\n") + c.line + "\r\n";
    auto s = Open(&text);
    EXPECT_EQ(s->GetValue("Game", "LastLevel", 0), c.asInt) << c.line;
    EXPECT_EQ(s->GetValue("GAME", "LastLevel", true), c.asBoolDefTrue) << c.line;
    EXPECT_EQ(s->GetValue("Game", "LastLevel", false), c.asBoolDefFalse) << c.line;
  }
}

// What a save keeps and drops. Comments, blank lines and entries before the first section go. The
// second [GAME] is merged into [Game], so its lastlevel=3 replaces the 1 but keeps the old
// spelling and position. A line without an equals sign is written back, yet reading it as a key
// gives the default.
TEST_F(SettingsTest, FileSemanticsSurviveALoadSaveRoundTrip) {
  const std::string text =
      "orphan=1\n; comment before\n"
      "  [ Game ]  \n"
      "ShowDebugInfo=1\n"
      "; a comment\n"
      "LastLevel=1\n"
      "a line without equals\n"
      "Key With Blank  =  value with blank  \n"
      "\n"
      "[Window]\r\n"
      "Left=5\r\n"
      "[GAME]\n"
      "lastlevel=3\n"
      "Extra=x=y\n";
  auto s = Open(&text);
  EXPECT_TRUE(s->ShowDebugInfo);
  EXPECT_EQ(s->GetValue("Game", "LastLevel", 0), 3);
  EXPECT_EQ(s->GetValue("Game", "Key With Blank", ""), "value with blank");
  EXPECT_EQ(s->GetValue("Game", "Extra", ""), "x=y");
  EXPECT_EQ(s->GetValue("Game", "a line without equals", "d"), "d");
  EXPECT_EQ(s->GetValue("", "orphan", "d"), "d");
  ASSERT_TRUE(s->Save());
  EXPECT_EQ(FileText(),
            "[Game]\r\nShowDebugInfo=1\r\nLastLevel=3\r\na line without equals\r\nKey With Blank=value with blank\r\n"
            "Extra=x=y\r\n\r\n[Window]\r\nLeft=5\r\n\r\n");
}

TEST_F(SettingsTest, ChangesWithoutSaveAreLost) {
  const std::string text = "[Game]\r\nLastLevel=2\r\n";
  {
    auto s = Open(&text);
    s->SetValue("Game", "LastLevel", 9);
    // The new value is visible in memory at once. The end of this block destroys the object, which
    // must not write it to disk.
    EXPECT_EQ(s->GetValue("Game", "LastLevel", 0), 9);
  }
  EXPECT_EQ(FileText(), text);
  EXPECT_EQ(Open()->GetValue("Game", "LastLevel", 0), 2);
}

TEST_F(SettingsTest, AUtf8ByteOrderMarkIsNotPartOfTheFirstLine) {
  struct Case {
    const char* text;
    int32_t lastLevel;
  } cases[] = {
      {"\xEF\xBB\xBF[Game]\r\nLastLevel=4\r\n", 4},
      {"\xEF\xBB\xBF  [Game]\nLastLevel=5\n", 5},
      {"\xEF\xBB\xBF; comment\r\n[Game]\r\nLastLevel=6\r\n", 6},
      // Only a mark at the very start is one: elsewhere the bytes belong to the line.
      {"[Game]\r\n\xEF\xBB\xBFLastLevel=7\r\n", 0},
  };
  for (const Case& c : cases) {
    const std::string text = c.text;
    auto s = Open(&text);
    EXPECT_EQ(s->GetValue("Game", "LastLevel", 0), c.lastLevel) << c.text;
    ASSERT_TRUE(s->Save());
    // rfind with position 0 is a starts-with test: the saved file begins with the section itself,
    // without the mark.
    EXPECT_EQ(FileText().rfind("[Game]\r\n", 0), 0u) << c.text;
  }
}

// Some editors save the file in UTF-16 with its byte-order mark: read as the text resources
// read it, so that progress, the intro and the keys survive, and written back as text the
// game reads again, without a NUL byte. Without the mark, NUL bytes are no part of a line.
TEST_F(SettingsTest, AUtf16FileIsReadAndWrittenBackWithoutNulBytes) {
  const std::string plain = "; comment\r\n[Game]\r\nLastLevel=5\r\nShowIntro=0\r\n[Keys]\r\nJump=Space\r\n";
  const auto utf16 = [&plain](bool BigEndian, bool Mark) {
    std::string out = Mark ? (BigEndian ? "\xFE\xFF" : "\xFF\xFE") : "";
    for (char c : plain) out += BigEndian ? std::string{'\0', c} : std::string{c, '\0'};
    return out;
  };
  for (const bool bigEndian : {false, true}) {
    for (const bool mark : {true, false}) {
      const std::string text = utf16(bigEndian, mark);
      auto s = Open(&text);
      EXPECT_EQ(s->GetValue("Game", "LastLevel", 0), 5) << bigEndian << mark;
      EXPECT_FALSE(s->GetValue("Game", "ShowIntro", true)) << bigEndian << mark;
      EXPECT_EQ(s->GetValue("Keys", "Jump", ""), "Space") << bigEndian << mark;
      s->SetValue("Window", "Left", 3);
      ASSERT_TRUE(s->Save());
      const std::string saved = FileText();
      EXPECT_EQ(saved.find('\0'), std::string::npos) << bigEndian << mark;
      EXPECT_EQ(saved, "[Game]\r\nLastLevel=5\r\nShowIntro=0\r\n\r\n[Keys]\r\nJump=Space\r\n\r\n"
                       "[Window]\r\nLeft=3\r\n\r\n");
    }
  }
  // A NUL inside an 8-bit file's line is dropped too, so that the next save cannot write one.
  const std::string nul = std::string("[Game]\r\nLast\0Level=4\r\nName=a\0b\r\n", 32);
  auto s = Open(&nul);
  EXPECT_EQ(s->GetValue("Game", "LastLevel", 0), 4);
  ASSERT_TRUE(s->Save());
  EXPECT_EQ(FileText(), "[Game]\r\nLastLevel=4\r\nName=ab\r\n\r\n");
}

// Settings.ini.<pid>.tmp of a save that was killed goes at the next save; a running
// process's may be its save in progress, and other names are not ours.
TEST_F(SettingsTest, SaveRemovesTheTemporaryFilesOfEndedProcesses) {
  const std::string ended = "Settings.ini." + std::to_string(testing_support::EndedProcessId()) + ".tmp";
  const std::string running = "Settings.ini." + std::to_string(getppid()) + ".tmp";
  const char* const others[] = {"Settings.ini.tmp", "Settings.ini.12ab.tmp", "Other.ini.1.tmp", "Settings.ini.1.bak"};
  auto s = Open();
  for (const std::string& name : {ended, running}) WriteTextFile(Folder + name, "[Game]\r\nLastLev");
  for (const char* name : others) WriteTextFile(Folder + name, "x");
  ASSERT_TRUE(s->Save());
  EXPECT_FALSE(std::filesystem::exists(Folder + ended));
  EXPECT_TRUE(std::filesystem::exists(Folder + running));
  for (const char* name : others) EXPECT_TRUE(std::filesystem::exists(Folder + name)) << name;
}

TEST_F(SettingsTest, AFailedSaveAnswersFalseAndKeepsTheOldFile) {
  auto s = Open();
  // A folder that is not empty cannot be replaced by renaming a file onto it, so the last step of
  // the save fails. It is made after Open because a folder found while loading would be refused
  // there already.
  std::filesystem::create_directories(Folder + "Settings.ini/blocker");
  s->SetValue("Game", "LastLevel", 1);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(s->Save());
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Settings.ini"), std::string::npos) << err;
  EXPECT_TRUE(std::filesystem::is_directory(Folder + "Settings.ini/blocker"));
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(Folder)) files += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 0);  // the temporary file is removed
}

// A folder the game may not write to, or a file where the folder should be: each save
// answers false with one line on stderr, the file is not touched, and the values stay
// readable. As root every folder is writable, so that case runs with the rights of nobody.
TEST_F(SettingsTest, AnUnwritableFolderGivesOneLineAndTheGameGoesOn) {
  const std::string old = "[Game]\r\nLastLevel=2\r\n";
  struct Case {
    const char* name;
    std::function<void()> prepare;
    bool withoutRootRights;
    const char* reason;
  } cases[] = {
      {"a file where the folder should be", [&] { WriteTextFile(AppData + "/Grimhollow", old); }, false,
       "Not a directory"},
      {"a read-only folder",
       [&] {
         std::filesystem::create_directories(Folder);
         WriteTextFile(Folder + "Settings.ini", old);
         // Another user must be able to pass through the temporary directory, so that the refusal
         // comes from the folder below it.
         chmod(AppData.c_str(), 0755);
         // Reading and entering stay allowed, but no new file can be created, which stops the
         // temporary file.
         chmod(Folder.c_str(), 0555);
       },
       true, "Permission denied"},
  };
  for (const Case& c : cases) {
    SetUp();
    c.prepare();
    // In the first case the old text lies where the folder should be, so that file is the one that
    // must stay unchanged.
    const std::string oldPath = std::filesystem::is_directory(Folder) ? Folder + "Settings.ini" : AppData + "/Grimhollow";
    // The body runs in a child process, so giving up root there does not affect later tests. The
    // group is changed first, since after setuid the right to do so is gone. Exit code 3 means the
    // rights could not be dropped, 1 a wrong answer. The second Save runs when the first has
    // failed, and the anchored pattern accepts one line in total, so the repeated failure must
    // stay silent.
    EXPECT_EXIT(
        {
          if (c.withoutRootRights && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) std::exit(3);
          TSettings s("/opt/game");
          s.SetValue("Game", "LastLevel", 5);
          const bool saved = s.Save() || s.Save();
          std::exit(!saved && s.GetValue("Game", "LastLevel", 0) == 5 ? 0 : 1);
        },
        testing::ExitedWithCode(0), std::string("^Cannot save the settings to [^\n]*Settings.ini: ") + c.reason + "\n$")
        << c.name;
    EXPECT_EQ(ReadTextFile(oldPath), old) << c.name;
  }
}

// A Settings.ini the game cannot use: one line naming the file and the reason, the defaults,
// and no save may write over it, for it may hold the player's progress. A pipe or a device
// would block or grow the read. Root reads any file, so the unreadable case runs as nobody.
TEST_F(SettingsTest, ARefusedFileIsReportedOnceAndNeverOverwritten) {
  const std::string old = "[Game]\r\nLastLevel=7\r\n";
  struct Case {
    const char* name;
    std::function<void(const std::string&)> prepare;
    bool withoutRootRights;
    const char* reason;
  } cases[] = {
      {"a pipe", [](const std::string& f) { mkfifo(f.c_str(), 0644); }, false, "not a regular file"},
      {"a link to /dev/zero", [](const std::string& f) { std::filesystem::create_symlink("/dev/zero", f); }, false,
       "not a regular file"},
      {"a folder", [](const std::string& f) { std::filesystem::create_directories(f + "/x"); }, false, "a folder"},
      {"a file over 16 MiB",
       [&](const std::string& f) {
         // The valid text stays at the front of the enlarged file. A loader that read it in spite
         // of the size would find LastLevel=7 and fail the check for defaults.
         WriteTextFile(f, old);
         // One byte past the limit: 16 << 20 is 16777216, and the file becomes 16777217 bytes
         // long.
         truncate(f.c_str(), (16 << 20) + 1);
       },
       false, "larger than 16 MiB"},
      {"an unreadable file",
       [&](const std::string& f) {
         WriteTextFile(f, old);
         chmod(f.c_str(), 0);
       },
       true, "Permission denied"},
  };
  for (const Case& c : cases) {
    SetUp();
    std::filesystem::create_directories(Folder);
    chmod(AppData.c_str(), 0755);
    const std::string file = Folder + "Settings.ini";
    c.prepare(file);
    struct stat before {};
    // lstat looks at the link itself and not at its target, so a link replaced by a regular file
    // would be noticed.
    lstat(file.c_str(), &before);
    // Refused() must be set and LastLevel must read as its default 0. Two saves are then tried
    // with a changed value; both must answer false and add nothing to the one line printed while
    // loading.
    EXPECT_EXIT(
        {
          if (c.withoutRootRights && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) std::exit(3);
          TSettings s("/opt/game");
          const bool defaults = s.Refused() && s.GetValue("Game", "LastLevel", 0) == 0;
          s.SetValue("Game", "LastLevel", 5);
          const bool saved = s.Save() || s.Save();
          std::exit(defaults && !saved ? 0 : 1);
        },
        testing::ExitedWithCode(0),
        std::string("^Grimhollow: cannot use the settings file \"[^\n]*Settings.ini\": [^\n]*") + c.reason +
            "[^\n]*; running on the default settings and leaving the file as it is\n$")
        << c.name;
    struct stat after {};
    lstat(file.c_str(), &after);
    EXPECT_EQ(after.st_mode, before.st_mode) << c.name;
    EXPECT_EQ(after.st_size, before.st_size) << c.name;
    EXPECT_EQ(after.st_mtime, before.st_mtime) << c.name;
    // A save that renames a new file into place would change the inode even if mode, size and time
    // happened to match.
    EXPECT_EQ(after.st_ino, before.st_ino) << c.name;
  }
}

// Saves killed at random moments: Settings.ini is always one whole version, and the
// temporary file a killed save leaves goes at the next process's save.
TEST_F(SettingsTest, AKilledSaveLeavesTheOldOrTheNewFileWhole) {
  auto s = Open();
  // Two versions of clearly different length, so that a cut-short file shows.
  const std::string shortFiller(100, 's'), longFiller(200000, 'l');
  // Both versions are saved once and read back, so the loop below can compare with the exact bytes
  // a complete save produces.
  s->SetValue("Game", "Filler", shortFiller);
  ASSERT_TRUE(s->Save());
  const std::string shortText = FileText();
  s->SetValue("Game", "Filler", longFiller);
  ASSERT_TRUE(s->Save());
  const std::string longText = FileText();

  // The fixed seed repeats the same delays from run to run, though where in a save a kill lands
  // still depends on scheduling.
  std::mt19937 random(16);
  int killedInSave = 0;
  for (int kill = 0; kill < 100; ++kill) {
    // Carries one byte from the child once its first save is done, so that no kill comes before
    // the saving has begun.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child leaves this block through _exit or the kill, so it cannot run on into the rest of
    // the test.
    if (child == 0) {
      close(ready[0]);
      TSettings saver("/opt/game");
      for (uint64_t round = 0;; ++round) {
        saver.SetValue("Game", "Filler", round % 2 ? longFiller : shortFiller);
        if (!saver.Save()) _exit(1);
        if (round == 0 && write(ready[1], "r", 1) != 1) _exit(1);
      }
    }
    // With the parent's write end closed, read returns 0 if the child dies early; left open, it
    // would wait forever.
    close(ready[1]);
    char byte = 0;
    const bool saving = read(ready[0], &byte, 1) == 1;
    close(ready[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 20000)(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    // Reaping also ends the process id's existence, so the next child's save can recognise the
    // leftover file as one of an ended process.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A saver that gave up by itself exits normally, so both the byte and the death by signal are
    // required.
    ASSERT_TRUE(saving && WIFSIGNALED(status)) << "the saver failed before kill " << kill;

    const std::string text = FileText();
    ASSERT_TRUE(text == shortText || text == longText) << "after kill " << kill << ": " << text.size() << " bytes";
    // The one temporary file left may only be the killed process's own.
    for (const auto& e : std::filesystem::directory_iterator(Folder)) {
      const std::string name = e.path().filename().string();
      if (name == "Settings.ini") continue;
      // A leftover of an earlier round must be gone by now, because this round's child completed a
      // save before it sent its byte.
      ASSERT_EQ(name, "Settings.ini." + std::to_string(child) + ".tmp") << "after kill " << kill;
      ++killedInSave;
    }
  }
  // No further child follows the last kill, so the parent's own save has to clear what that one
  // may have left.
  ASSERT_TRUE(s->Save());
  for (const auto& e : std::filesystem::directory_iterator(Folder)) EXPECT_EQ(e.path().filename(), "Settings.ini");
  // Printed for information and not checked, since the number depends on timing and may be 0 on
  // some machines.
  std::printf("%d of 100 kills hit a save before its rename\n", killedInSave);
}

}  // namespace
