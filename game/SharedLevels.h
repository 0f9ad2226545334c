#pragma once
// Installed shared levels. Each package lives in a folder of its own, "Levels/ID/" in the
// settings folder (ID: SharedLevelId of the package), holding the package as it came
// ("Level.grimlevel"), the verdict of its proof ("Check.ini") and, once played, the player's
// best time and ghost ("Best.ini", "Best.ghost"). Nothing outside that folder is written for
// it. A folder appears whole or not at all: it is written under a temporary name and renamed.
#include <cstdint>
#include <string>
#include <vector>

#include "game/SharedLevel.h"

struct TInstalledLevel {
  std::string Id;
  std::string Folder;  // with a trailing delimiter
  TSharedLevel Package;
  bool Proven = false;
  int64_t ProvenTicks = 0;  // the proof's time at the exit
  int64_t BestTicks = 0;    // the player's best, 0 when he has not finished it
};

enum class TInstallResult { Installed, AlreadyInstalled, Refused, Failed };

// The folder of the installed levels under the settings folder AAppPath.
std::string InstalledLevelsFolder(const std::string& AAppPath);

// Every Why and Line below is UTF-8 in the ALanguage given; the system's own words (a missing
// permission, a full disk) stay as the system says them.

// The line said of a package that is refused: "SOURCE: not a shared level: WHY".
std::string RefusedLine(const std::string& ASource, const std::string& AWhy, TLanguage ALanguage);

// Reads a package from a file's content: the package file itself, or a text holding its code
// (a link, spaces and line breaks around or inside it allowed). False with Why.
bool PackageBytesOf(const std::string& AContent, std::vector<uint8_t>& ABytes, std::string& Why,
                    TLanguage ALanguage = lnEnglish);
// The same from a file: a package larger than its limit, or a code file larger than the
// longest code, is not read at all.
bool ReadPackageFile(const std::string& APath, std::vector<uint8_t>& ABytes, std::string& Why,
                     TLanguage ALanguage = lnEnglish);

// Checks the package, runs its proof (see CheckSharedProof: the game must be set up afresh
// afterwards) and installs it. Line gets the one line to show: RefusedLine, "SOURCE: cannot
// install it: why", or where it went and whether it is proven. ASource names the package in
// that line (its file, or "the pasted code").
TInstallResult InstallSharedLevel(const std::string& AAppPath, const std::string& ASource,
                                  const std::vector<uint8_t>& ABytes, std::string& Id, std::string& Line,
                                  TLanguage ALanguage = lnEnglish);

// Every installed level that reads back whole, by title (then id).
std::vector<TInstalledLevel> ListInstalledLevels(const std::string& AAppPath);
// One installed level; false when there is none of that id or it no longer reads.
bool FindInstalledLevel(const std::string& AAppPath, const std::string& AId, TInstalledLevel& Out);
// Removes the level's folder; false with Why when it could not be removed.
bool RemoveInstalledLevel(const std::string& AAppPath, const std::string& AId, std::string& Why,
                          TLanguage ALanguage = lnEnglish);

// The player's best of an installed level: kept in its folder AFolder (Best.ini, Best.ghost).
bool SaveInstalledBest(const std::string& AFolder, int64_t ATicks, const std::string& AGhost, std::string& Why);
