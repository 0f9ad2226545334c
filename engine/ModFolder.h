#pragma once
// The mod folder: loose files that override and add to the pack's resources by name, with
// the pack's case-blind names. Levels ("Level" and a number, no extension), decors (.dec),
// sequences (.seq), texts (.txt, with their .en forms), WAV sounds (.wav) and music modules
// (.xm, .it, .mod, .s3m) are taken from it; every other file is left alone. Sprites stay in the pack's atlas.
// The folder is read lazily: the listing at Scan, a file's bytes at its first Read, and
// both are kept until the next Scan; a module's bytes only until the music has them.
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/NameIndex.h"
#include "engine/Stream.h"

// The folder the game takes its mod from when no --mod names one: "mods/" in the
// per-user settings folder (AppPath ends with a delimiter).
std::string DefaultModFolder(const std::string& AppPath);

// A number larger than any given before in this run: what resources answer has changed.
uint64_t NewAnswersStamp();

class TModFolder {
 public:
  // A file larger than this is not a resource of any kind the mod may replace.
  static constexpr uint64_t csMaxFileSize = uint64_t{128} << 20;

  // Named: the player named the folder (--mod), so a missing folder is worth a line;
  // the default folder simply may not exist yet.
  TModFolder(std::string AFolder, bool ANamed);

  // Reads the listing again, forgetting every file's bytes and every rejection: what the
  // editor calls after it saved into the folder.
  void Scan();
  // Stamped at every Scan from NewAnswersStamp.
  uint64_t ScanStamp() const { return FScanStamp; }

  const std::string& Folder() const { return FFolder; }
  // False when the folder exists but cannot be listed, or is no folder (reported once).
  bool Readable() const { return FReadable; }

  // The file that answers for AResName (its full path), or empty. A rejected file answers
  // for nothing.
  std::string PathOf(const std::string& AResName) const;
  bool Has(const std::string& AResName) const { return !PathOf(AResName).empty(); }
  // The bytes of AResName's file, checked as the game will read them. A file that cannot
  // be read or fails the check is rejected: one report with its path and WhatInstead (what
  // the game uses in its place), and false now and at every later Read.
  bool Read(const std::string& AResName, TMemoryStream& AMS, const std::string& WhatInstead);
  // The same check without a copy: true when Read would answer.
  bool Usable(const std::string& AResName, const std::string& WhatInstead) { return Load(AResName, WhatInstead); }
  // Rejects AResName's file for a problem that its reader found (AWhy).
  void Reject(const std::string& AResName, const std::string& AWhy, const std::string& WhatInstead);

  // The resource names the folder answers for, in case-blind order.
  std::vector<std::string> Names() const;
  // Where a resource of that name is written: the file that answers for it now (keeping its
  // letter case), else the folder and the name.
  std::string SavePath(const std::string& AResName) const;

  // Whether a file of that name is one the mod folder serves (by its kind, not by content).
  static bool ServesName(const std::string& AFileName);
  // Empty when the bytes are a resource the game can read under AResName, otherwise why
  // not: a WAV the game cannot play, a level grid beyond the game's limits.
  static std::string CheckContent(const std::string& AResName, const std::vector<uint8_t>& ABytes);

  // Where the reports go: one line each, on stderr unless a tool collects them.
  std::function<void(const std::string&)> Report;

 private:
  struct TFile {
    std::string Path;
    bool Loaded = false;
    bool Rejected = false;
    std::vector<uint8_t> Bytes;
  };
  std::string FFolder;
  bool FNamed = false;
  bool FReadable = true;
  uint64_t FScanStamp = 0;
  TNameMap<TFile> FFiles;
  std::set<std::string> FReported;  // lines already reported, so that a Scan does not repeat them

  // The checked file that answers for AResName, loaded; null when there is none.
  TFile* Load(const std::string& AResName, const std::string& WhatInstead);
  void Say(const std::string& APath, const std::string& AText);
  void RejectFile(TFile& AFile, const std::string& AResName, const std::string& AWhy, const std::string& WhatInstead);
};
