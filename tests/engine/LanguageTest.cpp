/*
 * Checks how the game picks between Russian and English: the setting value, the resource file
 * names, the strings built into the code, and the texts read from the pack. The current language
 * is one global value, which lookups without a language argument read, so tests that switch to
 * English put Russian back for those that follow. Pack lookups in English try the name with ".en"
 * in it first, then fall back on the Russian resource and report that on stderr. Russian text is
 * written here in UTF-8 but compared as Windows-1251 bytes, the form the strings come out in.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Language.h"
#include "engine/Text.h"
#include "engine/Utils.h"
#include "support/TestSupport.h"

namespace {

using testing_support::TextEntry;

// Only "en", in any letter case, selects English. An empty, longer or unknown value gives Russian,
// so a damaged setting still yields a usable language.
TEST(Language, SettingValues) {
  const struct {
    const char* Value;
    TLanguage Expected;
  } cases[] = {{"en", lnEnglish}, {"EN", lnEnglish}, {"En", lnEnglish}, {"ru", lnRussian}, {"", lnRussian},
               {"english", lnRussian}, {"de", lnRussian}, {"e n", lnRussian}, {"1", lnRussian}};
  for (const auto& c : cases) EXPECT_EQ(LanguageFromSetting(c.Value), c.Expected) << '"' << c.Value << '"';
  EXPECT_STREQ(LanguageSetting(lnEnglish), "en");
  EXPECT_STREQ(LanguageSetting(lnRussian), "ru");
}

TEST(Language, EnglishNameGoesBeforeTheExtension) {
  EXPECT_EQ(EnglishResName("Help.txt"), "Help.en.txt");
  EXPECT_EQ(EnglishResName("Radio.txt"), "Radio.en.txt");
  // The last dot marks the extension, so earlier dots stay in the name; a name without a dot gets
  // ".en" at its end.
  EXPECT_EQ(EnglishResName("Old.Notes.txt"), "Old.Notes.en.txt");
  EXPECT_EQ(EnglishResName("Readme"), "Readme.en");
}

// The game's own strings: Russian exactly as it always was, English in plain ASCII.
TEST(Language, FixedTextInEachLanguage) {
  const TFixedText pause("-= ПАУЗА =-", "-= PAUSE =-");
  // The bytes are spelled out rather than made with Utf8ToCp1251, so a fault in that conversion
  // cannot hide here.
  EXPECT_EQ(pause.Text(lnRussian), "-= \xCF\xC0\xD3\xC7\xC0 =-");
  EXPECT_EQ(pause.Text(lnEnglish), "-= PAUSE =-");
  SetLanguage(lnEnglish);
  EXPECT_EQ(pause.Text(), "-= PAUSE =-");
  SetLanguage(lnRussian);
  EXPECT_EQ(pause.Text(), pause.Text(lnRussian));
}

// Values go where each language puts them; a place without a value, or a lone "%", stays.
TEST(Language, FixedTextFillsItsPlacesInEachLanguagesOrder) {
  const TFixedText best("%2: рекорд уровня %1", "Level %1 best: %2");
  EXPECT_EQ(best.Fill(lnEnglish, {"3", "0:41.20"}), "Level 3 best: 0:41.20");
  EXPECT_EQ(best.Fill(lnRussian, {"3", "0:41.20"}), Utf8ToCp1251("0:41.20: рекорд уровня 3"));
  EXPECT_EQ(best.Fill(lnEnglish, {"3"}), "Level 3 best: %2");
  const TFixedText odd("100% and %x and %", "100% and %x and %");
  EXPECT_EQ(odd.Fill(lnEnglish, {"v"}), "100% and %x and %");
  // A value is put in as it is, never read for places of its own.
  EXPECT_EQ(best.Fill(lnEnglish, {"%2", "x"}), "Level %2 best: x");
}

TEST(Language, CountedTextTakesTheFormOfItsNumber) {
  // The three pairs are the Russian forms for one, few and many; English repeats its plural in the
  // last two. Each language chooses by its own rule: 21 takes the Russian singular but the English
  // plural, while 11 and 111 end in 1 and still take the Russian "many" form.
  const TCountedText levels({"%1 уровень", "%1 level"}, {"%1 уровня", "%1 levels"}, {"%1 уровней", "%1 levels"});
  const struct {
    int64_t Count;
    const char* Russian;
    const char* English;
  } cases[] = {
      {1, "1 уровень", "1 level"},       {2, "2 уровня", "2 levels"},     {4, "4 уровня", "4 levels"},
      {5, "5 уровней", "5 levels"},      {11, "11 уровней", "11 levels"}, {12, "12 уровней", "12 levels"},
      {14, "14 уровней", "14 levels"},   {21, "21 уровень", "21 levels"}, {22, "22 уровня", "22 levels"},
      {111, "111 уровней", "111 levels"}, {0, "0 уровней", "0 levels"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(levels.Text(c.Count, lnRussian), Utf8ToCp1251(c.Russian)) << c.Count;
    EXPECT_EQ(levels.Text(c.Count, lnEnglish), c.English) << c.Count;
  }
}

// Radio.txt has no English twin and frame 2 of Sign.dec has no ".en" keys, which gives the
// fallback tests something to miss.
class LocalizedPack : public testing::Test {
 protected:
  void SetUp() override {
    testing_support::StartServices({TextEntry("Help.txt", "russian help"), TextEntry("Help.en.txt", "english help"),
                                    TextEntry("Radio.txt", "russian radio"),
                                    TextEntry("Sign.dec", Utf8ToCp1251("Count=2\nFrame1_X=-24\nFrame1_Text=Выход\n"
                                                                       "Frame1_Text.en=Quit\nFrame1_X.en=0\n"
                                                                       "Frame2_X=5\nFrame2_Text=Вход\n"))});
    // Starting a run also forgets which missing texts were reported, so the line counts below do
    // not depend on the tests run before.
    SetStartLanguage(lnRussian);
  }
  void TearDown() override {
    SetLanguage(lnRussian);
    testing_support::StopServices();
  }

  static std::string Res(const std::string& Name) {
    TMemoryStream ms;
    if (!GetLocalizedRes(Name, ms)) return "<none>";
    return std::string(ms.Data.begin(), ms.Data.end());
  }
};

TEST_F(LocalizedPack, TextResourceInEachLanguage) {
  SetLanguage(lnRussian);
  EXPECT_EQ(Res("Help.txt"), "russian help");
  EXPECT_EQ(Res("Radio.txt"), "russian radio");
  SetLanguage(lnEnglish);
  EXPECT_EQ(Res("Help.txt"), "english help");
  EXPECT_EQ(Res("Title.txt"), "<none>");
}

TEST_F(LocalizedPack, MissingEnglishFallsBackWithOneLineOnStderr) {
  SetLanguage(lnEnglish);
  testing::internal::CaptureStderr();
  EXPECT_EQ(Res("Radio.txt"), "russian radio");
  // Another letter case names the same resource and adds no second line.
  EXPECT_EQ(Res("radio.TXT"), "russian radio");
  const std::string once = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(once.begin(), once.end(), '\n'), 1) << once;
  EXPECT_NE(once.find("Radio.en.txt"), std::string::npos) << once;

  // Switching the language back and forth during the run does not report it again; a new
  // run does.
  testing::internal::CaptureStderr();
  for (int i = 0; i < 3; ++i) {
    SetLanguage(lnRussian);
    Res("Radio.txt");
    SetLanguage(lnEnglish);
    Res("Radio.txt");
  }
  const std::string again = testing::internal::GetCapturedStderr();
  EXPECT_EQ(again, "");
  testing::internal::CaptureStderr();
  SetStartLanguage(lnEnglish);
  Res("Radio.txt");
  const std::string nextRun = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(nextRun.begin(), nextRun.end(), '\n'), 1) << nextRun;
}

TEST_F(LocalizedPack, DecorTextAndItsOffsetInEachLanguage) {
  SetLanguage(lnRussian);
  TSequence ru = TSequence::Create("Sign.dec");
  ru.Reset(1);
  EXPECT_EQ(ru.Text(), Utf8ToCp1251("Выход"));
  EXPECT_EQ(ru.dX(), -24);

  SetLanguage(lnEnglish);
  // The capture covers only the two Create calls, so the missing text has to be reported while the
  // sequence loads, not when its frame is shown.
  testing::internal::CaptureStderr();
  TSequence en = TSequence::Create("Sign.dec");
  TSequence again = TSequence::Create("Sign.dec");
  const std::string err = testing::internal::GetCapturedStderr();
  en.Reset(1);
  EXPECT_EQ(en.Text(), "Quit");
  // Frame1_X.en=0 replaces the -24: a zero offset counts as given, not as absent.
  EXPECT_EQ(en.dX(), 0);
  // Frame 2 has no English text: the Russian one shows, reported once for the file.
  en.Reset(2);
  EXPECT_EQ(en.Text(), Utf8ToCp1251("Вход"));
  EXPECT_EQ(en.dX(), 5);
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("Sign.dec"), std::string::npos) << err;
}

}  // namespace
