#pragma once
// The settings store: Settings.ini in the per-user folder, read whole at creation and
// written only by Save. Sections and keys keep their first-seen order. Other files of the
// folder in the same form (Times.ini) are stores of their own under another file name.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/NameIndex.h"

class TSettings {
 public:
  explicit TSettings(const std::string& APgmPath, const std::string& AFileName = "Settings.ini");
  ~TSettings();
  TSettings(const TSettings&) = delete;
  TSettings& operator=(const TSettings&) = delete;

  // Writes a temporary file and renames it over the old one, and removes the temporary
  // files that earlier runs left behind when they were killed. False when the file cannot
  // be written, with one line on stderr (a failure repeated by the next save is not
  // reported again).
  bool Save();

  // The file's text as Save writes it.
  std::string FileText() const;
  // Replaces what the store holds with the settings of Text, the contents of a Settings.ini.
  void LoadText(std::string Text);

  // A file that is not a regular one, is larger than csMaxFileBytes or cannot be read is
  // reported once; the run then goes on the defaults and Save never writes over it.
  static constexpr uint64_t csMaxFileBytes = 16u << 20;
  bool Refused() const { return FRefused; }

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
  bool HasValue(const std::string& ASection, const std::string& AKey) const { return FindKey(ASection, AKey); }
  void SetValue(const std::string& ASection, const std::string& AKey, bool ADefValue);

  // The names of the keys with a value in ASection, in file order.
  std::vector<std::string> Keys(const std::string& ASection) const;
  // Forgets every section and key: the next Save writes only what is set after this.
  void Clear();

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
  // Names matched without regard to the case of ASCII letters.
  using TPositions = TNameMap<size_t>;
  struct TIniSection {
    std::string Name;
    std::vector<TIniKey> Keys;  // in file order
    TPositions KeyIndex;        // key name -> position in Keys, for keys with a value
  };
  const TIniKey* FindKey(const std::string& ASection, const std::string& AKey) const;
  TIniSection& SectionFor(const std::string& ASection);
  static void StoreValue(TIniSection& ASection, const std::string& AKey, const std::string& AValue);
  void LoadFile();

  bool FActive = false;
  bool FRefused = false;
  std::string FPgmPath;
  std::string FAppPath;
  std::string FFileName;
  std::string FSettingsFileName;
  std::vector<TIniSection> FMemIni;  // in file order
  TPositions FSectionIndex;          // section name -> position in FMemIni
  std::string FLastSaveError;        // the failure reported by the last save, if it failed
};

extern TSettings* Settings;
