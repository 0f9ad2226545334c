#pragma once
// Writes resource packs: a directory of (name, offset, size) entries followed by the
// resources, all compressed as one zlib stream. Used by scdpack, the asset build and tests.
#include <cstdint>
#include <string>
#include <vector>

struct TPackEntry {
  std::string Name;
  std::vector<uint8_t> Bytes;
};

// The unpacked image: count, 272-byte directory entries, then the resources in order.
std::vector<uint8_t> BuildPackImage(const std::vector<TPackEntry>& Entries);
// zlib-compressed (best compression, deterministic) pack file bytes.
std::vector<uint8_t> CompressPack(const std::vector<uint8_t>& Image);
// Both steps, written to AFileName; false with a message on stderr when it cannot be written.
bool WritePackFile(const std::string& AFileName, const std::vector<TPackEntry>& Entries);
