#pragma once
// The language of every text the game shows. Russian texts are the pack's own resources and
// keys; English ones sit beside them: "Help.en.txt" beside "Help.txt", a frame key
// "Frame1_Text.en" beside "Frame1_Text". A missing English text falls back on the Russian one.
#include <cstdint>
#include <string>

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
class TFixedText {
 public:
  TFixedText(const char* ARussian, const char* AEnglish);
  // The text in the current language.
  const std::string& Text() const;
  const std::string& Text(TLanguage ALanguage) const { return ALanguage == lnEnglish ? FEnglish : FRussian; }

 private:
  std::string FRussian, FEnglish;
};
