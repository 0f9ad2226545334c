// The mod folder in front of the pack: which files answer for which names, what happens to
// files the game cannot use, and the folder's own troubles.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "editor/LevelSave.h"
#include "engine/Language.h"
#include "engine/LevelFile.h"
#include "engine/Music.h"
#include "engine/Utils.h"
#include "platform/MusicVoice.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using testing_support::MakeTempDir;
using testing_support::MonoWav;
using testing_support::TextEntry;
using testing_support::WriteTestPack;
using testing_support::WriteTextFile;

// Built from iterators, so zero bytes inside sound data are kept.
std::string Text(const TMemoryStream& S) { return std::string(S.Data.begin(), S.Data.end()); }
std::string Text(const std::vector<uint8_t>& B) { return std::string(B.begin(), B.end()); }

const std::string kPackWav = Text(MonoWav(22050, 8, 100));
const std::string kModWav = Text(MonoWav(22050, 8, 200));
// A RIFF header whose format chunk is cut short.
const std::string kBrokenWav = std::string("RIFF\x10\0\0\0WAVEfmt \x04\0\0\0", 20);

// Put writes files to the mod folder and Open sets up the pack with that folder in front. The
// folder's listing is read in Open and again by Scan, so a file put there after Open needs a Scan
// before it is found.
class ModFolder : public ::testing::Test {
 protected:
  std::string Mod = MakeTempDir();
  // Declared before Pack and therefore destroyed after it, as the callback given to Pack writes
  // here.
  std::vector<std::string> Reports;
  std::unique_ptr<TStorage> Pack;

  void Put(const std::string& AName, const std::string& ABytes) { WriteTextFile(Mod + "/" + AName, ABytes); }
  // The pack of these entries with the mod folder in front of it.
  void Open(const std::vector<TPackEntry>& AEntries, const std::string& AFolder = "", bool ANamed = true) {
    // An empty AFolder stands for Mod. ANamed says that the player chose the folder, which decides
    // whether a missing one is reported.
    Pack = std::make_unique<TStorage>(WriteTestPack(AEntries));
    ASSERT_TRUE(Pack->LoadResource());
    Pack->UseModFolder(AFolder.empty() ? Mod : AFolder, ANamed,
                       [this](const std::string& ALine) { Reports.push_back(ALine); });
  }
  std::string Get(const std::string& AName) {
    TMemoryStream ms;
    return Pack->GetRes(AName, ms) ? Text(ms) : "<none>";
  }
};

TEST_F(ModFolder, FilesOverrideAndAddToThePackByCaseBlindName) {
  // Letter case differs on purpose between the files here, the pack's entries and the names asked
  // for below.
  Put("walking.SEQ", "mod walk");
  Put("LEVEL1", "mod one");
  Put("Level2", "mod two");
  Put("Extra.dec", "extra");
  Put("New.wav", kModWav);
  Put("Help.en.txt", "mod help");
  Open({TextEntry("Walking.seq", "pack walk"), TextEntry("Level0", "menu"), TextEntry("Level1", "pack one"),
        TPackEntry{"Jump.wav", MonoWav(22050, 8, 100)}, TextEntry("Help.txt", "pack help"),
        TextEntry("Door.dec", "door")});

  EXPECT_EQ(Get("WALKING.seq"), "mod walk");
  EXPECT_EQ(Get("Level1"), "mod one");
  EXPECT_EQ(Get("level2"), "mod two");
  EXPECT_EQ(Get("Level0"), "menu");
  // The mod brings only the English help, so the Russian name is still answered by the pack.
  EXPECT_EQ(Get("Help.txt"), "pack help");
  EXPECT_EQ(Get("Help.EN.txt"), "mod help");
  TMemoryStream pack;
  // GetPackRes goes past the mod folder and returns the original, even where a mod file overrides
  // it.
  ASSERT_TRUE(Pack->GetPackRes("Walking.seq", pack));
  EXPECT_EQ(Text(pack), "pack walk");
  // The path has the spelling of the file on disk and not that of the request; a resource without
  // a mod file gives an empty string.
  EXPECT_EQ(Pack->ModFileOf("Walking.SEQ"), (fs::path(Mod) / "walking.SEQ").string());
  EXPECT_EQ(Pack->ModFileOf("Level0"), "");

  // The pack's names keep their place; the mod's additions follow in case-blind order.
  EXPECT_EQ(Pack->ResourceNames(), (std::vector<std::string>{"Walking.seq", "Level0", "Level1", "Jump.wav", "Help.txt",
                                                             "Door.dec", "Extra.dec", "Help.en.txt", "Level2", "New.wav"}));
  EXPECT_EQ(Pack->ResourceNamesEndingWith(".DEC"), (std::vector<std::string>{"Door.dec", "Extra.dec"}));
  // The call returns the number of matches and leaves their names in ResList.
  EXPECT_EQ(Pack->GetResList(".wav"), 2);
  EXPECT_EQ(Pack->ResList, (std::vector<std::string>{"Jump.wav", "New.wav"}));
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(Reports.empty()) << Reports.front();
}

TEST_F(ModFolder, LevelsPastTheLastShippedOneJoinTheChainUpToTheFirstGap) {
  Open({TextEntry("Level0", "menu"), TextEntry("Level1", "one"), TextEntry("Level2", "two")});
  // Level0 is not counted, so three entries make two levels.
  EXPECT_EQ(LevelCount(*Pack), 2);
  Put("level3", "Width=1\r\nHeight=1\r\n");
  Put("Level4", "Width=1\r\nHeight=1\r\n");
  Put("Level6", "Width=1\r\nHeight=1\r\n");
  // After this scan levels 1 to 4 are in a row. Level6 stays out because 5 is missing.
  Pack->ModFolder()->Scan();
  EXPECT_EQ(LevelCount(*Pack), 4);
  // A mod level the game would refuse is no level of the chain.
  Put("Level5", "Width=5000\r\nHeight=1\r\n");
  Pack->ModFolder()->Scan();
  EXPECT_EQ(LevelCount(*Pack), 4);
  EXPECT_EQ(Reports.size(), 1u);
}

// What asks every frame keeps its count until the folder is read again or an override changes
// the answers; a storage made afresh is counted afresh.
TEST_F(ModFolder, AKeptLevelCountChangesOnlyWhenTheAnswersDo) {
  Open({TextEntry("Level0", "menu"), TextEntry("Level1", "one")});
  TLevelCount kept;
  EXPECT_EQ(kept.Of(*Pack), 1);
  Put("Level2", "Width=1\r\nHeight=1\r\n");
  EXPECT_EQ(kept.Of(*Pack), 1) << "the folder was not read again";
  Pack->ModFolder()->Scan();
  EXPECT_EQ(kept.Of(*Pack), 2);
  Pack->SetOverride("Level3", "Width=1\r\nHeight=1\r\n");
  EXPECT_EQ(kept.Of(*Pack), 3);
  Pack->ClearOverride("Level3");
  EXPECT_EQ(kept.Of(*Pack), 2);
  Open({TextEntry("Level0", "menu"), TextEntry("Level1", "one"), TextEntry("Level2", "two"),
        TextEntry("Level3", "three")});
  EXPECT_EQ(kept.Of(*Pack), 3);
}

// Each file the game cannot use is reported once, with its path, and the pack answers.
TEST_F(ModFolder, AFileTheGameCannotUseFallsBackOnThePackWithOneLine) {
  std::string bigEndian = "\xFE\xFF";
  for (char c : std::string("#\r\nWidth=99999\nWidth=1")) bigEndian += std::string{'\0', c};
  std::string utf16Lines = "\xFF\xFE";
  for (size_t i = 0; i <= csMaxTextLines; ++i) utf16Lines += std::string("\n\0", 2);
  const struct {
    const char* File;
    std::string Bytes;
    const char* Expected;  // what the lookup gives
    const char* Said;      // part of the report
  } cases[] = {
      {"Jump.wav", kBrokenWav, "pack", "the pack's Jump.wav is used instead"},
      {"Level1", "#\r\nWidth=5000\r\nHeight=2\r\n", "pack level", "a side must be 0 to 4096"},
      // The first Width counts, in UTF-16 as in any text.
      {"Level1", bigEndian, "pack level", "a grid of 99999 x 0 cells"},
      {"Only.wav", "not a sound at all", "<none>", "the pack has no Only.wav either"},
      {"Big.dec", "", "<none>", "MiB a mod text may have"},
      {"Big.wav", "", "<none>", "MiB a mod file may have"},
      // Texts of more lines than the game could use: a level, a help text, a sequence.
      {"Level1", "@x\r\nWidth=2\r\nHeight=1\r\n" + std::string(csMaxTextLines, '\n'), "pack level", "65536 lines"},
      {"Many.txt", std::string(csMaxTextLines + 1, '\r'), "<none>", "65536 lines"},
      {"Many.seq", utf16Lines, "<none>", "65536 lines"},
      {"Crypt.xm", "not a module at all", "<none>", "not a music module"},
      {"Big.xm", "", "<none>", "MiB a music module may have"},
  };
  Open({TextEntry("Jump.wav", "pack"), TextEntry("Level1", "pack level")});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.File);
    Reports.clear();
    if (std::string(c.File).rfind("Big.", 0) == 0) {
      Put(c.File, "x");
      const std::string name = c.File;
      const uint64_t most = name == "Big.xm" ? platform::audio::csMaxModuleSize
                            : name == "Big.dec" ? csMaxTextBytes
                                                : TModFolder::csMaxFileSize;
      fs::resize_file(Mod + "/" + c.File, most + 1);
    } else {
      Put(c.File, c.Bytes);
    }
    Pack->ModFolder()->Scan();
    EXPECT_EQ(Get(c.File), c.Expected);
    EXPECT_EQ(Get(c.File), c.Expected);
    EXPECT_EQ(Pack->HasRes(c.File), std::string(c.Expected) != "<none>");
    ASSERT_EQ(Reports.size(), 1u);
    EXPECT_EQ(Reports[0].rfind((fs::path(Mod) / c.File).string() + ": ", 0), 0u) << Reports[0];
    EXPECT_NE(Reports[0].find(c.Said), std::string::npos) << Reports[0];
    fs::remove(Mod + "/" + c.File);
  }

  // A file that vanished after the listing was read.
  Reports.clear();
  Put("Level1", "gone soon");
  Pack->ModFolder()->Scan();
  fs::remove(Mod + "/Level1");
  EXPECT_EQ(Get("Level1"), "pack level");
  ASSERT_EQ(Reports.size(), 1u);
  EXPECT_NE(Reports[0].find("cannot be read"), std::string::npos) << Reports[0];
}

// A module answers as any resource does, and a folder of many is read one at a time: each
// read takes the file from the disk again and the folder keeps none of them.
TEST_F(ModFolder, MusicModulesAreServedAndReadAgainAtEveryRead) {
  const std::string menu = testing_support::ReadTextFile(std::string(GRIMHOLLOW_BINARY_DIR) + "/music/Menu.xm");
  const std::string dread = testing_support::ReadTextFile(std::string(GRIMHOLLOW_BINARY_DIR) + "/music/Dread.xm");
  ASSERT_FALSE(menu.empty() || dread.empty()) << "the tracks are not written into the build tree";
  Put("Crypt.xm", menu);
  Open({TextEntry("Level1", "pack level")});
  EXPECT_EQ(MusicTrackNames(*Pack), std::vector<std::string>{"Crypt.xm"});
  EXPECT_EQ(Get("crypt.XM"), menu);
  Put("Crypt.xm", dread);
  EXPECT_EQ(Get("Crypt.xm"), dread);
  EXPECT_TRUE(Reports.empty()) << Reports.front();
}

// File names and chunk ids come from outside: their control characters reach the terminal
// escaped, each report one line.
TEST_F(ModFolder, ControlCharactersOfNamesAndChunkIdsAreEscapedInReports) {
  // A chunk whose id is ESC BEL "ab" claims more bytes than the file holds.
  const std::string chunk = std::string("RIFF\x20\0\0\0WAVE\x1b\x07" "ab\xff\xff\0\0", 20) + std::string(8, '\0');
  Put("\x1b[2JBell.wav", kBrokenWav);
  Put("Odd\x07.png", "not used");
  Put("Chunk.wav", chunk);
  Open({TextEntry("Level1", "pack one")});
  EXPECT_EQ(Get("\x1b[2JBell.wav"), "<none>");
  EXPECT_EQ(Get("Chunk.wav"), "<none>");
  std::string all;
  for (const std::string& r : Reports) {
    all += r + "\n";
    EXPECT_EQ(std::count_if(r.begin(), r.end(), [](char c) { return static_cast<uint8_t>(c) < 0x20; }), 0) << r;
  }
  EXPECT_EQ(Reports.size(), 3u) << all;
  EXPECT_NE(all.find("\\x1B[2JBell.wav: "), std::string::npos) << all;
  EXPECT_NE(all.find("Odd\\x07.png: sprites come only"), std::string::npos) << all;
  EXPECT_NE(all.find("\"\\x1B\\x07ab\" chunk claims"), std::string::npos) << all;
}

TEST_F(ModFolder, AFolderThatCannotBeReadLeavesThePackAloneWithOneLine) {
  const std::string notAFolder = MakeTempDir() + "/mods";
  WriteTextFile(notAFolder, "a file where the folder should be");
  Open({TextEntry("Level1", "pack one")}, notAFolder);
  EXPECT_FALSE(Pack->ModFolder()->Readable());
  EXPECT_EQ(Get("Level1"), "pack one");
  // Scanning the same bad folder again must not add a second line.
  Pack->ModFolder()->Scan();
  ASSERT_EQ(Reports.size(), 1u);
  EXPECT_NE(Reports[0].find(notAFolder + ": the mod folder is not a folder; the game uses the pack alone"),
            std::string::npos);

  // A folder the player named that does not exist is worth a line; the default one is not.
  Reports.clear();
  Open({TextEntry("Level1", "pack one")}, Mod + "/missing", true);
  EXPECT_EQ(Reports.size(), 1u);
  Reports.clear();
  // The same missing folder with ANamed false stays silent, as playing without mods is normal.
  Open({TextEntry("Level1", "pack one")}, Mod + "/missing", false);
  EXPECT_TRUE(Reports.empty());
  EXPECT_EQ(Get("Level1"), "pack one");
}

TEST_F(ModFolder, OnlyTheResourceKindsAreTakenAndLetterCaseTwinsAreOne) {
  // Three of these files are reported: the atlas, the level with an extension and the twin. The
  // notes, the .proof file and the folder named Level3 are passed over without a word.
  Put("MegaTex.png", "not used");
  Put("Level5.txt", "misnamed level");
  Put("notes.md", "a modder's notes");
  Put("Level2.proof", "10 right");
  Put("Level2", "its twin answers");
  // Uppercase E sorts before lowercase e in byte order, so LEVEL2 wins over Level2. The two can
  // exist side by side only on a file system that tells letter case apart.
  Put("LEVEL2", "the first in byte order");
  fs::create_directories(Mod + "/Level3");
  Open({TextEntry("MegaTex.png", "atlas")});

  EXPECT_EQ(Get("MegaTex.png"), "atlas");
  EXPECT_EQ(Get("Level2"), "the first in byte order");
  EXPECT_EQ(Get("Level3"), "<none>");
  EXPECT_EQ(Get("Level5.txt"), "<none>");
  // The pack has no such level, so the name is listed with the spelling of the mod file.
  EXPECT_EQ(Pack->ResourceNames(), (std::vector<std::string>{"MegaTex.png", "LEVEL2"}));
  std::string all;
  for (const std::string& r : Reports) all += r + "\n";
  EXPECT_EQ(Reports.size(), 3u) << all;
  EXPECT_NE(all.find("MegaTex.png: sprites come only from the pack's atlas"), std::string::npos) << all;
  EXPECT_NE(all.find("Level5.txt: a level's file name has no extension; name it Level5"), std::string::npos) << all;
  EXPECT_NE(all.find("Level2: names the same resource as LEVEL2"), std::string::npos) << all;
  // Reading the listing again does not repeat them.
  Pack->ModFolder()->Scan();
  EXPECT_EQ(Reports.size(), 3u);
}

TEST_F(ModFolder, SavingWritesBesideTheFileOfThatNameAndAScanSeesIt) {
  Put("level1", "mod one");
  Put("Level2", "#\r\nWidth=9999\r\nHeight=1\r\n");
  Open({TextEntry("Level0", "menu")});
  TModFolder& mod = *Pack->ModFolder();
  EXPECT_EQ(LevelSavePath(*Pack, 1), (fs::path(Mod) / "level1").string());
  EXPECT_EQ(LevelSavePath(*Pack, 7), (fs::path(Mod) / "Level7").string());
  EXPECT_EQ(LevelProofPath(*Pack, 1), (fs::path(Mod) / "level1.proof").string());

  EXPECT_EQ(Get("Level2"), "<none>");
  WriteTextFile(mod.SavePath("Level2"), "fixed");
  WriteTextFile(mod.SavePath("Level7"), "new");
  EXPECT_EQ(Get("Level7"), "<none>");
  mod.Scan();
  EXPECT_EQ(Get("Level2"), "fixed");
  EXPECT_EQ(Get("Level7"), "new");
  EXPECT_EQ(LevelCount(*Pack), 2);
}

// The game's readers go through the same lookup: sounds, sequences and texts in both languages.
TEST(ModFolderInTheGame, SoundsSequencesAndTextsComeFromTheMod) {
  testing_support::StartServices({TPackEntry{"Jump.wav", MonoWav(22050, 8, 100)},
                                  TPackEntry{"Land.wav", MonoWav(22050, 8, 100)},
                                  TextEntry("Walking.seq", "Count=1\r\n"), TextEntry("Help.txt", "pack ru"),
                                  TextEntry("Help.en.txt", "pack en")});
  const std::string mod = MakeTempDir();
  WriteTextFile(mod + "/Land.wav", kBrokenWav);
  WriteTextFile(mod + "/Zap.wav", kModWav);
  WriteTextFile(mod + "/Walking.seq", "Count=3\r\n");
  WriteTextFile(mod + "/Help.txt", "mod ru");
  std::vector<std::string> reports;
  // The mod folder has to be in place before the sounds are loaded, or Zap.wav would get no id.
  Storage->UseModFolder(mod, true, [&reports](const std::string& ALine) { reports.push_back(ALine); });
  Sound->LoadFromStorage();

  // Ids start at 1 and follow the order of the resource names, so the mod's new sound comes after
  // the two from the pack.
  EXPECT_EQ(Sound->GetIdByName("Jump.wav"), 1);
  EXPECT_EQ(Sound->GetIdByName("Land.wav"), 2);
  EXPECT_EQ(Sound->GetIdByName("zap.wav"), 3);
  EXPECT_NE(Sound->Items[2].SampleID, 0u) << "the pack's Land.wav plays in place of the broken one";
  EXPECT_NE(Sound->Items[3].SampleID, 0u);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("Land.wav"), std::string::npos);

  // The mod's file says 3 and the pack's says 1.
  EXPECT_EQ(TSequence::Create("Walking.seq").Count, 3);
  TMemoryStream ms;
  ASSERT_TRUE(GetLocalizedRes("Help.txt", ms));
  EXPECT_EQ(Text(ms), "mod ru");
  SetLanguage(lnEnglish);
  ms.Clear();
  ASSERT_TRUE(GetLocalizedRes("Help.txt", ms));
  // The English name is looked up first, in mod and pack alike, so the pack's Help.en.txt goes
  // before the mod's Russian Help.txt.
  EXPECT_EQ(Text(ms), "pack en");
  SetLanguage(lnRussian);
  // The storage's callback refers to the local reports, so the services are stopped before that
  // list goes out of scope.
  testing_support::StopServices();
}

}  // namespace
