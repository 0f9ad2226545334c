#pragma once
// Shared by the fuzz targets: a scratch per-user folder and the engine services the way the
// headless runner makes them, with a pack built in memory.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/PackWriter.h"

class TSettings;

namespace fuzz_support {

// Points APPDATA at a fresh scratch folder (once per process) and answers the folder.
const std::string& ScratchFolder();
// A settings store of the scratch folder's file AFileName, made at the first call and kept
// for the process: for a target that loads texts into it, never the file itself.
TSettings& ScratchSettings(const std::string& AFileName = "Settings.ini");
// The entries of the game's own pack (the build's Grimhollow.scd) whose names contain Mask.
std::vector<TPackEntry> RealPackEntries(const std::string& Mask);
// Replaces the services with ones whose pack holds Entries; no audio device, no window.
void StartServices(const std::vector<TPackEntry>& Entries);
// Only the pack: the other services stay as they are.
void ReplacePack(const std::vector<TPackEntry>& Entries);
// The same from a pack's unpacked image (BuildPackImage), for a target that keeps one image
// and changes only its own entry from run to run.
void ReplacePackImage(const std::vector<uint8_t>& Image);

}  // namespace fuzz_support
