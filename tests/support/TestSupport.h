#pragma once
// Fixtures shared by the test folders: temporary folders, tiny packs built with the game's
// own pack writer, and start-up of the engine services without a window.
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "engine/PackWriter.h"

namespace testing_support {

// A fresh empty folder under the system's temporary folder.
std::string MakeTempDir();
void WriteTextFile(const std::string& Path, const std::string& Content);
// The process id of a child that has already ended: what a killed writer's temporary file
// is named after.
int EndedProcessId();
std::string ReadTextFile(const std::string& Path);

TPackEntry TextEntry(const std::string& Name, const std::string& Text);
// A mono 8-bit PCM WAV file of Frames samples, all at Level (128 is silence).
std::vector<uint8_t> MonoWav(uint32_t Rate, uint32_t Frames, uint8_t Level);

// An atlas index ("MegaTex.atl") with one entry per (name, width, height, s, t).
using AtlasRect = std::tuple<std::string, int, int, int, int>;
std::vector<uint8_t> AtlasIndexBytes(const std::vector<AtlasRect>& Rects);

// Writes the entries as a pack file in a fresh temporary folder; answers its path.
std::string WriteTestPack(const std::vector<TPackEntry>& Entries);
// Every resource of the pack file at Path, in directory order; false when it cannot be read.
bool ReadPackEntries(const std::string& Path, std::vector<TPackEntry>& Entries);

// Creates the engine services the way the game does (flag store, settings with APPDATA
// set to a fresh temporary folder, pack, sound table, a renderer without a window whose
// atlas index comes from the pack) and seeds the generator. Replaces any earlier ones.
void StartServices(const std::vector<TPackEntry>& Entries, unsigned Seed = 1);
// Frees what StartServices made, in the game's close-down order, and removes its folders.
void StopServices();

}  // namespace testing_support
