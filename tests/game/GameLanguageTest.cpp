/*
 * Boots the game from a small bilingual pack and checks that help, radio, closing text and a menu
 * label change language together. The language comes from the stored setting, else from the locale
 * variables, and the L key switches it while the game runs. BootIn writes the settings before the
 * game is created, and ExpectLanguage then reads the texts back from Level, Intro and Decors.
 * Language and locale belong to the whole process, so the fixture sets both before a test and puts
 * them back afterwards. The last test checks built-in strings and needs no running game.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include <string>

#include "LevelWorld.h"
#include "engine/Input.h"
#include "engine/Language.h"
#include "engine/Random.h"
#include "engine/Settings.h"
#include "engine/Text.h"
#include "game/FixedTexts.h"
#include "game/UMain.h"
#include "support/TestSupport.h"

using namespace level_world;

namespace {

// The source file is UTF-8 while the game's texts use Windows-1251, one byte a character, so
// Russian literals are converted before they are packed or compared.
std::string Cp(const char* Utf8) { return Utf8ToCp1251(Utf8); }

// Every kind of shown text in both languages: help, radio, about text and a menu label.
std::vector<TPackEntry> BilingualPack() {
  // Text files have their English version in a second file with ".en" before the extension. The
  // label keeps both languages in one file, with ".en" at the end of the key, and gives its X a
  // second value too, so a switch must update more than the text.
  return {testing_support::TextEntry("Help.txt", Cp("\r\nПомощь\r\n\r\n")),
          Lines("Help.en.txt", {"", "Help", ""}),
          testing_support::TextEntry("Radio.txt", Cp("Bunch  :Первая строка\r\nRadio  :Сектор 4\r\n")),
          Lines("Radio.en.txt", {"Bunch  :First line", "Radio  :Sector 4"}),
          testing_support::TextEntry("Title.txt", Cp("Спасибо\r\n")),
          Lines("Title.en.txt", {"Thank you"}),
          testing_support::TextEntry("Label.dec", Cp("Count=1\r\nAutoActive=1\r\nContains=Text\r\nFrame1_X=-24\r\n"
                                                     "Frame1_Text=Выход\r\nFrame1_Text.en=Quit\r\nFrame1_X.en=0\r\n")),
          LevelEntry(0, {"........", ".@.123x.", "########"},
                     {"Trig1=%NewGame", "Trig2=%Continue", "Trig3=%Intro", "Decor1=Label.dec@(192,64)"})};
}

// Starts the game in the menu (or the intro) with [Game] Language set to Value (none for null).
void BootIn(const char* Value, bool ShowIntro = false, std::vector<TPackEntry> Pack = BilingualPack()) {
  StartLevelOnly(Pack);
  Rng.Seed(1);
  if (Value) Settings->SetValue("Game", "Language", Value);
  // Written even when false, because a missing ShowIntro counts as true and would start the intro.
  Settings->SetValue("Game", "ShowIntro", ShowIntro);
  TheGame.Create();
}

const TSequenceItem& LabelFrame() {
  const int32_t i = Decors.IdByName("Label.dec");
  EXPECT_GE(i, 0);
  // Frames are numbered from 1, so index 1 holds the values of the Frame1 keys.
  return (*Decors.Decor[static_cast<size_t>(i)].Seq.Items)[1];
}

void ExpectLanguage(TLanguage L) {
  const bool en = L == lnEnglish;
  EXPECT_EQ(CurrentLanguage(), L);
  // The size checks stop this helper before a list that is too short is indexed. Blank lines
  // count: the help text has three lines with its word in the middle.
  ASSERT_EQ(Level.FHelp.size(), 3u);
  EXPECT_EQ(Level.FHelp[1], en ? "Help" : Cp("Помощь"));
  ASSERT_EQ(Intro.FRadio.size(), 2u);
  EXPECT_EQ(Intro.FRadio[0], en ? "Bunch  :First line" : Cp("Bunch  :Первая строка"));
  ASSERT_EQ(Intro.Title_Text.size(), 1u);
  EXPECT_EQ(Intro.Title_Text[0], en ? "Thank you" : Cp("Спасибо"));
  EXPECT_EQ(LabelFrame().Text, en ? "Quit" : Cp("Выход"));
  EXPECT_EQ(LabelFrame().X, en ? 0 : -24);
}

// The switch happens on release, so one tap takes two ticks, which the radio test has to subtract.
void TapL() {
  TicksHolding(1, {vkL});
  TicksHolding(1, {});
}

// Without a Language setting the game speaks the system's language: these tests start in a
// Russian locale unless they say otherwise.
void SetLocale(const char* LcAll, const char* Lang = nullptr) {
  if (LcAll) setenv("LC_ALL", LcAll, 1);
  else unsetenv("LC_ALL");
  // Cleared on every call, so that a value from the machine or from an earlier case cannot decide.
  // A case that needs LC_MESSAGES sets it after this call.
  unsetenv("LC_MESSAGES");
  if (Lang) setenv("LANG", Lang, 1);
  else unsetenv("LANG");
}

class GameLanguage : public testing::Test {
 protected:
  void SetUp() override { SetLocale("ru_RU.UTF-8"); }
  void TearDown() override {
    // The current language would otherwise carry over into the next test in the same process.
    SetLanguage(lnRussian);
    SetLocale(nullptr, "C.UTF-8");
    testing_support::StopServices();
  }
};

TEST_F(GameLanguage, SettingChoosesEveryShownText) {
  const struct {
    const char* Value;
    TLanguage Expected;
  } cases[] = {{nullptr, lnRussian}, {"ru", lnRussian}, {"en", lnEnglish}, {"EN", lnEnglish},
               {"fr", lnRussian},    {"", lnRussian},   {"english", lnRussian}};
  // With the Russian locale from SetUp, only "en" in either case gives English. The value must
  // match as a whole, so "english" does not count.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Value ? c.Value : "(no key)");
    BootIn(c.Value);
    ExpectLanguage(c.Expected);
    // TearDown runs once, after the last case, so the services are stopped here before the next
    // BootIn starts them again.
    testing_support::StopServices();
  }
  // No setting: the locale decides, LC_ALL before LC_MESSAGES before LANG; an explicit setting wins.
  const struct {
    const char* LcAll;
    const char* LcMessages;
    const char* Lang;
    const char* Value;
    TLanguage Expected;
  } locales[] = {{nullptr, nullptr, "ru_RU.UTF-8", nullptr, lnRussian},
                 {nullptr, nullptr, "en_GB.UTF-8", nullptr, lnEnglish},
                 {nullptr, nullptr, nullptr, nullptr, lnEnglish},
                 {"", "RU", "de_DE", nullptr, lnRussian},
                 {"C", nullptr, "ru_RU.UTF-8", nullptr, lnEnglish},
                 {nullptr, "fr_FR", "ru_RU", nullptr, lnEnglish},
                 {"rus", nullptr, nullptr, nullptr, lnRussian},
                 {"en_US.UTF-8", nullptr, nullptr, "ru", lnRussian},
                 {"ru_RU.UTF-8", nullptr, nullptr, "en", lnEnglish}};
  // The first variable that decides does so alone: LC_ALL "C" gives English although LANG is
  // Russian. The forms "ru_RU.UTF-8", "RU" and "rus" all count as Russian, and with no variable
  // set the answer is English.
  for (const auto& l : locales) {
    SCOPED_TRACE(std::string(l.LcAll ? l.LcAll : "-") + " " + (l.LcMessages ? l.LcMessages : "-") + " " +
                 (l.Lang ? l.Lang : "-") + " setting " + (l.Value ? l.Value : "-"));
    SetLocale(l.LcAll, l.Lang);
    if (l.LcMessages) setenv("LC_MESSAGES", l.LcMessages, 1);
    BootIn(l.Value);
    EXPECT_EQ(CurrentLanguage(), l.Expected);
    testing_support::StopServices();
  }
}

TEST_F(GameLanguage, LSwitchesEverythingAtOnceAndStoresTheChoice) {
  BootIn(nullptr);
  TicksHolding(20, {});
  // A copy, so that the comparison after the switch is with the old animation state. The switch
  // may change the label's texts but not its frame, activity or place.
  const TSequence label = Decors.Decor[static_cast<size_t>(Decors.IdByName("Label.dec"))].Seq;
  const TLevelState state = Level.State;

  // Held down nothing changes; the release switches, once.
  TicksHolding(70, {vkL});
  ExpectLanguage(lnRussian);
  TicksHolding(1, {});
  ExpectLanguage(lnEnglish);
  // The game was booted without a Language key, so this value was stored by the key press itself.
  EXPECT_EQ(Settings->GetValue("Game", "Language", ""), "en");
  const TSequence& now = Decors.Decor[static_cast<size_t>(Decors.IdByName("Label.dec"))].Seq;
  EXPECT_EQ(now.Frame, label.Frame);
  EXPECT_EQ(now.Active, label.Active);
  EXPECT_EQ(now.Coord, label.Coord);
  EXPECT_EQ(Level.State, state);

  TapL();
  ExpectLanguage(lnRussian);
  EXPECT_EQ(Settings->GetValue("Game", "Language", ""), "ru");
}

TEST_F(GameLanguage, LOnThePauseScreenKeepsTheWorldPaused) {
  BootIn("en");
  // The state is set by hand so that Escape pauses a running level straight away instead of acting
  // on the menu.
  TheGame.SetGameState(gsGame);
  Level.State = lsPlay;
  TicksHolding(1, {vkEscape});
  ASSERT_EQ(Level.State, lsPause);
  TapL();
  EXPECT_EQ(Level.State, lsPause);
  // Shows that the switch did take place; without this, an ignored key would also leave the level
  // paused.
  EXPECT_EQ(Level.FHelp[1], Cp("Помощь"));
}

TEST_F(GameLanguage, RadioLineOnScreenChangesLanguageAndKeepsItsTiming) {
  BootIn("ru", true);
  // Radio_Step is negative until the first line appears. The limit keeps a radio that never starts
  // from hanging the test.
  for (int t = 0; t < 400 && Intro.Radio_Step < 0; ++t) TicksHolding(1, {});
  ASSERT_EQ(Intro.Radio_Step, 0);
  EXPECT_EQ(Intro.Radio_Text, Cp("Первая строка"));
  const int32_t ticks = Intro.Ticks;
  TapL();
  EXPECT_EQ(Intro.Radio_Step, 0);
  EXPECT_EQ(Intro.Radio_Text, "First line");
  // The counter falls by one a tick and the tap took two ticks. Any other value would mean the
  // switch had restarted or skipped part of the line.
  EXPECT_EQ(Intro.Ticks, ticks - 2);
  EXPECT_EQ(Intro.State, insDialog);
}

TEST_F(GameLanguage, ModdedPackWithoutEnglishHelpShowsTheRussianOne) {
  std::vector<TPackEntry> pack = BilingualPack();
  std::erase_if(pack, [](const TPackEntry& e) { return e.Name == "Help.en.txt"; });
  // Capturing must begin before the boot, since the message is written while the texts are loaded.
  testing::internal::CaptureStderr();
  BootIn("en", false, pack);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Level.FHelp[1], Cp("Помощь"));
  // The fallback works file by file: only the help turns Russian, while the radio text stays
  // English.
  EXPECT_EQ(Intro.FRadio[0], "Bunch  :First line");
  // One line break means one message, and the next check makes sure it names the absent file.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("Help.en.txt"), std::string::npos) << err;
}

}  // namespace

namespace {

// The game's own strings: Russian byte for byte as it always was; English written, and short
// enough for the place the string is drawn at.
TEST(GameFixedTexts, RussianAsEverEnglishFitsItsPlace) {
  // At 8 pixels a character, (640 - 280) / 8 leaves 45 columns for the pause caption and (640 -
  // 512) / 8 leaves 16 for the skip hint.
  const struct {
    const TFixedText& Text;
    const char* Russian;
    size_t Columns;  // characters that fit where it is drawn
  } cases[] = {{cPauseCaption, "-= ПАУЗА =-", (640 - 280) / 8},
               {cMenuStatus, "Банч: На позиции", 24},
               {cSkipHint, "ESC-Пропустить", (640 - 512) / 8},
               {cLanguageHint, "L: English", 12}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Russian);
    EXPECT_EQ(c.Text.Text(lnRussian), Cp(c.Russian));
    const std::string english = c.Text.Text(lnEnglish);
    EXPECT_NE(english, c.Text.Text(lnRussian));
    EXPECT_FALSE(Trim(english).empty());
    // Bytes equal characters here because the strings are Windows-1251. The hint "L: Русский" is
    // 10 bytes long and fits its 12 columns; in UTF-8 it would be 17.
    EXPECT_LE(english.size(), c.Columns);
  }
  // The hint names the other language in that language.
  EXPECT_EQ(cLanguageHint.Text(lnEnglish), Cp("L: Русский"));
}

}  // namespace
