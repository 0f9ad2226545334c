#pragma once
// A shared level: one small pack in the game's own format ("NAME.grimlevel") holding a level,
// its proof (the input script that plays it to its exit), its maker's best run as a ghost,
// the resources it needs beyond the shipped pack and an info text. The same file travels as a
// level code (its bytes in base64url behind "GH1:") to paste into a chat, or a link with
// "#level=CODE". A package comes from a stranger: the reader checks everything before any of
// it is used.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Language.h"
#include "engine/NameIndex.h"
#include "engine/PackWriter.h"

inline constexpr uint64_t csMaxSharedFileBytes = 4u << 20;
// What a package may inflate to: far more than a level of the largest grid with every decor
// it may hold, far less than a stranger's zip bomb would claim.
inline constexpr uint64_t csMaxSharedImageBytes = 64u << 20;
inline constexpr size_t csMaxSharedNameBytes = 64;
inline constexpr size_t csMaxSharedEntries = 1024;
inline constexpr size_t csMaxSharedInfoBytes = 4096;
inline constexpr char csLevelCodePrefix[] = "GH1:";
inline constexpr char csSharedExtension[] = ".grimlevel";
inline constexpr char csSharedInfoName[] = "Info.txt";

struct TSharedInfo {
  std::string Title, Author, Description, Version;  // UTF-8
  uint64_t LevelHash = 0;  // LevelFileHash of the level it was made with
};

struct TSharedLevel {
  int32_t Number = 0;              // the level's number in its maker's chain: "LevelN"
  std::string Level;               // the level file's bytes
  std::string Proof;               // "LevelN.proof"; empty without one
  std::string Ghost;               // "LevelN.ghost", a ghost file of level N; empty without one
  std::vector<TPackEntry> Resources;  // decors, sequences, sounds and texts, by their names
  TSharedInfo Info;

  // The level file's hash matches the one the info names: the proof was made on this level.
  bool LevelMatchesInfo() const;
};

// What the package answers for while its level is played: "LevelN" and its resources.
std::shared_ptr<const TNameMap<std::string>> SharedLayerOf(const TSharedLevel& ALevel);

// The package file's bytes: info, level, proof, ghost, then the resources in the given order.
std::vector<uint8_t> EncodeSharedLevel(const TSharedLevel& ALevel);
// Reads a package from untrusted bytes. False with Why (a phrase in ALanguage, UTF-8: "it is not
// a pack of the game", "the entry "a/b" has a path separator in its name") when anything in it
// is refused.
bool DecodeSharedLevel(const std::vector<uint8_t>& ABytes, TSharedLevel& Out, std::string& Why,
                       TLanguage ALanguage = lnEnglish);

// The package's identity: 16 hex digits of the hash of what it holds, the same for its file
// and its code. Installed packages live in folders of this name.
std::string SharedLevelId(const std::vector<uint8_t>& AFileBytes);

// The level code of a package file's bytes: "GH1:" and base64url without padding.
std::string LevelCode(const std::vector<uint8_t>& AFileBytes);
// The address of the page with "#level=CODE" (any "#..." the page address had replaced).
std::string ShareLink(const std::string& APageAddress, const std::string& ACode);
// Finds a code in pasted text: the prefix may be surrounded by a link or other words, and the
// code itself broken by spaces and line breaks. False with Why when there is none, when it is
// longer than any package's code or its characters are no base64url (Why in ALanguage, UTF-8).
bool DecodeLevelCode(const std::string& AText, std::vector<uint8_t>& AFileBytes, std::string& Why,
                     TLanguage ALanguage = lnEnglish);
// Whether the text holds the code prefix at all (the player meant to paste a level).
bool HasLevelCode(const std::string& AText);

// "4 MiB" ("4 МБ") for a size of whole mebibytes, in UTF-8.
std::string MiBText(uint64_t ABytes, TLanguage ALanguage);
// Why a file is refused for its size alone: "it is larger than 4 MiB", in UTF-8.
std::string SharedFileTooLargeText(TLanguage ALanguage);

// "0123456789abcdef": a 64-bit hash as the info and the folder names write it.
std::string HashText(uint64_t AHash);
