#pragma once
// Packs named images into one atlas image and writes its index in the game's 62-byte
// entry layout.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/assetgen/Image.h"

struct TAtlasEntry {
  std::string Name;
  int X = 0, Y = 0, Width = 0, Height = 0;
};

struct TAtlas {
  TImage Image;
  std::vector<TAtlasEntry> Entries;  // in the order given: atlas ids
};

// Deterministic shelf packing: the entries keep their order (their ids), the placement
// is by decreasing height. Chooses the smallest power-of-two image that holds them, at
// most 2048 x 2048; false with a message when they do not fit.
bool PackAtlas(const std::vector<std::pair<std::string, const TImage*>>& Images, TAtlas& AAtlas);
std::vector<uint8_t> AtlasIndexBytes(const TAtlas& AAtlas);
// Reads an index back (for the contact sheet); false when the data is malformed.
bool ParseAtlasIndex(const std::vector<uint8_t>& Bytes, std::vector<TAtlasEntry>& AEntries);
