#pragma once
// Making a shared level out of a level of the player's mod folder: what the editor's export and
// scdpack share both do, so that both give the same package.
#include <cstdint>
#include <string>

#include "game/SharedLevel.h"

class TStorage;

// The game's version, as the info text of a package names it (set by the program).
extern std::string GameVersionText;

// Where the game writes the levels its player shares: "Shared/" beside the settings.
std::string SharedExportFolder(const std::string& AAppPath);
// "Dark hall.grimlevel" for the title "Dark hall" (UTF-8): Latin and Russian letters, digits,
// spaces, "-" and "_" kept, anything else (separators, dots) left out, the name cut to
// csMaxSharedNameBytes bytes between letters; "Level.grimlevel" when nothing is left.
std::string SharedFileName(const std::string& ATitle);

// The resources every level plays with, beside the decors its own file names.
extern const char* const cLevelPlayResources[];

// Level ANumber as the storage answers for it (the pack with the mod folder), its proof read
// from AProofPath (where its maker keeps it; empty when there is none), the player's ghost of it from the settings folder AAppPath when it was
// run on this very level, and every resource the level plays with whose bytes the pack lacks
// (decors, sequences and the sounds their frames name). AInfo's title, author, description and
// version are kept; its level hash is set. False with Why when the level or its proof is
// missing ("play it to the exit and press Ctrl+P first").
bool AssembleSharedLevel(TStorage& AStorage, const std::string& AAppPath, const std::string& AProofPath,
                         int32_t ANumber, const TSharedInfo& AInfo, TSharedLevel& Out, std::string& Why);
