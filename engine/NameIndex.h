#pragma once
// Finds an entry of a table by name, blind to ASCII case, in constant time. Where two
// entries share a name the first one added wins, as a scan from the front would find it.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/Text.h"

class TNameIndex {
 public:
  void Clear() { FIds.clear(); }
  void Add(const std::string& AName, int32_t AId) { FIds.emplace(UpperAscii(AName), AId); }
  // The id of AName, -1 when no entry has it.
  int32_t Find(const std::string& AName) const {
    const auto it = FIds.find(UpperAscii(AName));
    return it == FIds.end() ? -1 : it->second;
  }

 private:
  std::unordered_map<std::string, int32_t> FIds;
};
