#pragma once
// The resource pack: one zlib stream inflated whole into memory at start-up; resources are
// handed out as copies by name (ASCII case-insensitive, first match in directory order).
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Deflate.h"
#include "engine/ModFolder.h"
#include "engine/NameIndex.h"
#include "engine/Stream.h"

#pragma pack(push, 1)
struct TStorageItems {
  uint8_t Name[256];  // length byte, then up to 255 characters
  uint64_t Offset;
  uint64_t Size;
};
#pragma pack(pop)
static_assert(sizeof(TStorageItems) == 272);

class TStorage {
 public:
  explicit TStorage(const std::string& AResourceFileName);
  ~TStorage() = default;
  TStorage(const TStorage&) = delete;
  TStorage& operator=(const TStorage&) = delete;

  // False when the file does not exist. A file that is not a zlib stream at all stops
  // the game with a message naming the file (exit code not 0).
  // The inflated data never exceeds InflatedLimit of the file's size (one line on stderr,
  // and the rest is ignored as if the file were cut there).
  bool LoadResource();
  // The same from a pack file's bytes in memory; false (and nothing loaded) when they are not
  // a zlib stream. ALimit lowers the inflated limit (for tools and fuzzers that need less).
  bool LoadFromMemory(const void* AData, size_t ASize, uint64_t ALimit = UINT64_MAX);
  // An image already unpacked (BuildPackImage's bytes), read as the inflated stream would be.
  void LoadImage(const std::vector<uint8_t>& AImage);
  // What a valid stream of PackedSize bytes can inflate to (deflate's own ratio), but at
  // most 1 GiB: more than any real pack inflates to.
  static uint64_t InflatedLimit(uint64_t PackedSize);
  // An override first, then the mod folder's file of that name (see ModFolder.h), then the
  // pack's entry.
  bool GetRes(const std::string& AResName, TMemoryStream& AMS);
  // The pack's entry alone.
  bool GetPackRes(const std::string& AResName, TMemoryStream& AMS);
  bool HasRes(const std::string& AResName);
  // Names that contain AMask: the pack's, in directory order, then those only the mod folder
  // has, then those only an override has.
  int32_t GetResList(const std::string& AMask);
  // Every name GetRes answers for, once each: the pack's in directory order, then the mod
  // folder's additions, then the overrides' additions, each in case-blind order.
  std::vector<std::string> ResourceNames();
  // The same, only the names that end with ASuffix (any letter case), such as ".dec".
  std::vector<std::string> ResourceNamesEndingWith(const std::string& ASuffix);

  // Makes AFolder the mod folder and reads its listing (Named: the player named it, so a
  // missing folder is reported). Every lookup after this asks it first. Its reports go to
  // AReport when given, else to stderr.
  void UseModFolder(const std::string& AFolder, bool ANamed,
                    std::function<void(const std::string&)> AReport = nullptr);
  TModFolder* ModFolder() { return FMod.get(); }
  // A resource held in memory that answers before the mod folder and the pack (a play test of
  // a level that is not saved) until it is cleared.
  void SetOverride(const std::string& AResName, const std::string& ABytes);
  void ClearOverride(const std::string& AResName);
  void ClearOverrides();
  bool HasOverride(const std::string& AResName) const { return FOverrides.count(AResName) > 0; }
  // The resources of a shared level while it is played: they answer after the overrides and
  // before the pack, and the mod folder is not asked meanwhile, so that the level plays as its
  // maker made it whatever mod the player has. Null ends it.
  void UseSharedLayer(std::shared_ptr<const TNameMap<std::string>> AResources) {
    FShared = std::move(AResources);
    FStamp = NewAnswersStamp();
  }
  bool SharedLayerActive() const { return FShared != nullptr; }
  // Changes whenever what GetRes answers may have changed (the pack, the mod folder made or read
  // again, an override, the shared layer), so that a count made from the answers can be kept.
  uint64_t AnswersStamp() const { return std::max(FStamp, FMod ? FMod->ScanStamp() : 0); }
  // The mod file that answers for AResName, or empty when the pack does.
  std::string ModFileOf(const std::string& AResName) const { return Mod() ? FMod->PathOf(AResName) : std::string(); }
  uint32_t Count() const { return FCount; }
  std::string ItemName(uint32_t Index) const;
  // The size the directory gives for entry Index (0 outside the directory).
  uint64_t ItemSize(uint32_t Index) const { return Index < FItems.size() ? FItems[Index].Size : 0; }
  // How many bytes the pack inflated to.
  uint64_t DataSize() const { return FResourceStream.Data.size(); }
  const std::string& FileName() const { return FResourceFileName; }
  // True once LoadResource has read the file.
  bool Loaded() const { return FLoaded; }

  std::vector<std::string> ResList;

 private:
  uint32_t FCount = 0;
  std::vector<TStorageItems> FItems;
  std::string FResourceFileName;
  TMemoryStream FResourceStream;
  bool FLoaded = false;
  std::unique_ptr<TModFolder> FMod;
  TNameMap<std::string> FOverrides;
  std::shared_ptr<const TNameMap<std::string>> FShared;
  uint64_t FStamp = 0;
  // The mod folder when it answers now (not while a shared level plays).
  TModFolder* Mod() const { return FShared ? nullptr : FMod.get(); }
  // The names only the shared layer answers for, in case-blind order.
  std::vector<std::string> SharedNames() const;
  // The pack's first entry of that name, or -1.
  int64_t FindItem(const std::string& AResName) const;
  // The overridden names in case-blind order.
  std::vector<std::string> OverrideNames() const;
  // What the game uses when the mod file of AResName fails, for the report.
  std::string PackInstead(const std::string& AResName) const;
  // Reads the directory of what Inflate left in FResourceStream; false when it was no zlib stream.
  bool Unpacked(TInflateResult AInflated, uint64_t ALimit);
  // Reads the directory of the image in FResourceStream.
  void ReadDirectory();
  std::vector<bool> FReportedBad;  // entries already reported as running past the data
};

extern TStorage* Storage;
