#include "engine/Storage.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/Text.h"
#include "platform/Paths.h"

TStorage* Storage = nullptr;

namespace {

enum class TInflateResult { Complete, CutShort, NotZlib };

// Inflates the whole file into Out. A stream that ends early keeps what it gave; bytes
// after the end of the stream are ignored.
TInflateResult InflateFile(std::ifstream& In, std::vector<uint8_t>& Out) {
  z_stream zs{};
  if (inflateInit(&zs) != Z_OK) return TInflateResult::NotZlib;
  std::vector<uint8_t> inBuf(1 << 16);
  std::vector<uint8_t> outBuf(1 << 16);
  TInflateResult result = TInflateResult::CutShort;
  bool done = false;
  while (!done) {
    In.read(reinterpret_cast<char*>(inBuf.data()), static_cast<std::streamsize>(inBuf.size()));
    const std::streamsize got = In.gcount();
    if (got <= 0) break;
    zs.next_in = inBuf.data();
    zs.avail_in = static_cast<uInt>(got);
    // A full output buffer may leave data inside the inflater even once the input is used up.
    do {
      zs.next_out = outBuf.data();
      zs.avail_out = static_cast<uInt>(outBuf.size());
      const int rc = inflate(&zs, Z_NO_FLUSH);
      Out.insert(Out.end(), outBuf.data(), outBuf.data() + (outBuf.size() - zs.avail_out));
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

uint64_t ReadLE(const uint8_t* P, int Bytes) {
  uint64_t v = 0;
  for (int i = Bytes - 1; i >= 0; --i) v = (v << 8) | P[i];
  return v;
}

}  // namespace

TStorage::TStorage(const std::string& AResourceFileName) : FResourceFileName(AResourceFileName) {}

bool TStorage::LoadResource() {
  FResourceStream.Clear();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(FResourceFileName, ec)) return false;
  std::ifstream in(FResourceFileName, std::ios::binary);
  if (!in) return false;

  if (InflateFile(in, FResourceStream.Data) == TInflateResult::NotZlib) {
    platform::FatalMessage("The resource pack " + FResourceFileName +
                           " is damaged: it is not a valid zlib stream. Reinstall the game's files.");
    std::exit(1);
  }

  const std::vector<uint8_t>& data = FResourceStream.Data;
  uint8_t countBytes[4] = {};
  std::memcpy(countBytes, data.data(), data.size() < 4 ? data.size() : 4);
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
  return true;
}

std::string TStorage::ItemName(uint32_t Index) const {
  if (Index >= FItems.size()) return std::string();
  const TStorageItems& item = FItems[Index];
  return std::string(reinterpret_cast<const char*>(item.Name) + 1, item.Name[0]);
}

bool TStorage::GetRes(const std::string& AResName, TMemoryStream& AMS) {
  for (uint32_t i = 0; i < FItems.size(); ++i) {
    if (!SameText(ItemName(i), AResName)) continue;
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
  return false;
}

int32_t TStorage::GetResList(const std::string& AMask) {
  ResList.clear();
  if (FCount == 0) return 0;
  const std::string mask = UpperAscii(AMask);
  for (uint32_t i = 0; i < FItems.size(); ++i) {
    std::string name = ItemName(i);
    if (UpperAscii(name).find(mask) != std::string::npos) ResList.push_back(name);
  }
  return static_cast<int32_t>(ResList.size());
}
