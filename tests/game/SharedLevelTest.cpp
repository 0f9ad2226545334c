// Shared levels as files and codes: the round trip, the code and the link of one package, every
// refusal of a stranger's package, and installing into a folder of its own (twice, refused,
// on a full disk).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/PackWriter.h"
#include "game/GhostTrack.h"
#include "game/SharedLevel.h"
#include "game/SharedLevels.h"
#include "engine/Settings.h"
#include "game/TimeTrial.h"
#include "game/TimeTrialView.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;
using testing_support::TextEntry;

namespace {

// The decoration names Torch2.dec, which Sample() brings along as a resource. Info(), Sample() and
// Ghost() all hash this same text, so an edit here keeps their hashes in step.
const char* const kLevel = "#####\r\n#@*x#\r\n#####\r\nWidth=5\r\nHeight=3\r\nDecor1=Torch2.dec@(40,40)\r\n";

// The track is bound to level 12 and to the hash of kLevel, and decoding it needs both to match.
// APoses also serves as a marker: the tests tell two ghosts apart by their pose counts, 40 against
// 25.
std::string Ghost(int APoses = 40) {
  TGhostTrack track;
  for (int i = 0; i < APoses; ++i) track.Add(TGhostPose{32 + i, 63, static_cast<int16_t>(i % 8), 0, 0, 1, 0});
  return track.Encode(12, LevelFileHash(kLevel));
}

// Fills the optional parts too (proof, ghost, resources), so a test that wants less clears what it
// doesn't need. The Cyrillic title takes text beyond ASCII through the package and the messages.
TSharedLevel Sample() {
  TSharedLevel s;
  s.Number = 12;
  s.Level = kLevel;
  s.Proof = "# Seed=7\n# Level=12\n30 right\n";
  s.Ghost = Ghost();
  s.Resources.push_back(TextEntry("Torch2.dec", "Count=1\r\nFrame1_Spr=Torch01\r\n"));
  s.Resources.push_back(TPackEntry{"Creak.wav", testing_support::MonoWav(22050, 100, 140)});
  s.Info.Title = "Тёмный зал";
  s.Info.Author = "Ann";
  s.Info.Description = "Two rooms";
  s.Info.Version = "1.0.0";
  // This must be the hash of Level above, or LevelMatchesInfo() would not hold after decoding.
  s.Info.LevelHash = LevelFileHash(kLevel);
  return s;
}

// The first line, "Title=T\n", is exactly 8 bytes long. The refusal cases rely on that:
// Info().substr(8) drops it so that another title line can take its place. Change the title here
// and those offsets must change too.
std::string Info(const std::string& AHash = HashText(LevelFileHash(kLevel))) {
  return "Title=T\nAuthor=A\nDescription=\nVersion=1\nLevelHash=" + AHash + "\n";
}

// Builds a package straight from raw entries, without EncodeSharedLevel, so a test can give it
// names, texts and combinations of its own choosing.
std::vector<uint8_t> Pack(const std::vector<TPackEntry>& AEntries) { return CompressPack(BuildPackImage(AEntries)); }

// Works on its own copy, so the caller's bytes stay whole. ASize has to be below the current size:
// resize() would otherwise pad with zeros instead of cutting.
std::vector<uint8_t> CutShort(std::vector<uint8_t> ABytes, size_t ASize) {
  ABytes.resize(ASize);
  return ABytes;
}

// The smallest package that decodes: an info text and one level. The refusal test checks this
// itself at its end.
std::vector<TPackEntry> Good() { return {TextEntry("Info.txt", Info()), TextEntry("Level12", kLevel)}; }

// Adds one entry to the accepted package, so a refusal can be put down to that entry alone.
std::vector<TPackEntry> With(TPackEntry AEntry) {
  std::vector<TPackEntry> e = Good();
  e.push_back(std::move(AEntry));
  return e;
}

TEST(SharedLevel, APackageReadsBackAsItWasWritten) {
  const TSharedLevel s = Sample();
  const std::vector<uint8_t> bytes = EncodeSharedLevel(s);
  TSharedLevel back;
  std::string why;
  ASSERT_TRUE(DecodeSharedLevel(bytes, back, why)) << why;
  EXPECT_EQ(back.Number, 12);
  EXPECT_EQ(back.Level, s.Level);
  EXPECT_EQ(back.Proof, s.Proof);
  EXPECT_EQ(back.Ghost, s.Ghost);
  EXPECT_EQ(back.Info.Title, s.Info.Title);
  EXPECT_EQ(back.Info.Author, "Ann");
  EXPECT_EQ(back.Info.Description, "Two rooms");
  EXPECT_EQ(back.Info.LevelHash, s.Info.LevelHash);
  EXPECT_TRUE(back.LevelMatchesInfo());
  // Stops the test on a wrong count, because the next lines index both entries.
  ASSERT_EQ(back.Resources.size(), 2u);
  EXPECT_EQ(back.Resources[0].Name, "Torch2.dec");
  EXPECT_EQ(back.Resources[1].Bytes, s.Resources[1].Bytes);
  TGhostTrack ghost;
  std::string problem;
  // The level number and the hash come from the decoded package, not from the sample, so this also
  // shows that the three parts still belong together.
  EXPECT_EQ(ghost.Decode(back.Ghost, back.Number, back.Info.LevelHash, problem), grOk) << problem;
  EXPECT_EQ(ghost.Poses.size(), 40u);

  // Without a proof or a ghost the package is still a level.
  TSharedLevel bare = s;
  bare.Proof.clear();
  bare.Ghost.clear();
  // back still holds the proof and the ghost of the first decoding, so the two checks below also
  // show that decoding clears what the new package lacks.
  ASSERT_TRUE(DecodeSharedLevel(EncodeSharedLevel(bare), back, why)) << why;
  EXPECT_TRUE(back.Proof.empty());
  EXPECT_TRUE(back.Ghost.empty());

  // A line break typed into the title cannot start another key of the info.
  TSharedLevel sneaky = s;
  // Written out raw, this title would put a second LevelHash line into the info text. The hash
  // read back must still be the sample's.
  sneaky.Info.Title = "Hall\nLevelHash=0000000000000000";
  ASSERT_TRUE(DecodeSharedLevel(EncodeSharedLevel(sneaky), back, why)) << why;
  EXPECT_EQ(back.Info.LevelHash, s.Info.LevelHash);
}

TEST(SharedLevel, TheCodeAndTheLinkCarryTheSameBytesAsTheFile) {
  const std::vector<uint8_t> file = EncodeSharedLevel(Sample());
  const std::string code = LevelCode(file);
  ASSERT_EQ(code.compare(0, 4, "GH1:"), 0);
  // The search starts at index 4, behind "GH1:", since the colon is outside the set. The set is
  // the URL form of Base64 without the "=" padding, so the code can stand in a link unescaped.
  EXPECT_EQ(code.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_", 4),
            std::string::npos);
  // The address already has a fragment, "#old", which must be replaced and not added to.
  const std::string link = ShareLink("https://example.org/grimhollow/index.html#old", code);
  EXPECT_EQ(link, "https://example.org/grimhollow/index.html#level=" + code);

  std::string broken = code;
  // The size is read anew on each pass because the inserts lengthen the string. Position 40 gets a
  // space, 81 a line break, 122 a space again, and so on; the prefix stays in one piece.
  for (size_t at = 40; at < broken.size(); at += 41) broken.insert(at, at % 2 ? "\r\n" : " ");
  std::string escaped = link;
  // %3A is the percent-encoded colon, so the decoder has to find the prefix in this form as well.
  escaped.replace(escaped.find("GH1:"), 4, "GH1%3A");
  const struct {
    const char* What;
    std::string Text;
  } pasted[] = {
      {"the code", code},
      {"the link", link},
      {"the link in a sentence", "Try this one: " + link + ". Good luck!"},
      {"the code in quotes", "\"" + code + "\""},
      {"the code broken by spaces and line breaks", "  " + broken + "\n"},
      {"the link with its colon escaped", escaped},
      {"the prefix in small letters", "gh1:" + code.substr(4)},
  };
  for (const auto& p : pasted) {
    SCOPED_TRACE(p.What);
    std::vector<uint8_t> bytes;
    std::string why;
    // Stops at the first failed decoding, since the comparisons below need its bytes. SCOPED_TRACE
    // names the row in the message.
    ASSERT_TRUE(DecodeLevelCode(p.Text, bytes, why)) << why;
    EXPECT_EQ(bytes, file);
    // The id follows from the package bytes, so one level gets the same id whether it came as a
    // file, a code or a link.
    EXPECT_EQ(SharedLevelId(bytes), SharedLevelId(file));
  }
  // Every length of the last group of characters decodes.
  for (size_t n : {1u, 2u, 3u, 4u, 5u}) {
    // Base64 turns 3 bytes into 4 characters. Without padding, 1 byte takes 2 characters, 2 take
    // 3, 4 take 6 and 5 take 7, so the sizes 1 to 5 cover each possible remainder. These bytes are
    // no package: the code layer carries them without looking inside.
    const std::vector<uint8_t> bytes(n, 0xA7);
    std::vector<uint8_t> back;
    std::string why;
    ASSERT_TRUE(DecodeLevelCode(LevelCode(bytes), back, why)) << n << ": " << why;
    EXPECT_EQ(back, bytes);
  }
}

TEST(SharedLevel, ACodeThatIsNoneIsRefused) {
  // "AAAAA" is one group of four characters plus one left over, and a single character holds 6
  // bits, too few for a byte. The longest case follows from the same ratio: N bytes need about
  // 4N/3 characters, and the 8 extra ones push the code past the limit.
  const struct {
    const char* What;
    std::string Text;
    const char* Why;
    const char* Russian;  // the whole reason in Russian, UTF-8
  } cases[] = {
      {"no prefix", "eNrlVNtq2zAYDitjnSDvIMhN", "no level code", "нет кода уровня (он начинается с GH1:)"},
      {"the prefix alone", "GH1:", "cut short", "код обрезан"},
      {"one character too many for whole bytes", "GH1:AAAAA", "cut short", "код обрезан"},
      {"longer than a 4 MiB package", "GH1:" + std::string(4 * (csMaxSharedFileBytes + 3) / 3 + 8, 'A'),
       "longer than", "код длиннее кода уровня в 4 МБ"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    std::vector<uint8_t> bytes;
    std::string why;
    EXPECT_FALSE(DecodeLevelCode(c.Text, bytes, why));
    EXPECT_NE(why.find(c.Why), std::string::npos) << why;
    // The same string is passed again, so the exact comparison below also fails if the new reason
    // is appended to the English one.
    EXPECT_FALSE(DecodeLevelCode(c.Text, bytes, why, lnRussian));
    EXPECT_EQ(why, c.Russian);
  }
}

TEST(SharedLevel, AStrangersPackageIsRefusedWithItsReason) {
  std::vector<TPackEntry> twoInfos = Good();
  // Differs from "Info.txt" in case alone and must still count as the same name.
  twoInfos.push_back(TextEntry("INFO.TXT", Info()));
  // Some rows depend on the order of the checks or on exact sizes. The oversized file is no pack
  // either, yet its size must be the reason given. The zeros of the zip bomb compress to far less
  // than 4 MiB, so only the limit on the unpacked size can stop them. The long name is 61 letters
  // plus ".dec", 65 bytes, one over the limit.
  const struct {
    const char* What;
    // In the proof past the tick limit, the first count is the largest int64_t, so adding the 5 of
    // the next line would overflow. The bytes C0 AF are a two-byte spelling of "/", which UTF-8
    // forbids because the character fits in one byte.
    std::vector<uint8_t> Bytes;
    // A fragment of the English reason, enough to show that the package was refused for the
    // intended cause and not for another one.
    const char* Why;
    const char* Russian;  // the same reason in Russian, UTF-8
  } cases[] = {
      {"larger than 4 MiB", std::vector<uint8_t>(csMaxSharedFileBytes + 1, 0x78), "larger than 4 MiB",
       "он больше 4 МБ"},
      {"not zlib", {'P', 'K', 3, 4, 0, 0}, "not a pack", "это не пакет игры"},
      {"zlib but no directory", CompressPack({1, 2}), "not a pack", "это не пакет игры"},
      {"a directory past the end", CompressPack({9, 0, 0, 0, 1, 2, 3}), "directory runs past",
       "его оглавление выходит за конец пакета"},
      {"cut short", CutShort(Pack(Good()), 20), "cut short", "он обрезан"},
      {"a zip bomb", CompressPack(std::vector<uint8_t>(csMaxSharedImageBytes + 1, 0)), "more than 64 MiB",
       "в распакованном виде он больше 64 МБ"},
      {"no level", Pack({TextEntry("Info.txt", Info())}), "no level", "в нём нет уровня"},
      {"the menu", Pack({TextEntry("Info.txt", Info()), TextEntry("Level0", kLevel)}), "the menu",
       "его уровень — меню (Level0)"},
      {"two levels", Pack(With(TextEntry("Level3", kLevel))), "two levels", "в нём два уровня, Level12 и Level3"},
      {"no info", Pack({TextEntry("Level12", kLevel)}), "no info", "в нём нет описания (Info.txt)"},
      {"two entries of one name", Pack(twoInfos), "two entries", "в нём две записи с именем \"INFO.TXT\""},
      {"a slash", Pack(With(TextEntry("../evil.dec", "x"))), "path separator",
       "в имени записи \"../evil.dec\" есть разделитель пути"},
      {"a backslash", Pack(With(TextEntry("a\\b.dec", "x"))), "path separator", "есть разделитель пути"},
      {"dot dot", Pack(With(TextEntry("..dec", "x"))), "\"..\"", "в имени записи \"..dec\" есть \"..\""},
      {"a control character", Pack(With(TextEntry("a\nb.dec", "x"))), "control character", "есть управляющий символ"},
      {"a name of 65 bytes", Pack(With(TextEntry(std::string(61, 'a') + ".dec", "x"))), "longer than 64",
       "имя длиннее 64 байт"},
      {"an empty name", Pack(With(TextEntry("", "x"))), "without a name", "запись без имени"},
      {"not ASCII", Pack(With(TextEntry("\xD0\x90.dec", "x"))), "not plain ASCII", "есть знаки не из ASCII"},
      {"a kind no level brings", Pack(With(TextEntry("MegaTex.png", "x"))), "no kind of resource",
       "уровень не может принести ресурс \"MegaTex.png\""},
      {"a program", Pack(With(TextEntry("run.sh", "x"))), "no kind of resource",
       "уровень не может принести ресурс \"run.sh\""},
      {"a sound the game cannot play", Pack(With(TextEntry("Boom.wav", "RIFF....WAVEjunk"))), "Boom.wav",
       "Boom.wav не годится для игры: "},
      {"a level beyond the grid limits",
       Pack({TextEntry("Info.txt", Info()), TextEntry("Level12", "Width=5000\r\nHeight=5000\r\n")}), "Level12",
       "Level12 не годится для игры: "},
      {"a proof with a bad line", Pack(With(TextEntry("Level12.proof", "10 fly\n"))), "proof has a bad line",
       "в доказательстве неверная строка: "},
      {"a proof past the tick limit",
       Pack(With(TextEntry("Level12.proof", "9223372036854775807 -\n5 -\n"))), "proof has a bad line",
       "в доказательстве неверная строка: "},
      {"a damaged ghost", Pack(With(TextEntry("Level12.ghost", "GHOST\r\n\x1a garbage"))), "ghost is damaged",
       "призрак повреждён: "},
      {"an info text that is not UTF-8",
       Pack({TextEntry("Info.txt", "Title=\xC0\xEB\xFF\n" + Info().substr(8)), TextEntry("Level12", kLevel)}),
       "not UTF-8", "описание не в кодировке UTF-8"},
      {"an overlong UTF-8 form",
       Pack({TextEntry("Info.txt", "Title=\xC0\xAF\n" + Info().substr(8)), TextEntry("Level12", kLevel)}),
       "not UTF-8", "описание не в кодировке UTF-8"},
      {"an info text with a control character",
       Pack({TextEntry("Info.txt", "Title=a\x1b[2J\n" + Info().substr(8)), TextEntry("Level12", kLevel)}),
       "control character", "в описании есть управляющий символ"},
      {"an info text without a level hash",
       Pack({TextEntry("Info.txt", "Title=T\n"), TextEntry("Level12", kLevel)}), "no level hash",
       "в описании нет хеша уровня"},
      {"a huge info text",
       Pack({TextEntry("Info.txt", Info() + "Description=" + std::string(5000, 'a') + "\n"),
             TextEntry("Level12", kLevel)}),
       "info text is larger", "описание длиннее 4096 байт"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    TSharedLevel level;
    std::string why;
    EXPECT_FALSE(DecodeSharedLevel(c.Bytes, level, why));
    EXPECT_NE(why.find(c.Why), std::string::npos) << why;
    EXPECT_FALSE(DecodeSharedLevel(c.Bytes, level, why, lnRussian));
    // Searched for, not compared whole: several rows give only the part before a variable detail,
    // or leave out the entry's name.
    EXPECT_NE(why.find(c.Russian), std::string::npos) << why;
  }
  // The counterpart of the table: the unchanged package is accepted, so the rows built from Good()
  // fail because of what they change.
  TSharedLevel level;
  std::string why;
  EXPECT_TRUE(DecodeSharedLevel(Pack(Good()), level, why)) << "the fixture itself: " << why;
}

// Every file below a folder, as relative paths.
std::vector<std::string> FilesUnder(const std::string& AFolder) {
  std::vector<std::string> files;
  std::error_code ec;
  // Folders are listed as well as files, so the counts in the tests include "Levels" and the
  // level's own folder. The error_code forms keep a missing or unreadable folder from throwing;
  // the walk just ends there.
  for (fs::recursive_directory_iterator it(AFolder, ec), end; !ec && it != end; it.increment(ec))
    files.push_back(fs::relative(it->path(), AFolder).string());
  // Directory order is unspecified, and the tests compare whole lists.
  std::sort(files.begin(), files.end());
  return files;
}

TEST(SharedLevelInstall, APackageGetsAFolderOfItsOwnOnce) {
  // The slash at the end is needed because paths are built by plain concatenation, as in app +
  // "big.txt".
  const std::string app = testing_support::MakeTempDir() + "/";
  TSharedLevel s = Sample();
  s.Proof.clear();  // the proof's run needs a game; an unproven level installs all the same
  const std::vector<uint8_t> bytes = EncodeSharedLevel(s);
  std::string id, line;
  ASSERT_EQ(InstallSharedLevel(app, "dark.grimlevel", bytes, id, line), TInstallResult::Installed) << line;
  EXPECT_EQ(id, SharedLevelId(bytes));
  EXPECT_NE(line.find("unproven"), std::string::npos) << line;
  EXPECT_EQ(FilesUnder(app), (std::vector<std::string>{"Levels", "Levels/" + id, "Levels/" + id + "/Check.ini",
                                                       "Levels/" + id + "/Level.grimlevel"}));
  // Another source name with the same bytes: a level counts as installed by its content, not by
  // what its file was called.
  EXPECT_EQ(InstallSharedLevel(app, "again", bytes, id, line), TInstallResult::AlreadyInstalled) << line;
  EXPECT_EQ(FilesUnder(app).size(), 4u);

  std::vector<TInstalledLevel> listed = ListInstalledLevels(app);
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].Package.Info.Title, s.Info.Title);
  EXPECT_FALSE(listed[0].Proven);
  EXPECT_EQ(listed[0].BestTicks, 0);
  std::string why;
  // Saving a best adds one entry to the level's folder, which is why the count further down is 5
  // and no longer 4.
  ASSERT_TRUE(SaveInstalledBest(listed[0].Folder, 1234, "", why)) << why;
  // Looks the level up afresh by its id, so the 1234 checked next is not just the value from the
  // earlier listing.
  ASSERT_TRUE(FindInstalledLevel(app, id, listed[0]));
  EXPECT_EQ(listed[0].BestTicks, 1234);

  // A refused package changes nothing that is there.
  std::vector<uint8_t> bad = Pack(With(TextEntry("../x.dec", "x")));
  EXPECT_EQ(InstallSharedLevel(app, "bad.grimlevel", bad, id, line), TInstallResult::Refused);
  // rfind() with position 0 tests only the start of the string: the line must begin with the
  // source name and this phrase.
  EXPECT_EQ(line.rfind("bad.grimlevel: not a shared level: ", 0), 0u) << line;
  EXPECT_EQ(FilesUnder(app).size(), 5u);

  // Takes the id from the listing because the variable id was also handed to the refused install
  // above.
  ASSERT_TRUE(RemoveInstalledLevel(app, listed[0].Id, why)) << why;
  EXPECT_EQ(FilesUnder(app), std::vector<std::string>{"Levels"});
  // An id holding path steps must be refused, or a removal could reach outside the Levels folder.
  EXPECT_FALSE(RemoveInstalledLevel(app, "../../etc", why));
}

// The full disk is imitated with a limit on the size of a written file, so the test needs no
// special disk. The install must then take back the folder and the small file it had already made.
TEST(SharedLevelInstall, AFullDiskLeavesNoHalfFolder) {
  const std::string app = testing_support::MakeTempDir() + "/";
  TSharedLevel s = Sample();
  s.Proof.clear();
  // Room for the small check file but not for the package: the second write fails.
  s.Resources.push_back(TPackEntry{"Big.wav", testing_support::MonoWav(22050, 200000, 0)});
  uint32_t noise = 12345;  // samples that do not compress
  // Starts behind the 44 bytes of a plain WAV header, which must stay intact for the entry to pass
  // as a playable sound.
  for (size_t i = 44; i < s.Resources.back().Bytes.size(); ++i) {
    // A linear congruential step that wraps at 32 bits, well defined for unsigned numbers. The top
    // byte is used because the low bits of such a generator repeat after short periods, which
    // would compress well.
    noise = noise * 1103515245u + 12345u;
    s.Resources.back().Bytes[i] = static_cast<uint8_t>(noise >> 24);
  }
  const std::vector<uint8_t> bytes = EncodeSharedLevel(s);
  // Guards the test itself: a package within the limit would install, and nothing would be shown.
  ASSERT_GT(bytes.size(), 4096u);
  struct rlimit old {};
  getrlimit(RLIMIT_FSIZE, &old);
  // Writing past the limit raises SIGXFSZ, which ends the process by default. With the signal
  // ignored, the write returns an error that the install can handle.
  const auto oldSignal = signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  // Only the soft limit is lowered. The hard one stays, so the old value can be set again without
  // privileges.
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string id, line;
  // The result is kept and checked later. The limit holds for the whole process, so it and the
  // signal handler are restored before anything is expected or printed.
  const TInstallResult result = InstallSharedLevel(app, "big.grimlevel", bytes, id, line);
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldSignal);
  EXPECT_EQ(result, TInstallResult::Failed) << line;
  EXPECT_EQ(line.rfind("big.grimlevel: cannot install it: ", 0), 0u) << line;
  // The Levels folder itself may stay; the level's folder inside it may not.
  EXPECT_EQ(FilesUnder(app), std::vector<std::string>{"Levels"});
  EXPECT_TRUE(ListInstalledLevels(app).empty());
}

TEST(SharedLevelInstall, AFileOrATextWithItsCodeReadsAsThePackage) {
  const std::string dir = testing_support::MakeTempDir();
  const std::vector<uint8_t> bytes = EncodeSharedLevel(Sample());
  // Building the string from a range keeps zero bytes, where a C string would end at the first
  // one.
  testing_support::WriteTextFile(dir + "/a.grimlevel", std::string(bytes.begin(), bytes.end()));
  // The code stands between other text, so the reader has to find it and not expect it at the
  // start of the file.
  testing_support::WriteTextFile(dir + "/code.txt", "Here:\n" + LevelCode(bytes) + "\n");
  for (const char* name : {"/a.grimlevel", "/code.txt"}) {
    std::vector<uint8_t> read;
    std::string why;
    ASSERT_TRUE(ReadPackageFile(dir + name, read, why)) << name << ": " << why;
    EXPECT_EQ(read, bytes) << name;
  }
  std::vector<uint8_t> read;
  std::string why;
  EXPECT_FALSE(ReadPackageFile(dir + "/missing.grimlevel", read, why));
  EXPECT_FALSE(ReadPackageFile(dir, read, why)) << "a folder is no package";
}

TEST(SharedLevelInstall, WhatIsSaidOfAPackageIsInThePlayersLanguage) {
  const std::string app = testing_support::MakeTempDir() + "/";
  TSharedLevel s = Sample();
  s.Proof.clear();
  const std::vector<uint8_t> bytes = EncodeSharedLevel(s);
  const std::vector<uint8_t> bad = Pack({TextEntry("Level12", kLevel)});
  const std::string folder = InstalledLevelsFolder(app) + SharedLevelId(bytes) + "/";
  // 10 MiB of spaces is beyond a 4 MiB package and also beyond its code, which takes about 5.6
  // million characters. The size is therefore the reason, not the missing code.
  testing_support::WriteTextFile(app + "big.txt", std::string(10u << 20, ' '));
  // A folder named like a package: the extension alone must not make it pass for a file.
  fs::create_directories(app + "dir.grimlevel");
  const struct {
    const char* Source;
    // A reference to one of the two vectors above, which outlive the table, so the rows share the
    // bytes without copying them.
    const std::vector<uint8_t>& Bytes;
    TLanguage Language;
    std::string Line;  // UTF-8
  } cases[] = {
      {"hall.grimlevel", bytes, lnRussian,
       "hall.grimlevel: \"Тёмный зал\" установлен в " + folder + " (не доказан: в нём нет доказательства)"},
      {"again.grimlevel", bytes, lnRussian, "again.grimlevel: \"Тёмный зал\" уже установлен в " + folder},
      {"again.grimlevel", bytes, lnEnglish, "again.grimlevel: \"Тёмный зал\" is installed already, in " + folder},
      {"bad.grimlevel", bad, lnRussian, "bad.grimlevel: уровень не принят: в нём нет описания (Info.txt)"},
      {"bad.grimlevel", bad, lnEnglish, "bad.grimlevel: not a shared level: it has no info text (Info.txt)"},
  };
  // The order of the rows matters: the first one installs the level, and the two "again" rows
  // expect to find it there.
  for (const auto& c : cases) {
    std::string id, line;
    InstallSharedLevel(app, c.Source, c.Bytes, id, line, c.Language);
    EXPECT_EQ(line, c.Line);
  }

  const struct {
    std::string Path;
    const char* English;
    const char* Russian;
  } files[] = {
      {app + "missing.grimlevel", "no such file", "нет такого файла"},
      {app + "dir.grimlevel", "it is a folder, not a file", "это папка, а не файл"},
      {app + "big.txt", "it is larger than 4 MiB", "он больше 4 МБ"},
  };
  for (const auto& f : files) {
    std::vector<uint8_t> read;
    std::string english, russian;
    EXPECT_FALSE(ReadPackageFile(f.Path, read, english, lnEnglish));
    // Reads the same path a second time, so only the language can make the two reasons differ.
    EXPECT_FALSE(ReadPackageFile(f.Path, read, russian, lnRussian));
    EXPECT_EQ(english, f.English) << f.Path;
    EXPECT_EQ(russian, f.Russian) << f.Path;
  }
  std::string why;
  EXPECT_FALSE(RemoveInstalledLevel(app, "../../etc", why, lnRussian));
  EXPECT_EQ(why, "нет установленного уровня с таким именем");
}

TEST(SharedLevelTimes, TheAuthorsGhostRacesUntilHisTimeIsBeaten) {
  const std::string folder = testing_support::MakeTempDir() + "/";
  // The player's own ghost lies in the folder with 25 poses, while the author's is passed in as
  // text with 40. The pose count then tells which one was chosen.
  testing_support::WriteTextFile(folder + "Best.ghost", Ghost(25));
  const uint64_t hash = LevelFileHash(kLevel);
  // The author's time is 800 ticks in every row. A best of 900 or 800 keeps his ghost, so a tie is
  // not yet a win, and 700 switches to the player's. A best of 0 means no time yet, not the
  // fastest one: the last row shows no ghost although Best.ghost exists.
  const struct {
    const char* What;
    int64_t Best;
    bool Author;
    size_t Poses;  // 40 the author's, 25 the player's, 0 none
  } cases[] = {
      {"not yet played", 0, true, 40},
      {"slower than the author", 900, true, 40},
      {"as fast as the author", 800, true, 40},
      {"faster than the author", 700, true, 25},
      {"a level without the author's ghost", 900, false, 25},
      {"neither", 0, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    TTimeTrial trial;
    // A best of the player's own game, set before entering: it must be hidden during the shared
    // level and be back after it.
    trial.Best.Levels[3] = 555;
    trial.EnterShared(folder, 12, hash, c.Best, c.Author ? Ghost() : std::string(), 800, "Long Hall");
    EXPECT_TRUE(trial.PlayingShared());
    EXPECT_EQ(trial.Best.Level(12), c.Best);
    EXPECT_EQ(trial.Best.Level(3), 0) << "the player's own best shows in a shared level";
    const auto ghost = trial.Ghosts.find(12);
    // A missing map entry counts as 0 poses, so "no ghost" fits the same comparison as the other
    // rows.
    EXPECT_EQ(ghost == trial.Ghosts.end() ? 0u : ghost->second.Poses.size(), c.Poses);
    trial.LeaveShared();
    EXPECT_EQ(trial.Best.Level(3), 555) << "the player's own best did not come back";
    EXPECT_EQ(trial.Ghosts.count(12), 0u);
  }
}

// The player knows a shared level by its title: its new best says that, not the number it plays as.
TEST(SharedLevelTimes, ANewBestInASharedLevelNamesItsTitle) {
  const std::string folder = testing_support::MakeTempDir() + "/";
  TTimeTrial trial;
  trial.EnterShared(folder, 77, LevelFileHash(kLevel), 0, std::string(), 800, "Long Hall");
  trial.Timer.Enter(77);
  // One tick is enough for a time above 0. A tick lasts 16 ms, and 0.016 s is cut, not rounded up,
  // to the 0:00.01 expected below.
  trial.Timer.Tick();
  trial.LevelFinished();
  EXPECT_EQ(trial.NewBest.Level, 77);
  EXPECT_EQ(trial.NewBest.Title, "Long Hall");
  EXPECT_EQ(NewBestText(trial.NewBest, lnEnglish), "New best for \"Long Hall\": 0:00.01!");
  trial.LeaveShared();
  // Level 3 has no best in this fresh trial, so finishing it sets a new one, and that one must
  // carry no title.
  trial.Timer.Enter(3);
  trial.Timer.Tick();
  trial.LevelFinished();
  EXPECT_EQ(trial.NewBest.Title, "") << "the title stayed on after the shared level was left";
}

}  // namespace
