/*
 * Parses ini text into ordered sections and keys, answers typed lookups from memory and turns the
 * store back into text for saving. LoadText fills FMemIni through SectionFor and StoreValue, which
 * keep the name indexes in step with the vectors; the getters look up through FindKey, and
 * FileText walks the vectors in order. Setters change memory only, unless
 * platform::SavesEveryChange() holds, when a changed value is saved at once. A refused file sets
 * FRefused, which blocks Save until a later load clears it.
 */
#include "engine/Settings.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "engine/AtomicFile.h"
#include "engine/Text.h"
#include "platform/Files.h"
#include "platform/Page.h"
#include "platform/Paths.h"

TSettings* Settings = nullptr;

namespace {

// An empty path becomes the delimiter alone.
std::string WithDelimiter(const std::string& Path) {
  if (!Path.empty() && Path.back() == platform::PathDelimiter) return Path;
  return Path + platform::PathDelimiter;
}

}  // namespace

TSettings::TSettings(const std::string& APgmPath, const std::string& AFileName) : FFileName(AFileName) {
  FPgmPath = WithDelimiter(APgmPath);
  // The inner call separates the base folder from the name; the outer one lets FFileName be
  // appended directly.
  FAppPath = WithDelimiter(WithDelimiter(platform::UserBaseFolder()) + "Grimhollow");
  platform::CreateFolders(FAppPath);
  FSettingsFileName = FAppPath + FFileName;
  LoadFile();
  FActive = true;
  // Must follow LoadFile, since GetValue answers from what was loaded.
  ShowDebugInfo = GetValue("Game", "ShowDebugInfo", false);
}

// Does not save: changes made since the last Save are lost.
TSettings::~TSettings() { FActive = false; }

// Both go together, because the index holds positions in FMemIni.
void TSettings::Clear() {
  FMemIni.clear();
  FSectionIndex.clear();
}

void TSettings::LoadFile() {
  Clear();
  FRefused = false;
  std::string text, why;
  switch (platform::ReadWholeFile(FSettingsFileName, csMaxFileBytes, text, why)) {
    case platform::TFileRead::Read: break;
    // Leaves an empty store that is not refused, so the first Save can create the file.
    case platform::TFileRead::Missing: return;
    case platform::TFileRead::Refused:
      // The file may hold the player's progress: it is neither read nor replaced.
      FRefused = true;
      platform::DebugOutput("Grimhollow: cannot use the settings file \"" + EscapeForMessage(FSettingsFileName) +
                            "\": " + why + "; running on the default settings and leaving the file as it is");
      return;
  }
  LoadText(std::move(text));
}

void TSettings::LoadText(std::string text) {
  Clear();
  // Editors may start a UTF-8 file with a byte-order mark; it is not part of the first line.
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
  // Others save UTF-16 with its mark: read as the text resources are. Without a mark, a NUL
  // byte is no part of a line (UTF-16 of ASCII text then still reads), and a save never
  // writes one back.
  else if (text.compare(0, 2, "\xFF\xFE") == 0 || text.compare(0, 2, "\xFE\xFF") == 0) text = DecodeTextResource(text);
  std::erase(text, '\0');

  // SectionFor may move the sections when it adds one, but this pointer is set anew at each header
  // and nothing else adds sections during the loop.
  TIniSection* section = nullptr;
  for (const std::string_view raw : SplitLineViews(text)) {
    const std::string line = Trim(raw);
    // Blank and ";" lines are not stored, so the next save writes the file without them.
    if (line.empty() || line[0] == ';') continue;
    const std::string_view view = line;
    if (line.front() == '[' && line.back() == ']') {
      // A repeated header finds the first section of that name again, and the keys of both merge
      // there.
      section = &SectionFor(Trim(view.substr(1, line.size() - 2)));
      continue;
    }
    // Lines before the first header belong to no section and are dropped.
    if (!section) continue;
    const size_t eq = line.find('=');
    if (eq == std::string::npos) {
      // Kept out of KeyIndex, so lookups never see the line while FileText still writes it back in
      // place.
      section->Keys.push_back(TIniKey{std::string(), line, false});
      continue;
    }
    // Only the first "=" splits the line: "a = b=c" gives key "a" with value "b=c".
    StoreValue(*section, TrimRight(view.substr(0, eq)), TrimLeft(view.substr(eq + 1)));
  }
}

TSettings::TIniSection& TSettings::SectionFor(const std::string& ASection) {
  // The current size is the position a new section is about to take, so index and vector agree
  // once it is pushed. The returned reference holds only until another section is added.
  const auto [it, added] = FSectionIndex.try_emplace(ASection, FMemIni.size());
  if (added) FMemIni.push_back(TIniSection{ASection, {}, {}});
  return FMemIni[it->second];
}

void TSettings::StoreValue(TIniSection& ASection, const std::string& AKey, const std::string& AValue) {
  // A repeated key keeps its first position and spelling and takes the latest value.
  const auto [it, added] = ASection.KeyIndex.try_emplace(AKey, ASection.Keys.size());
  if (added) ASection.Keys.push_back(TIniKey{AKey, AValue, true});
  else ASection.Keys[it->second].Value = AValue;
}

// The pointer leads into the section's Keys, so use it before anything is stored or cleared.
const TSettings::TIniKey* TSettings::FindKey(const std::string& ASection, const std::string& AKey) const {
  const auto section = FSectionIndex.find(ASection);
  if (section == FSectionIndex.end()) return nullptr;
  const TIniSection& s = FMemIni[section->second];
  const auto key = s.KeyIndex.find(AKey);
  return key == s.KeyIndex.end() ? nullptr : &s.Keys[key->second];
}

std::vector<std::string> TSettings::Keys(const std::string& ASection) const {
  std::vector<std::string> names;
  const auto section = FSectionIndex.find(ASection);
  if (section == FSectionIndex.end()) return names;
  for (const TIniKey& k : FMemIni[section->second].Keys)
    if (k.HasValue) names.push_back(k.Name);
  return names;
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

// Goes through the integer getter: "0" is false and any other number true, which matches the "1"
// and "0" written by the bool setter.
bool TSettings::GetValue(const std::string& ASection, const std::string& AKey, bool ADefValue) const {
  return GetValue(ASection, AKey, static_cast<int32_t>(ADefValue ? 1 : 0)) != 0;
}

void TSettings::SetValue(const std::string& ASection, const std::string& AKey, const std::string& ADefValue) {
  const TIniKey* old = platform::SavesEveryChange() ? FindKey(ASection, AKey) : nullptr;
  // Compared before StoreValue overwrites the value old points to. Where changes are not saved one
  // by one, old is null and the result goes unused.
  const bool changed = !old || old->Value != ADefValue;
  StoreValue(SectionFor(ASection), AKey, ADefValue);
  if (changed && platform::SavesEveryChange()) Save();
}

void TSettings::SetValue(const std::string& ASection, const std::string& AKey, int32_t ADefValue) {
  SetValue(ASection, AKey, std::to_string(ADefValue));
}

void TSettings::SetValue(const std::string& ASection, const std::string& AKey, bool ADefValue) {
  SetValue(ASection, AKey, std::string(ADefValue ? "1" : "0"));
}

std::string TSettings::FileText() const {
  std::string text;
  for (const TIniSection& s : FMemIni) {
    text.append("[").append(s.Name).append("]\r\n");
    for (const TIniKey& k : s.Keys) {
      // A line kept without "=" has its whole text in Value, so no name or sign is put before it.
      if (k.HasValue) text.append(k.Name).append("=");
      text.append(k.Value).append("\r\n");
    }
    // LoadText skips blank lines, so these separators do not pile up over repeated loads and
    // saves.
    text.append("\r\n");
  }
  return text;
}

bool TSettings::Save() {
  if (FRefused) return false;
  const std::string text = FileText();

  // A temporary file renamed over the old one: a crash or a full disk never leaves half a file.
  platform::CreateFolders(FAppPath);
  // The sweep comes before this save makes a temporary file of its own.
  RemoveStaleTemporaries(FAppPath, FFileName);
  int err = 0;
  if (WriteFileAtomically(FSettingsFileName, text, err)) {
    // After a good save, the same failure counts as new and is reported again.
    FLastSaveError.clear();
    return true;
  }
  // Closing the window saves twice (the close request and the close after the loop): one
  // line is enough for one failure.
  const std::string error = std::string("Cannot save the settings to ") + FSettingsFileName + ": " + std::strerror(err);
  if (error != FLastSaveError) std::fprintf(stderr, "%s\n", error.c_str());
  FLastSaveError = error;
  return false;
}
