/*
 * Serves a folder's loose files as resources. Scan lists the folder and fills FFiles; Load reads
 * and checks a file when it is first wanted, and Read copies its bytes out. A rejected file keeps
 * its entry but answers for nothing until the next Scan rebuilds the map. Reports go through Say,
 * whose memory of past lines outlives a Scan.
 */
#include "engine/ModFolder.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <system_error>

#include "engine/LevelFile.h"
#include "engine/Music.h"
#include "engine/Text.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/MusicVoice.h"
#include "platform/WavCheck.h"

namespace {

// A name equal to the suffix passes too, so ".txt" alone counts as a text, while IsMusicResName
// wants something before the extension.
bool EndsWithText(const std::string& S, const char* Suffix) {
  const size_t n = std::strlen(Suffix);
  return S.size() >= n && SameText(std::string_view(S).substr(S.size() - n), Suffix);
}

bool IsWavName(const std::string& AName) { return EndsWithText(AName, ".wav"); }

// Levels, decors, sequences and texts: read as lines.
bool IsTextName(const std::string& AName) {
  return IsLevelResName(AName) || EndsWithText(AName, ".dec") || EndsWithText(AName, ".seq") ||
         EndsWithText(AName, ".txt");
}

// Files a modder may well expect to work, and why they do not.
std::string WhyNotServed(const std::string& AFileName) {
  if (EndsWithText(AFileName, ".png") || EndsWithText(AFileName, ".atl"))
    return "sprites come only from the pack's atlas; this file is ignored";
  // Other files beside a level (the editor's proofs, say) are no mistake.
  const size_t dot = AFileName.find('.');
  // Cut at the first dot, so "Level3.txt" is caught but "Level3.en.txt" is not: what follows its
  // number is ".en.txt".
  if (dot != std::string::npos && SameText(std::string_view(AFileName).substr(dot), ".txt") &&
      IsLevelResName(AFileName.substr(0, dot)))
    return "a level's file name has no extension; name it " + AFileName.substr(0, dot) + " to use it";
  return std::string();
}

bool CaseBlindLess(const std::string& A, const std::string& B) {
  // Names equal but for case are ordered by their exact bytes, "Level1" before "level1". Without
  // this tie-break their order after sorting would be left open, and with it the file that Scan
  // keeps.
  const std::string ua = UpperAscii(A), ub = UpperAscii(B);
  return ua != ub ? ua < ub : A < B;
}

}  // namespace

std::string DefaultModFolder(const std::string& AppPath) { return AppPath + "mods" + platform::PathDelimiter; }

TModFolder::TModFolder(std::string AFolder, bool ANamed) : FFolder(std::move(AFolder)), FNamed(ANamed) {}

bool TModFolder::ServesName(const std::string& AFileName) {
  // WhyNotServed has to be asked as well, because "Level3.txt" would otherwise pass as a text by
  // its extension.
  if (AFileName.empty() || AFileName.size() > 255 || !WhyNotServed(AFileName).empty()) return false;
  return IsTextName(AFileName) || IsWavName(AFileName) || IsMusicResName(AFileName);
}

std::string TModFolder::CheckContent(const std::string& AResName, const std::vector<uint8_t>& ABytes) {
  if (IsWavName(AResName)) {
    std::vector<uint8_t> clean;
    // Only the verdict is used: clean is dropped, and the bytes kept by Load are the file's own.
    const std::string refused = platform::audio::CheckWav(ABytes.data(), ABytes.size(), clean);
    return refused.empty() ? std::string() : "not a sound the game can play: " + refused;
  }
  if (IsMusicResName(AResName)) return platform::audio::CheckModule(ABytes.data(), ABytes.size());
  const std::string_view text(reinterpret_cast<const char*>(ABytes.data()), ABytes.size());
  if (!IsTextName(AResName)) return std::string();
  if (const std::string lines = TextLinesProblem(text); !lines.empty()) return "the text has " + lines;
  if (!IsLevelResName(AResName)) return std::string();
  const std::string problem = LevelTextSizeProblem(text);
  return problem.empty() ? std::string() : "the level has " + problem;
}

void TModFolder::Say(const std::string& APath, const std::string& AText) {
  // File names come from outside: a control character in one must not reach the terminal.
  const std::string line = EscapeForMessage(APath + ": " + AText);
  // The whole line is the key: the same problem found after another Scan is silent, a new problem
  // with the same file is reported.
  if (!FReported.insert(line).second) return;
  if (Report) Report(line);
  else platform::DebugOutput(line);
}

uint64_t NewAnswersStamp() {
  // The first stamp given is 1, so a field that starts at 0 matches no stamp from here.
  static std::atomic<uint64_t> last{0};
  return ++last;
}

void TModFolder::Scan() {
  // Stamped before any early return: the map is emptied in each case, so even a failed Scan
  // changes the answers.
  FScanStamp = NewAnswersStamp();
  FFiles.clear();
  FReadable = true;
  const platform::TPathKind kind = platform::KindOf(FFolder);
  if (kind == platform::TPathKind::Missing) {
    if (FNamed) Say(FFolder, "no such mod folder; the game uses the pack alone");
    return;
  }
  // An unreadable folder goes on to ListFiles, whose error text then appears in the report.
  if (kind != platform::TPathKind::Folder && kind != platform::TPathKind::Unreadable) {
    FReadable = false;
    Say(FFolder, "the mod folder is not a folder; the game uses the pack alone");
    return;
  }
  std::vector<platform::TFolderFile> files;
  std::string listError;
  if (!platform::ListFiles(FFolder, files, listError)) {
    FFiles.clear();
    FReadable = false;
    Say(FFolder, "cannot read the mod folder (" + listError + "); the game uses the pack alone");
    return;
  }
  std::vector<std::pair<std::string, std::string>> found;  // file name, path
  for (const platform::TFolderFile& f : files) {
    // A file of some other kind, with no reason to give, is passed over silently.
    const std::string why = WhyNotServed(f.Name);
    if (!why.empty()) Say(f.Path, why);
    else if (ServesName(f.Name)) found.emplace_back(f.Name, f.Path);
  }
  // Two files whose names differ only in letter case answer for one resource: the same one
  // on every system, whatever order the folder lists them in.
  std::sort(found.begin(), found.end(), [](const auto& A, const auto& B) { return CaseBlindLess(A.first, B.first); });
  for (const auto& [name, path] : found) {
    TFile file;
    file.Path = path;
    // emplace keeps the entry already there, so the first name in sorted order wins. The message
    // below uses path, not file.Path, because file may have been moved from.
    const auto [slot, added] = FFiles.emplace(name, std::move(file));
    if (!added)
      Say(path, "names the same resource as " + platform::FileNameOf(slot->second.Path) +
                    " (letter case does not count); this file is ignored");
  }
}

std::string TModFolder::PathOf(const std::string& AResName) const {
  const auto it = FFiles.find(AResName);
  return it == FFiles.end() || it->second.Rejected ? std::string() : it->second.Path;
}

void TModFolder::RejectFile(TFile& AFile, const std::string& AResName, const std::string& AWhy,
                            const std::string& WhatInstead) {
  AFile.Rejected = true;
  AFile.Bytes.clear();
  // clear alone keeps the capacity, and the entry stays until the next Scan. Its Path remains for
  // SavePath.
  AFile.Bytes.shrink_to_fit();
  Say(AFile.Path, AWhy + "; " + (WhatInstead.empty() ? "the game goes on without " + AResName : WhatInstead));
}

void TModFolder::Reject(const std::string& AResName, const std::string& AWhy, const std::string& WhatInstead) {
  const auto it = FFiles.find(AResName);
  // A file already rejected keeps its first reason and gets no second line.
  if (it != FFiles.end() && !it->second.Rejected) RejectFile(it->second, AResName, AWhy, WhatInstead);
}

// The pointer leads into FFiles and is good until the next Scan clears the map. An unlisted name
// gives null without a report.
TModFolder::TFile* TModFolder::Load(const std::string& AResName, const std::string& WhatInstead) {
  const auto it = FFiles.find(AResName);
  if (it == FFiles.end() || it->second.Rejected) return nullptr;
  TFile& file = it->second;
  // The size is judged before the content is read, so an oversized file is refused without taking
  // up memory. Each failure goes through RejectFile, so the file is not tried again before the
  // next Scan.
  if (!file.Loaded) {
    uint64_t size = 0;
    std::string sizeError;
    if (!platform::FileSize(file.Path, size, sizeError)) {
      RejectFile(file, AResName, "cannot be read (" + sizeError + ")", WhatInstead);
      return nullptr;
    }
    if (IsMusicResName(AResName) && size > platform::audio::csMaxModuleSize) {
      RejectFile(file, AResName, platform::audio::ModuleSizeProblem(static_cast<size_t>(size)), WhatInstead);
      return nullptr;
    }
    const bool text = IsTextName(AResName);
    if (size > (text ? csMaxTextBytes : csMaxFileSize)) {
      RejectFile(file, AResName,
                 "is " + std::to_string(size) + " bytes, more than the " +
                     std::to_string((text ? csMaxTextBytes : csMaxFileSize) >> 20) + " MiB a mod " +
                     (text ? "text" : "file") + " may have",
                 WhatInstead);
      return nullptr;
    }
    std::string content, why;
    // The length must equal the size measured above, so that the limits just checked hold for the
    // bytes kept.
    if (platform::ReadWholeFile(file.Path, size, content, why) != platform::TFileRead::Read || content.size() != size) {
      RejectFile(file, AResName, "cannot be read (it changed or vanished while the game read it)", WhatInstead);
      return nullptr;
    }
    std::vector<uint8_t> bytes(content.begin(), content.end());
    const std::string problem = CheckContent(AResName, bytes);
    if (!problem.empty()) {
      RejectFile(file, AResName, problem, WhatInstead);
      return nullptr;
    }
    file.Bytes = std::move(bytes);
    file.Loaded = true;
  }
  return &file;
}

bool TModFolder::Read(const std::string& AResName, TMemoryStream& AMS, const std::string& WhatInstead) {
  TFile* file = Load(AResName, WhatInstead);
  if (!file) return false;
  AMS.Write(file->Bytes.data(), file->Bytes.size());
  AMS.Position = 0;
  // A folder of many modules is read one at a time: the one playing is the caller's copy.
  if (IsMusicResName(AResName)) {
    file->Bytes.clear();
    file->Bytes.shrink_to_fit();
    // Loaded has to fall with the bytes, or the next Load would hand out an empty module. Another
    // Read therefore reads and checks the file again.
    file->Loaded = false;
  }
  return true;
}

std::vector<std::string> TModFolder::Names() const {
  std::vector<std::string> names;
  for (const auto& [name, file] : FFiles)
    if (!file.Rejected) names.push_back(name);
  // The map has no order of its own, so the names are sorted here.
  std::sort(names.begin(), names.end(), CaseBlindLess);
  return names;
}

std::string TModFolder::SavePath(const std::string& AResName) const {
  const auto it = FFiles.find(AResName);
  // Unlike PathOf, this includes a rejected file: saving replaces the broken one instead of adding
  // a second whose name differs only in case.
  if (it != FFiles.end()) return it->second.Path;
  return platform::JoinPath(FFolder, AResName);
}
