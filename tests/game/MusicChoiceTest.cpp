#include <gtest/gtest.h>

#include <string>

#include "GameWorld.h"
#include "engine/Storage.h"
#include "game/Game.h"
#include "game/Level.h"
#include "game/MusicChoice.h"
#include "platform/Audio.h"
#include "support/TestSupport.h"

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

TPackEntry Module(const char* AName, const char* AShipped) {
  const std::string bytes =
      testing_support::ReadTextFile(std::string(GRIMHOLLOW_BINARY_DIR) + "/music/" + AShipped);
  return TPackEntry{AName, std::vector<uint8_t>(bytes.begin(), bytes.end())};
}

class MusicDirector : public game_world::WorldTest {
 protected:
  void SetUp() override { platform::audio::UseNoDevice(true); }
  void TearDown() override {
    game_world::WorldTest::TearDown();
    platform::audio::UseNoDevice(false);
  }
};

// The director follows the game: each level's key or default, the key's fallback, the duck on
// the pause screen, and no music in the intro.
TEST_F(MusicDirector, TheGameStatePicksTheTrackAndThePauseScreenDucksIt) {
  const std::string grid = "#@#\r\nWidth=3\r\nHeight=1\r\n";
  game_world::Start(game_world::Room,
                    {Module("Dungeon.xm", "Dungeon.xm"), Module("Crypt.xm", "Menu.xm"),
                     testing_support::TextEntry("Level2", grid + "Music=crypt.XM\r\n"),
                     testing_support::TextEntry("Level3", grid + "Music=Nowhere.xm\r\n")});
  TheGame.FGameState = gsGame;
  TMusic music;
  TMusicDirector director;
  director.Update(music, Storage);
  EXPECT_EQ(music.Track(), "Dungeon.xm");
  EXPECT_FALSE(platform::audio::MusicDucked());
  Level.OpenPause();
  director.Update(music, Storage);
  EXPECT_TRUE(platform::audio::MusicDucked());
  EXPECT_EQ(music.Track(), "Dungeon.xm");

  ASSERT_TRUE(Level.Load(2));
  director.Update(music, Storage);
  EXPECT_EQ(music.Track(), "crypt.XM");
  EXPECT_FALSE(platform::audio::MusicDucked());

  testing::internal::CaptureStderr();
  ASSERT_TRUE(Level.Load(3));
  director.Update(music, Storage);
  director.Update(music, Storage);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "no music track \"Nowhere.xm\"; playing Dungeon.xm instead\n");
  EXPECT_EQ(music.Track(), "Dungeon.xm");

  TheGame.FGameState = gsIntro;
  director.Update(music, Storage);
  EXPECT_EQ(music.Track(), "");
}

}  // namespace
