#pragma once
// Which track the game plays: none in the intro (it has its own sounds), the menu's theme in
// the menu, and in a level the track its Music key names or else the default for its number.
#include <cstdint>
#include <string>

#include "engine/Music.h"

// The tracks the pack ships.
inline constexpr const char* csMenuTrack = "Menu.xm";
inline constexpr const char* csDungeonTrack = "Dungeon.xm";
inline constexpr const char* csHallsTrack = "Halls.xm";
inline constexpr const char* csDreadTrack = "Dread.xm";
inline constexpr const char* csDepthsTrack = "Depths.xm";

// A level's own choice: the level file's key.
inline constexpr const char* csMusicKey = "Music";

// The track of level ANumber without a Music key: the menu's theme for the menu (0); in the
// first episode (levels 1 to 8) the dungeon, its deeper halls from level 5 on, and the tense
// one where every enemy must die; the second episode's track from level 9 on.
std::string DefaultLevelTrack(int32_t ANumber, bool AKillEmAll);

// Follows the game from frame to frame: starts the track the state asks for and ducks the
// music on the pause screen. A level's file is read for its key only when the level changes.
class TMusicDirector {
 public:
  void Update(TMusic& AMusic, TStorage* AStorage);

 private:
  bool FKnown = false;
  int32_t FLevel = -1;
  uint64_t FLayout = 0;
  std::string FKeyTrack;
};
