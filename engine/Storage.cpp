#include "engine/Storage.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string_view>

#include "engine/Deflate.h"
#include "engine/Text.h"
#include "platform/Paths.h"

TStorage* Storage = nullptr;

namespace {

enum class TInflateResult { Complete, CutShort, NotZlib, TooLarge };

// Reads up to Count bytes of the packed data into Buffer; answers how many (0 at the end).
using TReadPacked = std::function<size_t(uint8_t* Buffer, size_t Count)>;

// Inflates the whole packed data into Out, but never past Limit bytes. A stream that ends
// early keeps what it gave; bytes after the end of the stream are ignored.
TInflateResult Inflate(const TReadPacked& Read, uint64_t Limit, std::vector<uint8_t>& Out) {
  z_stream zs{};
  if (inflateInit(&zs) != Z_OK) return TInflateResult::NotZlib;
  std::vector<uint8_t> inBuf(1 << 16);
  std::vector<uint8_t> outBuf(1 << 16);
  TInflateResult result = TInflateResult::CutShort;
  bool done = false;
  while (!done) {
    const size_t got = Read(inBuf.data(), inBuf.size());
    if (got == 0) break;
    zs.next_in = inBuf.data();
    zs.avail_in = static_cast<uInt>(got);
    // A full output buffer may leave data inside the inflater even once the input is used up.
    do {
      zs.next_out = outBuf.data();
      zs.avail_out = static_cast<uInt>(outBuf.size());
      const int rc = inflate(&zs, Z_NO_FLUSH);
      const size_t produced = outBuf.size() - zs.avail_out;
      if (produced > Limit - Out.size()) {
        Out.insert(Out.end(), outBuf.data(), outBuf.data() + (Limit - Out.size()));
        result = TInflateResult::TooLarge;
        done = true;
        break;
      }
      Out.insert(Out.end(), outBuf.data(), outBuf.data() + produced);
      if (rc == Z_STREAM_END) {
        result = TInflateResult::Complete;
        done = true;
        break;
      }
      if (rc == Z_NEED_DICT || rc == Z_DATA_ERROR || rc == Z_MEM_ERROR) {
        result = TInflateResult::NotZlib;
        done = true;
        break;
      }
      if (rc == Z_BUF_ERROR) break;
    } while (zs.avail_in > 0 || zs.avail_out == 0);
  }
  inflateEnd(&zs);
  return result;
}

// The entry's name as it stands in the directory, without a copy.
std::string_view NameOf(const TStorageItems& AItem) {
  return std::string_view(reinterpret_cast<const char*>(AItem.Name) + 1, AItem.Name[0]);
}

uint64_t ReadLE(const uint8_t* P, int Bytes) {
  uint64_t v = 0;
  for (int i = Bytes - 1; i >= 0; --i) v = (v << 8) | P[i];
  return v;
}

}  // namespace

TStorage::TStorage(const std::string& AResourceFileName) : FResourceFileName(AResourceFileName) {}

uint64_t TStorage::InflatedLimit(uint64_t PackedSize) {
  const uint64_t cap = uint64_t{1} << 30;
  if (PackedSize > cap / csMaxDeflateRatio) return cap;
  return PackedSize * csMaxDeflateRatio;
}

bool TStorage::LoadResource() {
  FResourceStream.Clear();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(FResourceFileName, ec)) return false;
  const uintmax_t fileSize = std::filesystem::file_size(FResourceFileName, ec);
  std::ifstream in(FResourceFileName, std::ios::binary);
  if (!in || ec) return false;
  const TReadPacked read = [&in](uint8_t* Buffer, size_t Count) {
    in.read(reinterpret_cast<char*>(Buffer), static_cast<std::streamsize>(Count));
    return static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0));
  };
  if (!Unpack(read, InflatedLimit(fileSize))) {
    platform::FatalMessage("The resource pack " + FResourceFileName +
                           " is damaged: it is not a valid zlib stream. Reinstall the game's files.");
    std::exit(1);
  }
  return true;
}

bool TStorage::LoadFromMemory(const void* AData, size_t ASize, uint64_t ALimit) {
  FResourceStream.Clear();
  const uint8_t* data = static_cast<const uint8_t*>(AData);
  size_t position = 0;
  const TReadPacked read = [&](uint8_t* Buffer, size_t Count) {
    const size_t n = std::min(Count, ASize - position);
    if (n > 0) std::memcpy(Buffer, data + position, n);
    position += n;
    return n;
  };
  return Unpack(read, std::min(ALimit, InflatedLimit(ASize)));
}

bool TStorage::Unpack(const std::function<size_t(uint8_t*, size_t)>& Read, uint64_t ALimit) {
  const TInflateResult inflated = Inflate(Read, ALimit, FResourceStream.Data);
  if (inflated == TInflateResult::NotZlib) {
    FResourceStream.Clear();
    return false;
  }
  if (inflated == TInflateResult::TooLarge)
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
  const std::vector<uint8_t>& data = FResourceStream.Data;
  uint8_t countBytes[4] = {};
  if (!data.empty()) std::memcpy(countBytes, data.data(), std::min<size_t>(data.size(), 4));
  FCount = static_cast<uint32_t>(ReadLE(countBytes, 4));

  // Only the entries that the data reaches are kept; a larger count is a damaged directory.
  const size_t dirBytes = data.size() > 4 ? data.size() - 4 : 0;
  const size_t reachable = (dirBytes + sizeof(TStorageItems) - 1) / sizeof(TStorageItems);
  if (FCount > reachable) {
    std::fprintf(stderr, "%s: the directory claims %u entries but the data holds only %zu\n",
                 FResourceFileName.c_str(), FCount, reachable);
    FCount = static_cast<uint32_t>(reachable);
  }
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

void TStorage::UseModFolder(const std::string& AFolder, bool ANamed, std::function<void(const std::string&)> AReport) {
  FMod = std::make_unique<TModFolder>(AFolder, ANamed);
  FMod->Report = std::move(AReport);
  FMod->Scan();
}

void TStorage::SetOverride(const std::string& AResName, const std::string& ABytes) {
  FOverrides.insert_or_assign(AResName, ABytes);
}

void TStorage::ClearOverride(const std::string& AResName) { FOverrides.erase(AResName); }

void TStorage::ClearOverrides() { FOverrides.clear(); }

std::vector<std::string> TStorage::OverrideNames() const {
  std::vector<std::string> names;
  for (const auto& entry : FOverrides) names.push_back(entry.first);
  std::sort(names.begin(), names.end(),
            [](const std::string& A, const std::string& B) { return UpperAscii(A) < UpperAscii(B); });
  return names;
}

bool TStorage::GetRes(const std::string& AResName, TMemoryStream& AMS) {
  if (const auto it = FOverrides.find(AResName); it != FOverrides.end()) {
    AMS.Data.assign(it->second.begin(), it->second.end());
    AMS.Position = 0;
    return true;
  }
  if (FMod && FMod->Has(AResName) && FMod->Read(AResName, AMS, PackInstead(AResName))) return true;
  return GetPackRes(AResName, AMS);
}

bool TStorage::HasRes(const std::string& AResName) {
  if (FOverrides.count(AResName)) return true;
  if (FMod && FMod->Has(AResName) && FMod->Usable(AResName, PackInstead(AResName))) return true;
  return FindItem(AResName) >= 0;
}

bool TStorage::GetPackRes(const std::string& AResName, TMemoryStream& AMS) {
  const int64_t found = FindItem(AResName);
  if (found < 0) return false;
  const uint32_t i = static_cast<uint32_t>(found);
  const TStorageItems& item = FItems[i];
  const uint64_t dataSize = FResourceStream.Data.size();
  if (item.Offset > dataSize || item.Size > dataSize - item.Offset) {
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

int32_t TStorage::GetResList(const std::string& AMask) {
  ResList.clear();
  const std::string mask = UpperAscii(AMask);
  for (uint32_t i = 0; i < FItems.size(); ++i) {
    std::string name = ItemName(i);
    if (UpperAscii(name).find(mask) != std::string::npos) ResList.push_back(name);
  }
  if (FMod)
    for (const std::string& name : FMod->Names())
      if (FindItem(name) < 0 && UpperAscii(name).find(mask) != std::string::npos) ResList.push_back(name);
  for (const std::string& name : OverrideNames())
    if (FindItem(name) < 0 && !(FMod && FMod->Has(name)) && UpperAscii(name).find(mask) != std::string::npos)
      ResList.push_back(name);
  return static_cast<int32_t>(ResList.size());
}

std::vector<std::string> TStorage::ResourceNames() {
  std::vector<std::string> names;
  TNameMap<bool> seen;
  for (uint32_t i = 0; i < FItems.size(); ++i) {
    std::string name = ItemName(i);
    if (seen.emplace(name, true).second) names.push_back(std::move(name));
  }
  if (FMod)
    for (const std::string& name : FMod->Names())
      if (seen.emplace(name, true).second) names.push_back(name);
  for (const std::string& name : OverrideNames())
    if (seen.emplace(name, true).second) names.push_back(name);
  return names;
}

std::vector<std::string> TStorage::ResourceNamesEndingWith(const std::string& ASuffix) {
  std::vector<std::string> names;
  for (std::string& name : ResourceNames())
    if (name.size() >= ASuffix.size() && SameText(std::string_view(name).substr(name.size() - ASuffix.size()), ASuffix))
      names.push_back(std::move(name));
  return names;
}
