#pragma once
// The settings store: Settings.ini in the per-user folder, read whole at creation and
// written only by Save. Sections and keys keep their first-seen order.
#include <cstdint>
#include <string>
#include <vector>

class TSettings {
 public:
  explicit TSettings(const std::string& APgmPath);
  ~TSettings();
  TSettings(const TSettings&) = delete;
  TSettings& operator=(const TSettings&) = delete;

  // Writes a temporary file and renames it over the old one; false (and a line on
  // stderr) when that fails.
  bool Save();

  std::string GetValue(const std::string& ASection, const std::string& AKey, const std::string& ADefValue) const;
  std::string GetValue(const std::string& ASection, const std::string& AKey, const char* ADefValue) const {
    return GetValue(ASection, AKey, std::string(ADefValue));
  }
  int32_t GetValue(const std::string& ASection, const std::string& AKey, int32_t ADefValue) const;
  bool GetValue(const std::string& ASection, const std::string& AKey, bool ADefValue) const;
  void SetValue(const std::string& ASection, const std::string& AKey, const std::string& ADefValue);
  void SetValue(const std::string& ASection, const std::string& AKey, const char* ADefValue) {
    SetValue(ASection, AKey, std::string(ADefValue));
  }
  void SetValue(const std::string& ASection, const std::string& AKey, int32_t ADefValue);
  void SetValue(const std::string& ASection, const std::string& AKey, bool ADefValue);

  bool Active() const { return FActive; }
  const std::string& PgmPath() const { return FPgmPath; }
  const std::string& AppPath() const { return FAppPath; }
  const std::string& SettingsFileName() const { return FSettingsFileName; }

  bool ShowDebugInfo = false;

 private:
  struct TIniKey {
    std::string Name;   // empty for a kept line without "="
    std::string Value;  // the whole line for a kept line without "="
    bool HasValue = true;
  };
  struct TIniSection {
    std::string Name;
    std::vector<TIniKey> Keys;
  };
  const TIniKey* FindKey(const std::string& ASection, const std::string& AKey) const;
  void LoadFile();

  bool FActive = false;
  std::string FPgmPath;
  std::string FAppPath;
  std::string FSettingsFileName;
  std::vector<TIniSection> FMemIni;
};

extern TSettings* Settings;
