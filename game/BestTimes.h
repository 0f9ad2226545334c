#pragma once
// The best times: per level, and for the whole game from New Game to the exit of the last
// level. Kept in Times.ini in the settings folder, in the settings file's form:
//   [Times]  Format=1
//   [Best]   Level1=1082 ... (ticks), Game=15564, GameLevels=8
#include <cstdint>
#include <map>
#include <string>

class TSettings;

struct TBestTimes {
  std::map<int32_t, int64_t> Levels;  // level number -> ticks
  int64_t Game = 0;                   // 0: the whole game was never finished
  int32_t GameLevels = 0;             // how many levels that game had

  // The best time of level N, 0 when there is none.
  int64_t Level(int32_t N) const;
  // A finished attempt; true (and kept) when it is the first or a faster one.
  bool OfferLevel(int32_t N, int64_t Ticks);
  // A finished game of ALevels levels; a game of another length (levels added or taken
  // away) starts its record afresh.
  bool OfferGame(int32_t ALevels, int64_t Ticks);

  // Reads the times of a Times.ini store. False when it holds something else or damaged
  // entries, with Problem saying what; the entries that read well are kept either way.
  bool Read(const TSettings& AIni, std::string& Problem);
  // Replaces the store's whole content with these times.
  void Write(TSettings& AIni) const;
};
