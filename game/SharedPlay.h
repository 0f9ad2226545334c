#pragma once
// Playing an installed shared level: while it lasts, the package answers for its level and
// resources (the mod folder not asked), its best time and ghost are those of its folder, and
// the player's progress (LastLevel) is left alone. It ends at the level's exit, when the game
// goes back to the menu or the intro, or when another level is chosen.
#include <functional>
#include <string>

struct TInstalledLevel;
struct TSharedLevel;

// The package answers for its level and resources from now on (the mod folder not asked), and
// the sounds it brings join the sound table; null ends it.
void UseSharedResources(const TSharedLevel* ALevel);

// Starts ALevel; AAtExit runs when its exit is taken (after the shared level has ended).
// False, and nothing changed, when the package's level cannot be loaded.
bool PlaySharedLevel(const TInstalledLevel& ALevel, std::function<void()> AAtExit);
// The package stops answering and the player's own times come back. Harmless when none plays.
void EndSharedLevel();
// The id of the installed level being played; empty when none is.
const std::string& SharedLevelPlaying();
