#pragma once
// The language of every text the game shows. Russian texts are the pack's own resources and
// keys; English ones sit beside them: "Help.en.txt" beside "Help.txt", a frame key
// "Frame1_Text.en" beside "Frame1_Text". A missing English text falls back on the Russian one.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/Stream.h"

enum TLanguage : uint8_t { lnRussian = 0, lnEnglish = 1 };

// The [Game] Language value of the settings: "en" (any letter case) gives English, anything
// else Russian.
TLanguage LanguageFromSetting(const std::string& AValue);
// The language a locale name asks for: Russian for "ru" and "ru_RU.UTF-8" (any letter case),
// English for everything else.
TLanguage LanguageOfLocale(const std::string& ALocale);
// The language the game starts in: [Game] Language when the settings hold it, otherwise the
// system's messages locale.
TLanguage StartLanguage(const std::string& ASetting, bool AHasSetting);
// "ru" or "en", as the settings store it.
const char* LanguageSetting(TLanguage ALanguage);

// The language of texts loaded from now on.
void SetLanguage(TLanguage ALanguage);
// The language a run starts in: also forgets which missing English texts were reported.
void SetStartLanguage(TLanguage ALanguage);
TLanguage CurrentLanguage();

// The name of a resource's English version: ".en" before the extension ("Help.txt" gives
// "Help.en.txt"), or at the end of a name without one.
std::string EnglishResName(const std::string& AResName);
// The suffix that marks the English variant of a sequence or decor key.
inline constexpr const char* cEnglishKeySuffix = ".en";

// Copies the text resource AResName into AMS in the current language; in English, a pack
// without the English version gives the Russian one and one line on stderr. False when the
// pack has neither.
bool GetLocalizedRes(const std::string& AResName, TMemoryStream& AMS);

// One line on stderr saying that AResName lacks its English text (AWhat names it), once per
// resource for the whole run (until the next SetStartLanguage), however often the language changes.
void ReportMissingEnglish(const std::string& AResName, const std::string& AWhat);

// A string of the game's own, written in UTF-8 in both languages and held in code page 1251.
// A text with values in it marks their places "%1" to "%9" (see Fill); each language puts them
// where its own order wants them.
class TFixedText {
 public:
  TFixedText(const char* ARussian, const char* AEnglish);
  // The text in the current language.
  const std::string& Text() const;
  const std::string& Text(TLanguage ALanguage) const { return ALanguage == lnEnglish ? FEnglish : FRussian; }
  // The text in ALanguage with "%1".. replaced by AValues in order (code page 1251 like the text);
  // a place without a value stays as it is.
  std::string Fill(TLanguage ALanguage, std::initializer_list<std::string> AValues) const;
  std::string Fill(TLanguage ALanguage, const std::vector<std::string>& AValues) const;
  // The same in UTF-8, the values (paths, the system's words) put in as they are.
  std::string FillUtf8(TLanguage ALanguage, const std::vector<std::string>& AValues) const;

 private:
  std::string FRussian, FEnglish;
};

// A count and its noun: "1 level" / "8 levels", "1 уровень" / "2 уровня" / "5 уровней". Russian
// takes the form for one (1, 21, 101, not 11), for a few (2-4, 22-24, not 12-14) or for many.
class TCountedText {
 public:
  TCountedText(TFixedText AOne, TFixedText AFew, TFixedText AMany)
      : FOne(std::move(AOne)), FFew(std::move(AFew)), FMany(std::move(AMany)) {}
  // The count and the noun: the chosen form with "%1" replaced by the count.
  std::string Text(int64_t ACount, TLanguage ALanguage) const;

 private:
  TFixedText FOne, FFew, FMany;
};
