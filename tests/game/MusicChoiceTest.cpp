#include <gtest/gtest.h>

#include <string>

#include "game/MusicChoice.h"

namespace {

// A level without a Music key: the menu's theme, then the first episode's dungeon and its
// deeper halls, the tense track wherever every enemy must die, the second episode's track.
TEST(MusicChoice, ALevelWithoutAKeyTakesTheTrackOfItsNumber) {
  const struct {
    int32_t Level;
    bool KillEmAll;
    const char* Track;
  } cases[] = {{0, false, csMenuTrack},    {1, false, csDungeonTrack}, {4, false, csDungeonTrack},
               {5, false, csHallsTrack},   {8, false, csHallsTrack},   {3, true, csDreadTrack},
               {7, true, csDreadTrack},    {9, false, csDepthsTrack},  {9, true, csDepthsTrack},
               {16, false, csDepthsTrack}, {250, false, csDepthsTrack}};
  for (const auto& c : cases)
    EXPECT_EQ(DefaultLevelTrack(c.Level, c.KillEmAll), c.Track) << c.Level << (c.KillEmAll ? " kill-all" : "");
}

}  // namespace
