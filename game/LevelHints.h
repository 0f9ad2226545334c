#pragma once
// What the game tells the player in a line of its own: the goal the first time level 1 starts,
// that every enemy must die the first time each such level is entered, a level's own start
// line (an episode's name), and while the hero dies what killed him.
#include <cstdint>
#include <string>

#include "game/Player.h"

// How long a level's start line stays, in updates: long enough to read a sentence.
inline constexpr int32_t cLevelNoticeTicks = 240;

// Which line a level start shows, in the current language; empty for none. AFirstStart: the
// level was entered, not restarted after a death. AGoalSeen and AKillEmAllSeen: the player has
// been told the goal, and that this level wants its enemies dead. AOwnLine: the level file's
// start line.
enum TLevelHint : uint8_t { lhNone = 0, lhGoal = 1, lhKillEmAll = 2, lhOwnLine = 3 };
TLevelHint ChooseLevelHint(int32_t ALevel, bool AKillEmAll, bool AFirstStart, bool AGoalSeen, bool AKillEmAllSeen,
                           bool AHasOwnLine);

// Called as a game level becomes playable: shows the line ChooseLevelHint picks and notes
// in the settings a hint once shown. ARespawn: the start follows a death.
void AnnounceLevelStart(bool ARespawn);

// The short name of what killed the hero ("Lava", "A spider"), in the current language;
// empty for dcNone.
std::string DeathCauseText(TDeathCause ACause);
// The line over the dying hero, drawn while he dies.
void RenderDeathCause();
