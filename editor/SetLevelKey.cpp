/*
 * Sets one key of the level as a tail edit: the static makers turn typed values into key and text,
 * and TTailEdit wraps Apply with undo and redo.
 */
#include "editor/SetLevelKey.h"

#include <utility>

#include "engine/Language.h"

TSetLevelKey::TSetLevelKey(std::string AKey, std::string AValue) : FKey(std::move(AKey)), FValue(std::move(AValue)) {}

TSetLevelKey TSetLevelKey::ThemeColor(TThemeColorKey AKey, const TRGBA& AColor) {
  return ThemeColorText(AKey, TEditLevel::ColorText(AColor));
}

TSetLevelKey TSetLevelKey::ThemeColorText(TThemeColorKey AKey, const std::string& AText) {
  return TSetLevelKey(TEditLevel::ThemeColorKeyName(AKey), AText);
}

TSetLevelKey TSetLevelKey::KillEmAll(bool AValue) { return TSetLevelKey("KillEmAll", AValue ? "True" : "False"); }

TSetLevelKey TSetLevelKey::Trigger(int32_t ADigit, const std::string& AWord) {
  return TSetLevelKey("Trig" + std::to_string(ADigit), AWord);
}

std::string TSetLevelKey::Description(TLanguage ALanguage) const {
  static const TFixedText cSet("ключ %1", "set %1");
  return cSet.Fill(ALanguage, {FKey});
}

void TSetLevelKey::Apply(TEditLevel& ALevel) {
  // An equal value is not written, which leaves the command empty. A missing key is written
  // whatever Key answers for it.
  if (!ALevel.HasKey(FKey) || ALevel.Key(FKey) != FValue) ALevel.SetKey(FKey, FValue);
}
