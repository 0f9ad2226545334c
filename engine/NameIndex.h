#pragma once
// Tables looked up by name, blind to the case of ASCII letters, without a folded copy of the
// name: the settings' sections and keys, the sprites, the sounds.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/Text.h"

struct TNameHash {
  size_t operator()(std::string_view AName) const {
    uint64_t h = 1469598103934665603ull;  // FNV-1a over the upper-cased bytes
    for (unsigned char c : AName) {
      if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
      h = (h ^ c) * 1099511628211ull;
    }
    return static_cast<size_t>(h);
  }
};

struct TNameEqual {
  bool operator()(std::string_view A, std::string_view B) const { return SameText(A, B); }
};

template <typename T>
using TNameMap = std::unordered_map<std::string, T, TNameHash, TNameEqual>;

// The id of each name in a table. Where two entries share a name the first one added wins,
// as a scan from the front would find it.
class TNameIndex {
 public:
  void Clear() { FIds.clear(); }
  void Add(const std::string& AName, int32_t AId) { FIds.emplace(AName, AId); }
  // The id of AName, -1 when no entry has it.
  int32_t Find(const std::string& AName) const {
    const auto it = FIds.find(AName);
    return it == FIds.end() ? -1 : it->second;
  }

 private:
  TNameMap<int32_t> FIds;
};
