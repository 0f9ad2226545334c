#pragma once
// Setting one key of the level: a theme colour, KillEmAll or a trigger word.
#include <cstdint>
#include <string>

#include "editor/EditLevel.h"
#include "editor/TailEdit.h"

class TSetLevelKey : public TTailEdit {
 public:
  TSetLevelKey(std::string AKey, std::string AValue);
  static TSetLevelKey ThemeColor(TThemeColorKey AKey, const TRGBA& AColor);
  static TSetLevelKey ThemeColorText(TThemeColorKey AKey, const std::string& AText);
  static TSetLevelKey KillEmAll(bool AValue);
  // ADigit 1..9.
  static TSetLevelKey Trigger(int32_t ADigit, const std::string& AWord);

  std::string Description(TLanguage ALanguage) const override;

 protected:
  void Apply(TEditLevel& ALevel) override;

 private:
  std::string FKey, FValue;
};
