// Shared levels checked on the real pack: level 1 shared as a mod's level 20 with its replay as
// the proof is proven at the replay's own time, in the game's process as in grimhollow-sim
// --shared; a level changed after its proof is unproven (exit 1); scdpack share makes the
// package and prints its code, and refuses a level without a proof that reaches the exit.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "engine/InputScript.h"
#include "engine/Settings.h"
#include "engine/Sound.h"
#include "engine/Storage.h"
#include "game/Game.h"
#include "game/Level.h"
#include "game/ProofRun.h"
#include "game/SharedLevel.h"
#include "game/SharedLevels.h"
#include "game/SharedPlay.h"
#include "game/TimeTrial.h"
#include "sim/SimRun.h"
#include "support/TestSupport.h"

namespace {

using testing_support::ReadTextFile;
using testing_support::WriteTextFile;

// Returns the level's bytes unchanged, line endings included, because the level hash is taken over
// them. The checks are EXPECT and not ASSERT, since ASSERT needs a function returning void; a
// level that is not found comes back as an empty string.
std::string Level1() {
  std::vector<TPackEntry> entries;
  EXPECT_TRUE(testing_support::ReadPackEntries(RealPackPath(), entries));
  for (const TPackEntry& e : entries)
    if (e.Name == "Level1") return std::string(e.Bytes.begin(), e.Bytes.end());
  return std::string();
}

std::string Proof() { return ReadTextFile(ReplayFolder() + "/Level1.txt"); }

// The hash is a parameter of its own so that a test can pair a level with the hash of another
// text, which is how a level changed after its proof is made here. The number is 20 although the
// text is that of level 1.
TSharedLevel Shared(const std::string& ALevel, uint64_t AHash) {
  TSharedLevel s;
  s.Number = 20;
  s.Level = ALevel;
  s.Proof = Proof();
  s.Info.Title = "First steps";
  s.Info.Author = "Ann";
  s.Info.Version = "1";
  s.Info.LevelHash = AHash;
  return s;
}

// Level 1 with a wall of rock three cells right of the spawn: its replay runs into it.
std::string Walled(std::string ALevel) {
  std::vector<size_t> starts{0};
  // Stops one short of the end, so a final newline adds no empty row: "ab\ncd\n" gives the starts
  // 0 and 3.
  for (size_t i = 0; i + 1 < ALevel.size(); ++i)
    if (ALevel[i] == '\n') starts.push_back(i + 1);
  size_t row = 0, column = 0;
  for (size_t r = 0; r < starts.size(); ++r) {
    // The search runs on to the end of the text, so a hit counts for this row only if it lies
    // before the next row's start. The last row has no such limit.
    const size_t at = ALevel.find('@', starts[r]);
    if (at != std::string::npos && (r + 1 == starts.size() || at < starts[r + 1])) {
      row = r;
      column = at - starts[r];
      break;
    }
  }
  // Overwrites five cells, the spawn's row and the four above it, so with '@' at row 10 and column
  // 5 rows 6 to 10 get rock at column 8. Cells are replaced and not inserted, which keeps the
  // width. The spawn needs at least four rows above it: with fewer, the unsigned subtraction
  // wraps, the loop does not run and the text comes back unchanged.
  for (size_t r = row - 4; r <= row; ++r) ALevel[starts[r] + column + 3] = '#';
  return ALevel;
}

// "Level 1: 0:14.65 (916 ticks)": the replay's own time, as --times reports it.
std::string ReplayTime(int64_t& Ticks) {
  const SimResult r = RunSim({"--pack", RealPackPath(), "--level", "1", "--input", ReplayFolder() + "/Level1.txt",
                              "--times"});
  std::smatch m;
  const std::regex line("Level 1: ([0-9:.]+) \\(([0-9]+) ticks\\)");
  // On failure Ticks keeps the caller's value and the returned text says what was printed instead.
  // The caller starts Ticks at 0 and shows that text when it is not above 0.
  if (!std::regex_search(r.Out, m, line)) return "no time in: " + r.Out;
  Ticks = std::stoll(m[2]);
  return m[1];
}

// Each call makes a new folder, so packages with the same name do not overwrite each other. The
// string is built from iterators and keeps zero bytes of the encoded package.
std::string WritePackage(const TSharedLevel& ALevel, const std::string& AName) {
  const std::string path = testing_support::MakeTempDir() + "/" + AName;
  const std::vector<uint8_t> bytes = EncodeSharedLevel(ALevel);
  WriteTextFile(path, std::string(bytes.begin(), bytes.end()));
  return path;
}

TEST(SharedRunner, AProofIsCheckedInTheGameAsInTheRunner) {
  int64_t ticks = 0;
  const std::string time = ReplayTime(ticks);
  ASSERT_GT(ticks, 0) << time;
  const std::string level = Level1();
  ASSERT_FALSE(level.empty());
  const std::string walled = Walled(level);
  // Proves that the wall was really built; otherwise the blocked and stale cases below would run
  // on the unchanged level.
  ASSERT_NE(walled, level);

  std::vector<TPackEntry> entries;
  ASSERT_TRUE(testing_support::ReadPackEntries(RealPackPath(), entries));
  testing_support::StartServices(entries);
  // The check plays the proof inside this process, using the same globals as the game. That is why
  // the expectations after it look at KeepTimes, LevelExitAction and the storage layer: each must
  // be back to normal for the player's next level.
  const TProofResult proven = CheckSharedProof(Shared(level, LevelFileHash(level)));
  EXPECT_TRUE(proven.Reached) << proven.Why;
  EXPECT_EQ(proven.Ticks, ticks);
  EXPECT_EQ(ProofVerdict(proven), "proven, " + time);
  EXPECT_TRUE(KeepTimes) << "the check left the player's times switched off";
  EXPECT_FALSE(LevelExitAction) << "the check left its exit behind";
  EXPECT_FALSE(Storage->SharedLayerActive()) << "the package still answers after the check";

  // Both cases use the same walled text and differ only in the hash. With its own hash the proof
  // is played and stops at the rock; with the hash of the open level the package is refused for
  // the mismatch, which is a different reason.
  const TProofResult blocked = CheckSharedProof(Shared(walled, LevelFileHash(walled)));
  EXPECT_FALSE(blocked.Reached);
  EXPECT_EQ(blocked.Why, "the proof does not reach the exit");
  EXPECT_EQ(ProofVerdict(blocked), "unproven");
  const TProofResult stale = CheckSharedProof(Shared(walled, LevelFileHash(level)));
  EXPECT_FALSE(stale.Reached);
  EXPECT_EQ(stale.Why, "its level is not the one its proof was made on");
  testing_support::StopServices();

  const struct {
    const char* What;
    TSharedLevel Level;
    int Exit;
    std::string Out, Err;
  } runs[] = {
      {"proven", Shared(level, LevelFileHash(level)), 0, "proven, " + time, ""},
      {"a wall in the way", Shared(walled, LevelFileHash(walled)), 1, "unproven", "the proof does not reach the exit"},
      {"changed after its proof", Shared(walled, LevelFileHash(level)), 1, "unproven",
       "its level is not the one its proof was made on"},
  };
  for (const auto& run : runs) {
    SCOPED_TRACE(run.What);
    const SimResult r = RunSim({"--pack", RealPackPath(), "--shared", WritePackage(run.Level, "x.grimlevel")});
    EXPECT_EQ(r.ExitCode, run.Exit) << r.Err;
    EXPECT_NE(r.Out.find("\"First steps\" by Ann: " + run.Out), std::string::npos) << r.Out;
    // An empty Err is found in any text, so the proven row asks nothing of standard error.
    EXPECT_NE(r.Err.find(run.Err), std::string::npos) << r.Err;
  }
  const std::string bad = testing_support::MakeTempDir() + "/bad.grimlevel";
  WriteTextFile(bad, "not a level");
  const SimResult r = RunSim({"--pack", RealPackPath(), "--shared", bad});
  // A file that cannot be decoded gives 2, as bad arguments do, while a readable level whose proof
  // fails gives 1. A caller can tell the two apart by the code alone.
  EXPECT_EQ(r.ExitCode, 2);
  EXPECT_NE(r.Err.find("bad.grimlevel: not a shared level: "), std::string::npos) << r.Err;
}

TEST(SharedRunner, APlayedSharedLevelAnswersOnlyWhilePlayedAndKeepsItsTimesInItsFolder) {
  std::vector<TPackEntry> entries;
  ASSERT_TRUE(testing_support::ReadPackEntries(RealPackPath(), entries));
  testing_support::StartServices(entries);
  const std::string app = Settings->AppPath();
  // The player's own mod has a level 20 and a torch of that name: neither may reach the package.
  const std::string mod = testing_support::MakeTempDir();
  // This level is 5 cells wide and the shared one 60, so the width shows which of the two was
  // loaded. In the same way, "Cobweb" in Torch2.dec marks the mod's copy and "Torch01" the
  // package's.
  WriteTextFile(mod + "/Level20", "#####\r\n#@.x#\r\n#####\r\nWidth=5\r\nHeight=3\r\n");
  WriteTextFile(mod + "/Torch2.dec", "Count=1\r\nFrame1_Spr=Cobweb\r\n");
  Storage->UseModFolder(mod, true, [](const std::string&) {});
  TSharedLevel shared = Shared(Level1(), LevelFileHash(Level1()));
  shared.Resources.push_back(testing_support::TextEntry("Torch2.dec", "Count=1\r\nFrame1_Spr=Torch01\r\n"));
  shared.Resources.push_back(TPackEntry{"Creak.wav", testing_support::MonoWav(22050, 200, 150)});
  const std::vector<uint8_t> bytes = EncodeSharedLevel(shared);
  std::string id, line;
  ASSERT_EQ(InstallSharedLevel(app, "first.grimlevel", bytes, id, line), TInstallResult::Installed) << line;
  TheGame.Create();
  TInstalledLevel installed;
  ASSERT_TRUE(FindInstalledLevel(app, id, installed));
  EXPECT_TRUE(installed.Proven) << line;
  // Taken before any play, to be compared after both runs.
  const int32_t lastLevel = TheGame.LastLevel();

  TScriptSteps steps;
  std::string error;
  // The steps are parsed once and played in both attempts, so the second run takes the same time
  // as the first and races its ghost.
  ASSERT_TRUE(ParseInputScript(Proof(), "proof", steps, error)) << error;
  for (int attempt = 0; attempt < 2; ++attempt) {
    SCOPED_TRACE(attempt);
    bool exited = false;
    // The record is looked up again for each attempt, so that the second one sees what the first
    // left in the level's folder.
    ASSERT_TRUE(FindInstalledLevel(app, id, installed));
    ASSERT_TRUE(PlaySharedLevel(installed, [&exited]() { exited = true; }));
    TMemoryStream torch;
    // The checks from here to the ghost must come before the steps are played: reaching the exit
    // takes the package's layer away, and the same name is then answered by the mod again.
    ASSERT_TRUE(Storage->GetRes("Torch2.dec", torch));
    EXPECT_NE(torch.RemainingAsString().find("Torch01"), std::string::npos) << "the player's mod answered";
    EXPECT_EQ(Level.Width, 60) << "the player's own level 20 was loaded";
    // A frame naming the level's own sound has one, as in its maker's game.
    EXPECT_GT(Sound->GetIdByName("Creak.wav"), 0);
    // The package brings no ghost: the first run has none to race, the second its own best.
    EXPECT_EQ(TimeTrial.Ghost != nullptr, attempt == 1);
    // Stops as soon as the exit callback has set the flag, so steps left over in the proof are not
    // played into whatever follows the level.
    PlayScriptSteps(steps, [&exited]() { return exited; });
    EXPECT_TRUE(exited);
    EXPECT_EQ(SharedLevelPlaying(), "");
    // A new stream replaces the one already read, so that the text is read from its start.
    ASSERT_TRUE(Storage->GetRes("Torch2.dec", torch = TMemoryStream{}));
    EXPECT_NE(torch.RemainingAsString().find("Cobweb"), std::string::npos) << "the package still answers";
  }
  ASSERT_TRUE(FindInstalledLevel(app, id, installed));
  // The best time comes from playing the proof itself, so it must equal the time found when the
  // level was installed.
  EXPECT_EQ(installed.BestTicks, installed.ProvenTicks);
  EXPECT_TRUE(std::filesystem::exists(installed.Folder + "Best.ghost"));
  EXPECT_EQ(TheGame.LastLevel(), lastLevel) << "a shared level counted as the player's progress";
  for (const char* own : {"Times.ini", "Level20.ghost", "Level1.ghost"})
    EXPECT_FALSE(std::filesystem::exists(app + own)) << own << " was written outside the level's folder";
  EXPECT_EQ(TimeTrial.Best.Level(20), 0) << "the shared best leaked into the player's own";
  testing_support::StopServices();
}

struct TRun {
  // Stays -1 if the command could not be started, and is set to -1 again if it was ended by a
  // signal, so it never looks like an exit code of the tool.
  int Code = -1;
  std::string Out;
};

TRun Scdpack(const std::string& AArgs, const std::string& AAppData) {
  // APPDATA is set for this one command only, leaving the test's own environment alone. Single
  // quotes let paths hold spaces, and 2>&1 puts errors into the same text as normal output.
  const std::string cmd = "APPDATA='" + AAppData + "' '" + GRIMHOLLOW_BINARY_DIR + "/tools/scdpack' " + AArgs + " 2>&1";
  TRun r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  // Reads to the end of the output before pclose, which waits for the tool to finish; bytes are
  // added by count, so their content does not matter.
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) r.Out.append(buf, n);
  const int status = pclose(p);
  r.Code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

TEST(SharedRunner, ScdpackSharesAModLevelWithItsProofAndPrintsItsCode) {
  const std::string mod = testing_support::MakeTempDir(), app = testing_support::MakeTempDir();
  const std::string out = testing_support::MakeTempDir() + "/first.grimlevel";
  const std::string pack = "--pack '" + RealPackPath() + "' ";
  // The decor names a sprite and a sound besides its own file. Only Torch2.dec is expected in the
  // package, which shows that names the pack already provides are left out.
  WriteTextFile(mod + "/Torch2.dec", "Count=1\r\nFrame1_Spr=Torch01\r\nFrame1_Snd=Step\r\n");
  WriteTextFile(mod + "/Level20", Level1() + "Decor90=Torch2.dec@(100,100)\r\n");

  // With no Level20.proof in the mod's folder yet, sharing must stop with exit code 1 and tell the
  // author how to make one.
  TRun r = Scdpack("share --mod '" + mod + "' --level 20 " + pack + "'" + out + "'", app);
  EXPECT_EQ(r.Code, 1) << r.Out;
  EXPECT_NE(r.Out.find("play it to the exit and press Ctrl+P first"), std::string::npos) << r.Out;

  WriteTextFile(mod + "/Level20.proof", Proof());
  r = Scdpack("share --mod '" + mod + "' --level 20 " + pack + "--title 'First steps' --author Ann '" + out + "'", app);
  ASSERT_EQ(r.Code, 0) << r.Out;
  const std::string file = ReadTextFile(out);
  // The code is worked out again from the bytes on disk, so the printed one must belong to the
  // finished file.
  const std::string code = LevelCode(std::vector<uint8_t>(file.begin(), file.end()));
  EXPECT_NE(r.Out.find(code + "\n"), std::string::npos) << "the printed code is not the file's";
  TSharedLevel back;
  std::string why;
  ASSERT_TRUE(DecodeSharedLevel(std::vector<uint8_t>(file.begin(), file.end()), back, why)) << why;
  EXPECT_EQ(back.Info.Title, "First steps");
  EXPECT_EQ(back.Info.Author, "Ann");
  EXPECT_TRUE(back.LevelMatchesInfo());
  EXPECT_EQ(back.Proof, Proof());
  ASSERT_EQ(back.Resources.size(), 1u) << "only the decor the pack lacks travels";
  EXPECT_EQ(back.Resources[0].Name, "Torch2.dec");

  // The level changed after its proof: the proof no longer holds, and nothing is written.
  WriteTextFile(mod + "/Level20", Walled(Level1()));
  const std::string other = testing_support::MakeTempDir() + "/walled.grimlevel";
  r = Scdpack("share --mod '" + mod + "' --level 20 " + pack + "'" + other + "'", app);
  EXPECT_EQ(r.Code, 1) << r.Out;
  EXPECT_NE(r.Out.find("the proof does not reach the exit"), std::string::npos) << r.Out;
  EXPECT_FALSE(std::filesystem::exists(other));
}

}  // namespace
