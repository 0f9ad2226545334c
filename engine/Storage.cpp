/*
 * Inflates a pack into one memory buffer, reads the directory at its start and answers requests by
 * name. A load ends in ReadDirectory, which fills FItems; pack lookups then scan that list and
 * copy bytes out of the buffer. Requests pass through layers: overrides, then the shared layer or,
 * when none is set, the mod folder, then the pack. Each method here that changes a layer also
 * renews FStamp, since callers may keep results computed from earlier answers.
 */
#include "engine/Storage.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string_view>

#include "engine/Deflate.h"
#include "engine/Text.h"
#include "platform/Files.h"
#include "platform/Paths.h"

TStorage* Storage = nullptr;

namespace {

// The entry's name as it stands in the directory, without a copy.
std::string_view NameOf(const TStorageItems& AItem) {
  // The length byte is at most 255, so the view ends inside the 256-byte field whatever a damaged
  // directory holds.
  return std::string_view(reinterpret_cast<const char*>(AItem.Name) + 1, AItem.Name[0]);
}

// Goes from the last byte down, so the result does not depend on the machine's byte order: 10 01
// 00 00 gives 0x110, or 272. Bytes may be at most 8.
uint64_t ReadLE(const uint8_t* P, int Bytes) {
  uint64_t v = 0;
  for (int i = Bytes - 1; i >= 0; --i) v = (v << 8) | P[i];
  return v;
}

}  // namespace

TStorage::TStorage(const std::string& AResourceFileName) : FResourceFileName(AResourceFileName) {}

// Compares by division first, so the multiplication below the cap cannot overflow.
uint64_t TStorage::InflatedLimit(uint64_t PackedSize) {
  const uint64_t cap = uint64_t{1} << 30;
  if (PackedSize > cap / csMaxDeflateRatio) return cap;
  return PackedSize * csMaxDeflateRatio;
}

// False means only that the file could not be opened. The file is closed before the result is
// judged, because the damaged case leaves through exit.
bool TStorage::LoadResource() {
  FResourceStream.Clear();
  uint64_t fileSize = 0;
  std::string why;
  std::FILE* in = platform::OpenRegularFile(FResourceFileName, fileSize, why);
  if (!in) return false;
  const TReadPacked read = [in](uint8_t* Buffer, size_t Count) { return std::fread(Buffer, 1, Count, in); };
  const uint64_t limit = InflatedLimit(fileSize);
  const TInflateResult inflated = Inflate(read, limit, FResourceStream.Data);
  std::fclose(in);
  if (!Unpacked(inflated, limit)) {
    platform::FatalMessage("The resource pack " + FResourceFileName +
                           " is damaged: it is not a valid zlib stream. Reinstall the game's files.");
    std::exit(1);
  }
  return true;
}

// ALimit can only lower the limit that the packed size gives, never raise it.
bool TStorage::LoadFromMemory(const void* AData, size_t ASize, uint64_t ALimit) {
  FResourceStream.Clear();
  const uint64_t limit = std::min(ALimit, InflatedLimit(ASize));
  return Unpacked(InflateBytes(static_cast<const uint8_t*>(AData), ASize, limit, FResourceStream.Data), limit);
}

// Any result but NotZlib goes on to the directory, so data that was cut short is still used as far
// as it reaches. The range checks in ReadDirectory and GetPackRes are what make that possible.
bool TStorage::Unpacked(TInflateResult AInflated, uint64_t ALimit) {
  if (AInflated == TInflateResult::NotZlib) {
    FResourceStream.Clear();
    return false;
  }
  if (AInflated == TInflateResult::TooLarge)
    std::fprintf(stderr, "%s: the pack inflates to more than %llu bytes; the rest is ignored\n",
                 FResourceFileName.c_str(), static_cast<unsigned long long>(ALimit));
  ReadDirectory();
  return true;
}

void TStorage::LoadImage(const std::vector<uint8_t>& AImage) {
  FResourceStream.Data = AImage;
  ReadDirectory();
}

void TStorage::ReadDirectory() {
  FStamp = NewAnswersStamp();
  const std::vector<uint8_t>& data = FResourceStream.Data;
  // Zeroed first: with fewer than 4 bytes of data the missing high bytes of the count read as 0.
  uint8_t countBytes[4] = {};
  if (!data.empty()) std::memcpy(countBytes, data.data(), std::min<size_t>(data.size(), 4));
  FCount = static_cast<uint32_t>(ReadLE(countBytes, 4));

  // Only the entries that the data reaches are kept; a larger count is a damaged directory.
  const size_t dirBytes = data.size() > 4 ? data.size() - 4 : 0;
  // Rounds up, so a last entry that is cut off still counts. With 300 bytes after the count, (300
  // + 271) / 272 gives 2 entries, the second with only 28 bytes of its own.
  const size_t reachable = (dirBytes + sizeof(TStorageItems) - 1) / sizeof(TStorageItems);
  if (FCount > reachable) {
    std::fprintf(stderr, "%s: the directory claims %u entries but the data holds only %zu\n",
                 FResourceFileName.c_str(), FCount, reachable);
    FCount = static_cast<uint32_t>(reachable);
  }
  // The entries start as zeros, so whatever the copy does not reach in a cut-off entry stays 0.
  // The copy is bounded both by the data and by the size of FItems.
  FItems.assign(FCount, TStorageItems{});
  const size_t copy = std::min(dirBytes, static_cast<size_t>(FCount) * sizeof(TStorageItems));
  if (copy > 0) std::memcpy(FItems.data(), data.data() + 4, copy);
  FReportedBad.assign(FCount, false);
  FResourceStream.Position = 0;
  FLoaded = true;
}

std::string TStorage::ItemName(uint32_t Index) const {
  if (Index >= FItems.size()) return std::string();
  return std::string(NameOf(FItems[Index]));
}

// A linear scan from the front, which is what makes the first of two entries with one name win.
int64_t TStorage::FindItem(const std::string& AResName) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (SameText(NameOf(FItems[i]), AResName)) return static_cast<int64_t>(i);
  return -1;
}

std::string TStorage::PackInstead(const std::string& AResName) const {
  const int64_t i = FindItem(AResName);
  return i >= 0 ? "the pack's " + ItemName(static_cast<uint32_t>(i)) + " is used instead"
                : "the pack has no " + AResName + " either, so the game goes on without it";
}

// Report is set before Scan so that what the scan finds wrong already goes to the caller's
// function.
void TStorage::UseModFolder(const std::string& AFolder, bool ANamed, std::function<void(const std::string&)> AReport) {
  FStamp = NewAnswersStamp();
  FMod = std::make_unique<TModFolder>(AFolder, ANamed);
  FMod->Report = std::move(AReport);
  FMod->Scan();
}

void TStorage::SetOverride(const std::string& AResName, const std::string& ABytes) {
  FOverrides.insert_or_assign(AResName, ABytes);
  FStamp = NewAnswersStamp();
}

void TStorage::ClearOverride(const std::string& AResName) {
  FOverrides.erase(AResName);
  FStamp = NewAnswersStamp();
}

void TStorage::ClearOverrides() {
  FOverrides.clear();
  FStamp = NewAnswersStamp();
}

namespace {

// Sorts by the upper-case form, so the order of the list does not depend on the map's order or on
// letter case.
std::vector<std::string> SortedKeys(const TNameMap<std::string>& AMap) {
  std::vector<std::string> names;
  for (const auto& entry : AMap) names.push_back(entry.first);
  std::sort(names.begin(), names.end(),
            [](const std::string& A, const std::string& B) { return UpperAscii(A) < UpperAscii(B); });
  return names;
}

}  // namespace

std::vector<std::string> TStorage::OverrideNames() const { return SortedKeys(FOverrides); }

std::vector<std::string> TStorage::SharedNames() const { return FShared ? SortedKeys(*FShared) : std::vector<std::string>(); }

bool TStorage::GetRes(const std::string& AResName, TMemoryStream& AMS) {
  // Overrides come first; a null shared layer is skipped. A hit replaces the stream's whole
  // content and rewinds it.
  for (const TNameMap<std::string>* layer : {static_cast<const TNameMap<std::string>*>(&FOverrides), FShared.get()}) {
    if (!layer) continue;
    if (const auto it = layer->find(AResName); it != layer->end()) {
      AMS.Data.assign(it->second.begin(), it->second.end());
      AMS.Position = 0;
      return true;
    }
  }
  TModFolder* mod = Mod();
  // PackInstead scans the directory to word the report, and runs only when the mod folder has the
  // name. A failed read falls through to the pack's entry.
  if (mod && mod->Has(AResName) && mod->Read(AResName, AMS, PackInstead(AResName))) return true;
  return GetPackRes(AResName, AMS);
}

bool TStorage::HasRes(const std::string& AResName) {
  if (FOverrides.count(AResName) || (FShared && FShared->count(AResName))) return true;
  TModFolder* mod = Mod();
  if (mod && mod->Has(AResName) && mod->Usable(AResName, PackInstead(AResName))) return true;
  return FindItem(AResName) >= 0;
}

bool TStorage::GetPackRes(const std::string& AResName, TMemoryStream& AMS) {
  const int64_t found = FindItem(AResName);
  if (found < 0) return false;
  const uint32_t i = static_cast<uint32_t>(found);
  const TStorageItems& item = FItems[i];
  const uint64_t dataSize = FResourceStream.Data.size();
  // Subtracts instead of adding Offset and Size, whose sum could wrap in 64 bits; the first test
  // keeps the subtraction from going below 0. With 1000 bytes of data, offset 900 and size 200,
  // 200 > 100 refuses the entry.
  if (item.Offset > dataSize || item.Size > dataSize - item.Offset) {
    // One report per entry until the directory is read again, however often the resource is asked
    // for.
    if (!FReportedBad[i]) {
      FReportedBad[i] = true;
      std::fprintf(stderr, "%s: resource \"%s\" runs past the end of the pack (offset %llu, size %llu, data %llu bytes)\n",
                   FResourceFileName.c_str(), ItemName(i).c_str(), static_cast<unsigned long long>(item.Offset),
                   static_cast<unsigned long long>(item.Size), static_cast<unsigned long long>(dataSize));
    }
    return false;
  }
  AMS.Write(FResourceStream.Data.data() + item.Offset, static_cast<size_t>(item.Size));
  AMS.Position = 0;
  return true;
}

// Replaces the previous ResList and returns its new length. The mask is a plain substring, not a
// wildcard pattern; an empty one takes every name.
int32_t TStorage::GetResList(const std::string& AMask) {
  ResList.clear();
  const std::string mask = UpperAscii(AMask);
  // Every pack entry counts, two of one name included; the other sources add only new names.
  for (uint32_t i = 0; i < FItems.size(); ++i) {
    std::string name = ItemName(i);
    if (UpperAscii(name).find(mask) != std::string::npos) ResList.push_back(name);
  }
  // ResourceNames includes the pack's names too; the FindItem test drops them here, as the loop
  // above has already listed them.
  const std::vector<std::string> names = ResourceNames();
  for (size_t i = 0; i < names.size(); ++i)
    if (FindItem(names[i]) < 0 && UpperAscii(names[i]).find(mask) != std::string::npos) ResList.push_back(names[i]);
  return static_cast<int32_t>(ResList.size());
}

std::vector<std::string> TStorage::ResourceNames() {
  std::vector<std::string> names;
  TNameMap<bool> seen;
  for (uint32_t i = 0; i < FItems.size(); ++i) {
    std::string name = ItemName(i);
    // emplace copies the name into the map, so moving it into the list afterwards is sound. A name
    // already seen is not inserted and so not listed again.
    if (seen.emplace(name, true).second) names.push_back(std::move(name));
  }
  // While a shared level plays Mod() is null, so the shared names take the place of the mod
  // folder's.
  std::vector<std::string> later = Mod() ? Mod()->Names() : std::vector<std::string>();
  for (std::vector<std::string> more : {SharedNames(), OverrideNames()}) later.insert(later.end(), more.begin(), more.end());
  for (const std::string& name : later)
    if (seen.emplace(name, true).second) names.push_back(name);
  return names;
}

std::vector<std::string> TStorage::ResourceNamesEndingWith(const std::string& ASuffix) {
  std::vector<std::string> names;
  // The temporary list lives until the loop ends, so its strings can be moved out. The length test
  // must come before the subtraction, which would otherwise wrap for a name shorter than the
  // suffix.
  for (std::string& name : ResourceNames())
    if (name.size() >= ASuffix.size() && SameText(std::string_view(name).substr(name.size() - ASuffix.size()), ASuffix))
      names.push_back(std::move(name));
  return names;
}
