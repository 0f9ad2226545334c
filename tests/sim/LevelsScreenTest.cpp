// The Levels screen on the real pack: which levels it offers (the chain up to the furthest
// reached, the mod's levels past the shipped chain, installed shared levels with their proof,
// best and the author's ghost), and what its keys do: Delete asks before it removes, Ctrl+V's
// text installs a code, Enter plays, and a shared level's exit comes back to the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Files.h"
#include "engine/Input.h"
#include "engine/InputScript.h"
#include "engine/Settings.h"
#include "engine/Storage.h"
#include "engine/Text.h"
#include "game/BestTimes.h"
#include "game/Game.h"
#include "game/GhostTrack.h"
#include "game/Level.h"
#include "game/LevelsScreen.h"
#include "game/OptionsScreen.h"
#include "game/ProofRun.h"
#include "game/RunTimer.h"
#include "game/SharedLevel.h"
#include "game/SharedLevels.h"
#include "game/SharedPlay.h"
#include "platform/Keys.h"
#include "sim/SimRun.h"
#include "support/FixedOptionsHost.h"
#include "support/TestSupport.h"

namespace {

using testing_support::ReadTextFile;
using testing_support::WriteTextFile;

// Takes the first entry with the given name and gives its bytes back as text. A name that isn't in
// the pack gives an empty string rather than a failure, so a mistyped name shows up only later, in
// whatever uses the level text.
std::string PackLevel(const std::vector<TPackEntry>& AEntries, const std::string& AName) {
  for (const TPackEntry& e : AEntries)
    if (e.Name == AName) return std::string(e.Bytes.begin(), e.Bytes.end());
  return std::string();
}

// Builds an installable package in memory. The proof is the replay of Level1 whatever ALevel
// holds, so AProof makes sense only with Level1's text; the tests package Level3 without one.
std::vector<uint8_t> Package(const std::string& ALevel, const std::string& ATitle, bool AProof, bool AGhost) {
  TSharedLevel s;
  s.Number = 30;
  s.Level = ALevel;
  if (AProof) s.Proof = ReadTextFile(ReplayFolder() + "/Level1.txt");
  s.Info.Title = ATitle;
  s.Info.Author = "Ann";
  s.Info.LevelHash = LevelFileHash(ALevel);
  // One default pose is enough for the level to count as having an author's ghost. The track is
  // encoded with the same number and level hash as the package around it.
  if (AGhost) {
    TGhostTrack track;
    track.Add(TGhostPose{});
    s.Ghost = track.Encode(30, s.Info.LevelHash);
  }
  return EncodeSharedLevel(s);
}

// One press and release of a key, each a tick of the game.
void Press(int AVk) {
  // The order within a tick matters: the key event is noted first, Input takes it in, and only
  // then does the game update and see it. The release gets its own tick, so the next Press is a
  // new press.
  for (bool down : {true, false}) {
    platform::NoteKeyEvent(AVk, down);
    Input.Update(TPoint{320, 240}, 0);
    TheGame.Update();
  }
}

// Gives each test a game standing in the menu, with the real pack's entries and a mod folder
// holding one extra level. The tests go through the global services, so nothing here works before
// StartServices.
class LevelsScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testing_support::ReadPackEntries(RealPackPath(), FEntries));
    testing_support::StartServices(FEntries);
    FMod = testing_support::MakeTempDir();
    // Level40 is a copy of the pack's Level2 under a number past the shipped chain, which is why
    // the tests expect it as "Mod level 40" even for a player with no progress.
    WriteTextFile(FMod + "/Level40", PackLevel(FEntries, "Level2"));
    Storage->UseModFolder(FMod, true, [](const std::string&) {});
    // Set before Create, so that the game starts in the menu and not in the intro.
    Settings->SetValue("Game", "ShowIntro", false);
    TheGame.Create();
  }
  // OptionsHost may have been pointed at an object local to a test, so the global is cleared here.
  // The services go last, after the screens and the shared level have been ended.
  void TearDown() override {
    OptionsScreen.Close();
    OptionsHost = nullptr;
    LevelsScreen.Close();
    EndSharedLevel();
    testing_support::StopServices();
  }
  std::vector<TPackEntry> FEntries;
  std::string FMod;
};

// Calls LevelChoices directly with made-up progress and times, so no level has to be played to get
// each kind of row.
TEST_F(LevelsScreenTest, OffersTheChainToTheFurthestLevelTheModsLevelsAndTheInstalledOnes) {
  const std::string app = Settings->AppPath();
  std::string id, line;
  ASSERT_EQ(InstallSharedLevel(app, "a", Package(PackLevel(FEntries, "Level1"), "Alpha", true, true), id, line),
            TInstallResult::Installed)
      << line;
  TheGame.Create();
  ASSERT_EQ(InstallSharedLevel(app, "b", Package(PackLevel(FEntries, "Level3"), "Beta", false, false), id, line),
            TInstallResult::Installed)
      << line;
  TBestTimes best;
  // Only level 1 gets a time, so level 2 reads "not finished" once it is offered. With Furthest 0
  // the time shows nowhere, as level 1 isn't offered at all.
  best.OfferLevel(1, 916);
  std::vector<TInstalledLevel> shared = ListInstalledLevels(app);
  ASSERT_EQ(shared.size(), 2u);
  // The proof's time is read back, not written down, so the expected rows follow the replay when
  // it is made again. The cases rely on shared[0] being Alpha.
  const int64_t proven = shared[0].ProvenTicks;
  ASSERT_GT(proven, 0);

  // Furthest sets how many chain levels are listed, and AlphaBest 0 means no time of the player's
  // own. "race the author" stays until that time beats the proof: proven + 5 keeps it, proven - 1
  // drops it.
  const struct {
    const char* What;
    int32_t Furthest;
    int64_t AlphaBest;
    std::vector<std::string> Rows;
    TLanguage Language = lnEnglish;
  } cases[] = {
      {"a fresh player", 0, 0,
       {"Mod level 40|not finished", "Alpha by Ann|proven " + FormatTicks(proven) + ", race the author",
        "Beta by Ann|unproven"}},
      {"two levels reached", 2, 0,
       {"Level 1|best " + FormatTicks(916) + ", ghost", "Level 2|not finished", "Mod level 40|not finished",
        "Alpha by Ann|proven " + FormatTicks(proven) + ", race the author", "Beta by Ann|unproven"}},
      {"the author beaten", 1, proven - 1,
       {"Level 1|best " + FormatTicks(916) + ", ghost", "Mod level 40|not finished",
        "Alpha by Ann|proven " + FormatTicks(proven) + ", you " + FormatTicks(proven - 1), "Beta by Ann|unproven"}},
      {"the author not yet beaten", 1, proven + 5,
       {"Level 1|best " + FormatTicks(916) + ", ghost", "Mod level 40|not finished",
        "Alpha by Ann|proven " + FormatTicks(proven) + ", you " + FormatTicks(proven + 5) + ", race the author",
        "Beta by Ann|unproven"}},
      {"in Russian", 1, proven + 5,
       {"Уровень 1|рекорд " + FormatTicks(916) + ", призрак", "Уровень мода 40|не пройден",
        "Alpha — Ann|доказан " + FormatTicks(proven) + ", вы " + FormatTicks(proven + 5) + ", обгоните автора",
        "Beta — Ann|не доказан"},
       lnRussian},
  };
  // The rows speak the language they are asked for, whatever the game's.
  SetLanguage(lnEnglish);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    // Changes only this local copy of the list; the installed level's own record stays as it was.
    shared[0].BestTicks = c.AlphaBest;
    std::vector<std::string> rows;
    // The lambda says which levels have a ghost, here level 1 alone. Labels and values come in
    // CP1251 and are converted to match the UTF-8 literals above.
    for (const TLevelChoice& choice :
         LevelChoices(*Storage, c.Furthest, best, shared, [](int32_t ANumber) { return ANumber == 1; }, c.Language))
      rows.push_back(Cp1251ToUtf8(choice.Label + "|" + choice.Value));
    EXPECT_EQ(rows, c.Rows);
  }
}

// One session in which each step starts from the state the last one left: Alpha stays installed
// and chosen from the first paste until it is deleted, so the steps can't be reordered.
TEST_F(LevelsScreenTest, DeleteAsksFirstPasteInstallsAndASharedExitComesBack) {
  SetLanguage(lnEnglish);
  const std::vector<uint8_t> alpha = Package(PackLevel(FEntries, "Level1"), "Alpha", true, false);
  // The code sits inside a link with words on both sides, so Paste has to find it in the text. The
  // screen wasn't opened before; pasting opens it.
  LevelsScreen.Paste("the level: " + ShareLink("https://example.org/", LevelCode(alpha)) + " (have fun)");
  ASSERT_TRUE(LevelsScreen.Active());
  ASSERT_EQ(LevelsScreen.Choices().size(), 2u) << LevelsScreen.Message();  // mod level 40, Alpha
  EXPECT_EQ(LevelsScreen.Choices()[LevelsScreen.Selected()].Label, "Alpha by Ann") << "not opened at the new level";
  EXPECT_NE(LevelsScreen.Message().find("(proven, "), std::string::npos) << LevelsScreen.Message();
  EXPECT_EQ(TheGame.State(), gsMenu);

  // Two refusals: text with no code in it, and a code that doesn't hold a shared level. Neither
  // may change the installed list or the choice.
  LevelsScreen.Paste("no code here");
  EXPECT_EQ(LevelsScreen.Message(), "The clipboard holds no level code");
  LevelsScreen.Paste("GH1:AAAA");
  EXPECT_NE(LevelsScreen.Message().find("not a shared level"), std::string::npos) << LevelsScreen.Message();
  EXPECT_EQ(ListInstalledLevels(Settings->AppPath()).size(), 1u);
  EXPECT_EQ(LevelsScreen.Choices()[LevelsScreen.Selected()].Label, "Alpha by Ann") << "a refused code moved the choice";

  // Delete, then Esc: asked, and nothing removed; Delete, then Enter: removed.
  Press(vkDelete);
  EXPECT_TRUE(LevelsScreen.Confirming());
  Press(vkEscape);
  // Esc answers the question only; the screen under it stays open.
  EXPECT_FALSE(LevelsScreen.Confirming());
  EXPECT_TRUE(LevelsScreen.Active());
  EXPECT_EQ(ListInstalledLevels(Settings->AppPath()).size(), 1u);

  // Enter plays it; its exit leads back here, at it.
  const std::string id = LevelsScreen.Choices()[LevelsScreen.Selected()].Id;
  Press(vkReturn);
  EXPECT_FALSE(LevelsScreen.Active());
  EXPECT_EQ(TheGame.State(), gsGame);
  EXPECT_EQ(SharedLevelPlaying(), id);
  TScriptSteps steps;
  std::string error;
  ASSERT_TRUE(ParseInputScript(ReadTextFile(ReplayFolder() + "/Level1.txt"), "proof", steps, error)) << error;
  // This is the replay Alpha carries as its proof, so it reaches the exit. Playback ends as soon
  // as the screen is back, so that leftover steps don't act on it.
  PlayScriptSteps(steps, [] { return LevelsScreen.Active(); });
  ASSERT_TRUE(LevelsScreen.Active()) << "the shared level's exit did not lead back";
  EXPECT_EQ(TheGame.State(), gsMenu);
  EXPECT_EQ(SharedLevelPlaying(), "");
  EXPECT_EQ(LevelsScreen.Choices()[LevelsScreen.Selected()].Id, id);
  // The player's own time appears in the row, so the finish was recorded for the shared level.
  EXPECT_NE(LevelsScreen.Choices()[LevelsScreen.Selected()].Value.find(", you "), std::string::npos);

  Press(vkDelete);
  ASSERT_TRUE(LevelsScreen.Confirming());
  Press(vkReturn);
  EXPECT_FALSE(LevelsScreen.Confirming());
  EXPECT_TRUE(ListInstalledLevels(Settings->AppPath()).empty());
  EXPECT_EQ(LevelsScreen.Message(), "Removed: Alpha by Ann");

  // A game level plays on along the chain.
  LevelsScreen.Open();
  // With Alpha removed, the mod's level is the one left to choose, provided that playing Alpha
  // didn't count as progress along the chain.
  Press(vkReturn);
  EXPECT_EQ(TheGame.State(), gsGame);
  EXPECT_EQ(Level.CurrentLevel, 40);
}

// The cases share one set of installed levels, so their order counts: the code installs Alpha
// first, and the same code is then met as installed already.
TEST_F(LevelsScreenTest, WhatThePasteSaysIsInTheGamesLanguage) {
  const std::string app = Settings->AppPath();
  const std::vector<uint8_t> alpha = Package(PackLevel(FEntries, "Level1"), "Alpha", true, false);
  const std::vector<uint8_t> beta = Package(PackLevel(FEntries, "Level3"), "Beta", false, false);
  const std::string code = LevelCode(alpha), betaCode = LevelCode(beta);
  // The folder is named by an id worked out from the package's bytes, so the expected path is
  // known before anything is installed.
  const std::string folder = InstalledLevelsFolder(app) + SharedLevelId(alpha) + PathDelimiter;
  const std::string betaFolder = InstalledLevelsFolder(app) + SharedLevelId(beta) + PathDelimiter;
  // "%T": the proof's time, known once the level is in.
  const struct {
    TLanguage Language;
    // substr(4, 40) skips the four characters of "GH1:" and keeps the start of a real code, giving
    // a readable code with a cut package. That is reported differently from a code that is itself
    // cut short.
    std::string Pasted;
    std::string Message;  // UTF-8
  } cases[] = {
      {lnRussian, "GH1:AAAAA", "вставленный код: уровень не принят: код обрезан"},
      {lnEnglish, "GH1:AAAAA", "the pasted code: not a shared level: the code is cut short"},
      {lnRussian, "GH1:" + code.substr(4, 40), "вставленный код: уровень не принят: он обрезан"},
      {lnRussian, "GH1:" + std::string(40, 'A'), "вставленный код: уровень не принят: это не пакет игры"},
      {lnRussian, "here: " + code, "вставленный код: \"Alpha\" установлен в " + folder + " (доказан, %T)"},
      {lnRussian, code, "вставленный код: \"Alpha\" уже установлен в " + folder},
      {lnEnglish, code, "the pasted code: \"Alpha\" is installed already, in " + folder},
      {lnRussian, betaCode,
       "вставленный код: \"Beta\" установлен в " + betaFolder + " (не доказан: в нём нет доказательства)"},
      {lnRussian, "nothing", "В буфере обмена нет кода уровня"},
  };
  LevelsScreen.Open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Pasted.substr(0, 24));
    SetLanguage(c.Language);
    LevelsScreen.Paste(c.Pasted);
    std::string expected = c.Message;
    TInstalledLevel installed;
    // Only the case that installs Alpha has the mark; the other messages are compared as they
    // stand.
    if (const size_t at = expected.find("%T"); at != std::string::npos) {
      ASSERT_TRUE(FindInstalledLevel(app, SharedLevelId(alpha), installed));
      ASSERT_TRUE(installed.Proven) << Cp1251ToUtf8(LevelsScreen.Message());
      expected.replace(at, 2, FormatTicks(installed.ProvenTicks));
    }
    EXPECT_EQ(Cp1251ToUtf8(LevelsScreen.Message()), expected);
    EXPECT_TRUE(LevelsScreen.Active());
  }

  // A file dropped while the options are open is proven on the game all the same.
  LevelsScreen.Close();
  testing_support::FixedOptionsHost host;
  OptionsHost = &host;
  OptionsScreen.Open();
  ASSERT_TRUE(OptionsScreen.Active());
  // Same level text as Alpha but another title, which makes it a different package: it is
  // installed, not reported as installed already. The language is still Russian from the last
  // case.
  LevelsScreen.Import("gamma.grimlevel", Package(PackLevel(FEntries, "Level1"), "Gamma", true, false));
  EXPECT_NE(Cp1251ToUtf8(LevelsScreen.Message()).find("\"Gamma\" установлен в "), std::string::npos);
  EXPECT_NE(Cp1251ToUtf8(LevelsScreen.Message()).find("(доказан, "), std::string::npos)
      << Cp1251ToUtf8(LevelsScreen.Message());
  // Importing has closed the options screen.
  EXPECT_FALSE(OptionsScreen.Active());
  // The language is global and outlives the test, so it is put back.
  SetLanguage(lnEnglish);
}

}  // namespace
