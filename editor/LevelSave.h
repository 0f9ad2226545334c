#pragma once
// Writing the editor's files into the mod folder, never into the pack.
#include <cstdint>
#include <string>

#include "engine/Language.h"

class TStorage;

// Where the editor saves level N: the mod folder's file that answers for it now (its letter
// case kept), else a new file in the mod folder. Empty when the pack has no mod folder.
std::string LevelSavePath(TStorage& AStorage, int32_t ANumber);
// Where the editor keeps the proof of level N (an input script that plays it to its exit):
// beside the level's file, named "LevelN.proof". The mod folder neither serves nor reports it.
std::string LevelProofPath(TStorage& AStorage, int32_t ANumber);

// Writes ABytes as level ANumber into AStorage's mod folder (created when missing) with an
// atomic write, then reads the folder's listing again so the game sees the new file. Empty on
// success, otherwise what went wrong (UTF-8, in ALanguage; the system's own reason stays as
// the system words it), for the screen; nothing is thrown and the caller's document stays as
// it is.
std::string SaveLevelFile(TStorage& AStorage, int32_t ANumber, const std::string& ABytes,
                          TLanguage ALanguage = lnEnglish);
// The same for the proof of level ANumber: an input script that plays it to its exit,
// "LevelN.proof" beside the level.
std::string SaveLevelProof(TStorage& AStorage, int32_t ANumber, const std::string& AScript,
                           TLanguage ALanguage = lnEnglish);
