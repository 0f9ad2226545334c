/*
 * Keeps the current language in one variable and chooses texts by it, both resources read from the
 * storage and fixed strings held in two languages. In English, GetLocalizedRes asks for the
 * suffixed name first and falls back on the plain one, with FReported limiting the reports.
 * Counted texts choose a plural form and leave it to TFixedText::Fill to put the number in.
 */
#include "engine/Language.h"

#include <set>

#include "engine/Storage.h"
#include "engine/Text.h"
#include "platform/Paths.h"

namespace {

TLanguage FLanguage = lnRussian;
std::set<std::string> FReported;  // upper-cased names of resources already reported

}  // namespace

TLanguage LanguageFromSetting(const std::string& AValue) {
  return SameText(Trim(AValue), "en") ? lnEnglish : lnRussian;
}

TLanguage LanguageOfLocale(const std::string& ALocale) {
  return ALocale.size() >= 2 && SameText(ALocale.substr(0, 2), "ru") ? lnRussian : lnEnglish;
}

TLanguage StartLanguage(const std::string& ASetting, bool AHasSetting) {
  return AHasSetting ? LanguageFromSetting(ASetting) : LanguageOfLocale(platform::MessagesLocale());
}

const char* LanguageSetting(TLanguage ALanguage) { return ALanguage == lnEnglish ? "en" : "ru"; }

void SetLanguage(TLanguage ALanguage) { FLanguage = ALanguage; }

void SetStartLanguage(TLanguage ALanguage) {
  FLanguage = ALanguage;
  FReported.clear();
}

TLanguage CurrentLanguage() { return FLanguage; }

std::string EnglishResName(const std::string& AResName) {
  const size_t dot = AResName.rfind('.');
  // Only the last dot counts: "a.b.txt" gives "a.b.en.txt". A dot in front begins no extension, so
  // ".txt" gives ".txt.en".
  if (dot == std::string::npos || dot == 0) return AResName + cEnglishKeySuffix;
  return AResName.substr(0, dot) + cEnglishKeySuffix + AResName.substr(dot);
}

bool GetLocalizedRes(const std::string& AResName, TMemoryStream& AMS) {
  if (!Storage) return false;
  if (FLanguage == lnEnglish) {
    const std::string english = EnglishResName(AResName);
    if (Storage->GetRes(english, AMS)) return true;
    // The report waits for this read to succeed: a name missing in both languages returns false
    // without a line.
    if (!Storage->GetRes(AResName, AMS)) return false;
    ReportMissingEnglish(AResName, "\"" + english + "\"");
    return true;
  }
  return Storage->GetRes(AResName, AMS);
}

void ReportMissingEnglish(const std::string& AResName, const std::string& AWhat) {
  // The name alone is the key, so a second missing text of the same resource, with another AWhat,
  // stays silent.
  if (!FReported.insert(UpperAscii(AResName)).second) return;
  platform::DebugOutput(AResName + ": the pack has no English text " + AWhat + "; showing the Russian one");
}

TFixedText::TFixedText(const char* ARussian, const char* AEnglish)
    : FRussian(Utf8ToCp1251(ARussian)), FEnglish(Utf8ToCp1251(AEnglish)) {}

const std::string& TFixedText::Text() const { return Text(FLanguage); }

std::string TFixedText::Fill(TLanguage ALanguage, std::initializer_list<std::string> AValues) const {
  return Fill(ALanguage, std::vector<std::string>(AValues));
}

namespace {

// ATemplate with "%1".."%9" replaced by AValues in order; a place without a value stays.
std::string FillPlaces(const std::string& ATemplate, const std::vector<std::string>& AValues) {
  std::string out;
  for (size_t i = 0; i < ATemplate.size(); ++i) {
    // "%1" gives index 0. The cast turns "%0" into a huge index, and "%:" gives 9, which the limit
    // below refuses even with ten values; both stay as written.
    const size_t n = i + 1 < ATemplate.size() && ATemplate[i] == '%' ? static_cast<size_t>(ATemplate[i + 1] - '1')
                                                                     : AValues.size();
    if (n < AValues.size() && n < 9) {
      out += AValues[n];
      ++i;
    } else {
      out += ATemplate[i];
    }
  }
  return out;
}

}  // namespace

std::string TFixedText::Fill(TLanguage ALanguage, const std::vector<std::string>& AValues) const {
  return FillPlaces(Text(ALanguage), AValues);
}

std::string TFixedText::FillUtf8(TLanguage ALanguage, const std::vector<std::string>& AValues) const {
  // The template is converted before filling because the values are UTF-8 already.
  return FillPlaces(Cp1251ToUtf8(Text(ALanguage)), AValues);
}

std::string TCountedText::Text(int64_t ACount, TLanguage ALanguage) const {
  // 21 takes FOne and 22 FFew, but 11 and 112 (tens 12) take FMany.
  const int64_t tens = ACount % 100, ones = ACount % 10;
  const TFixedText& form = ALanguage == lnEnglish ? (ACount == 1 ? FOne : FMany)
                           : ones == 1 && tens != 11                                  ? FOne
                           : ones >= 2 && ones <= 4 && (tens < 12 || tens > 14)       ? FFew
                                                                                      : FMany;
  return form.Fill(ALanguage, {std::to_string(ACount)});
}
