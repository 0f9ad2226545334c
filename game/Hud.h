#pragma once
// The counters beside the magazine: hearts taken of the level's hearts, on a level whose exit
// waits for every enemy to die the enemies left, and the clock (this attempt, and the run since
// New Game). Drawn in screen units in game levels only.
#include <string>

// Whether the hero's sights, the magazine and the counters are drawn; levelshot turns them off.
extern bool ShowHud;

// The texts of the two counters, "3/5" and "2"; empty when the counter is not shown (a level
// without hearts, or one that does not wait for its enemies).
std::string HudHeartsText();
std::string HudEnemiesText();
// The level's number of the levels there are, "3/8"; empty outside a playing level.
std::string HudLevelText();

void RenderHud();
