#include "engine/Settings.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "engine/Text.h"
#include "platform/Paths.h"

TSettings* Settings = nullptr;

namespace {

std::string WithDelimiter(const std::string& Path) {
  if (!Path.empty() && Path.back() == platform::PathDelimiter) return Path;
  return Path + platform::PathDelimiter;
}

}  // namespace

TSettings::TSettings(const std::string& APgmPath) {
  FPgmPath = WithDelimiter(APgmPath);
  FAppPath = WithDelimiter(WithDelimiter(platform::UserBaseFolder()) + "Grimhollow");
  platform::CreateFolders(FAppPath);
  FSettingsFileName = FAppPath + "Settings.ini";
  LoadFile();
  FActive = true;
  ShowDebugInfo = GetValue("Game", "ShowDebugInfo", false);
}

TSettings::~TSettings() { FActive = false; }

void TSettings::LoadFile() {
  FMemIni.clear();
  std::ifstream in(FSettingsFileName, std::ios::binary);
  if (!in) return;
  std::stringstream content;
  content << in.rdbuf();

  TIniSection* section = nullptr;
  for (const std::string& raw : SplitLines(content.str())) {
    const std::string line = Trim(raw);
    if (line.empty() || line[0] == ';') continue;
    if (line.front() == '[' && line.back() == ']') {
      const std::string name = Trim(line.substr(1, line.size() - 2));
      section = nullptr;
      for (TIniSection& s : FMemIni)
        if (SameText(s.Name, name)) section = &s;
      if (!section) {
        FMemIni.push_back(TIniSection{name, {}});
        section = &FMemIni.back();
      }
      continue;
    }
    if (!section) continue;
    const size_t eq = line.find('=');
    if (eq == std::string::npos) {
      section->Keys.push_back(TIniKey{std::string(), line, false});
      continue;
    }
    const std::string key = TrimRight(line.substr(0, eq));
    const std::string value = TrimLeft(line.substr(eq + 1));
    bool replaced = false;
    for (TIniKey& k : section->Keys) {
      if (k.HasValue && SameText(k.Name, key)) {
        k.Value = value;
        replaced = true;
        break;
      }
    }
    if (!replaced) section->Keys.push_back(TIniKey{key, value, true});
  }
}

const TSettings::TIniKey* TSettings::FindKey(const std::string& ASection, const std::string& AKey) const {
  for (const TIniSection& s : FMemIni) {
    if (!SameText(s.Name, ASection)) continue;
    for (const TIniKey& k : s.Keys)
      if (k.HasValue && SameText(k.Name, AKey)) return &k;
    return nullptr;
  }
  return nullptr;
}

std::string TSettings::GetValue(const std::string& ASection, const std::string& AKey,
                                const std::string& ADefValue) const {
  const TIniKey* k = FindKey(ASection, AKey);
  return k ? k->Value : ADefValue;
}

int32_t TSettings::GetValue(const std::string& ASection, const std::string& AKey, int32_t ADefValue) const {
  const TIniKey* k = FindKey(ASection, AKey);
  return k ? StrToIntDef(k->Value, ADefValue) : ADefValue;
}

bool TSettings::GetValue(const std::string& ASection, const std::string& AKey, bool ADefValue) const {
  return GetValue(ASection, AKey, static_cast<int32_t>(ADefValue ? 1 : 0)) != 0;
}

void TSettings::SetValue(const std::string& ASection, const std::string& AKey, const std::string& ADefValue) {
  TIniSection* section = nullptr;
  for (TIniSection& s : FMemIni)
    if (SameText(s.Name, ASection)) {
      section = &s;
      break;
    }
  if (!section) {
    FMemIni.push_back(TIniSection{ASection, {}});
    section = &FMemIni.back();
  }
  for (TIniKey& k : section->Keys)
    if (k.HasValue && SameText(k.Name, AKey)) {
      k.Value = ADefValue;
      return;
    }
  section->Keys.push_back(TIniKey{AKey, ADefValue, true});
}

void TSettings::SetValue(const std::string& ASection, const std::string& AKey, int32_t ADefValue) {
  SetValue(ASection, AKey, std::to_string(ADefValue));
}

void TSettings::SetValue(const std::string& ASection, const std::string& AKey, bool ADefValue) {
  SetValue(ASection, AKey, std::string(ADefValue ? "1" : "0"));
}

bool TSettings::Save() {
  std::string text;
  for (const TIniSection& s : FMemIni) {
    text += "[" + s.Name + "]\r\n";
    for (const TIniKey& k : s.Keys) text += (k.HasValue ? k.Name + "=" + k.Value : k.Value) + "\r\n";
    text += "\r\n";
  }

  // A temporary file renamed over the old one: a crash or a full disk never leaves half a file.
  platform::CreateFolders(FAppPath);
  const std::string temp = FSettingsFileName + "." + std::to_string(getpid()) + ".tmp";
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  bool ok = f != nullptr;
  int err = ok ? 0 : errno;
  if (ok) {
    ok = std::fwrite(text.data(), 1, text.size(), f) == text.size() && std::fflush(f) == 0;
    if (ok) fsync(fileno(f));
    else err = errno;
    if (std::fclose(f) != 0 && ok) {
      ok = false;
      err = errno;
    }
  }
  if (ok && std::rename(temp.c_str(), FSettingsFileName.c_str()) != 0) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    std::remove(temp.c_str());
    std::fprintf(stderr, "Cannot save the settings to %s: %s\n", FSettingsFileName.c_str(), std::strerror(err));
  }
  return ok;
}
