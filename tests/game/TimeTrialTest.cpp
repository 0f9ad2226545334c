// The timer, the best times and the ghost, as models and in the level that drives them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "LevelWorld.h"
#include "engine/Input.h"
#include "engine/Settings.h"
#include "engine/Storage.h"
#include "engine/Text.h"
#include "game/UMain.h"
#include "game/TimeTrialView.h"
#include "support/TestSupport.h"

using namespace level_world;

namespace {

const std::vector<std::string> cFloor = {"......", ".@..x.", "######"};

// Boots into the menu (level 1 as given, no level 2) and runs the door cutscene.
void BootToMenu(const std::vector<std::string>& Level1 = cFloor, std::vector<TPackEntry> Extra = {}) {
  Extra.push_back(LevelEntry(1, Level1));
  Boot(Extra);
  for (int t = 0; t < 100 && Level.State != lsPlay; ++t) TicksHolding(1, {});
  ASSERT_EQ(Level.State, lsPlay);
}

// Walks into a menu door (column 3 New Game, 4 Continue) and plays the level's preparing tick.
void TakeDoor(int32_t Column) {
  Player.Position = Feet(Column, 1);
  TicksHolding(1, {});
  ASSERT_EQ(TheGame.State(), gsGame);
  TicksHolding(1, {});
  ASSERT_EQ(Level.State, lsPlay);
}

void ReachExit() {
  Player.Position = Feet(4, 1);
  TicksHolding(1, {});
}

std::string TimesFile() { return Settings->AppPath() + "Times.ini"; }

TGhostPose Pose(int32_t X, int32_t Y, int16_t Legs = 1, int8_t Direction = 1) {
  TGhostPose p;
  p.X = X;
  p.Y = Y;
  p.Legs = Legs;
  p.Direction = Direction;
  p.Torso = -123;
  return p;
}

class TimeTrialTest : public ::testing::Test {
 protected:
  void TearDown() override { testing_support::StopServices(); }
};

}  // namespace

TEST(RunTimer, FormatsTicksAsMinutesSecondsAndHundredths) {
  const struct {
    int64_t Ticks;
    const char* Text;
  } cases[] = {{0, "0:00.00"},   {1, "0:00.01"},        {62, "0:00.99"},  {63, "0:01.00"},
               {3750, "1:00.00"}, {54531, "14:32.49"}, {54532, "14:32.51"}, {375000, "100:00.00"}};
  for (const auto& c : cases) EXPECT_EQ(FormatTicks(c.Ticks), c.Text) << c.Ticks;
}

TEST(RunTimer, TheRunGoesThroughEveryExitAndEndsWhenALevelIsEnteredAnotherWay) {
  TRunTimer t;
  t.Enter(0);
  t.Tick();  // the menu is not timed
  EXPECT_EQ(t.LevelTicks, 0);

  t.NewGame();
  EXPECT_EQ(t.Enter(1), 0);
  for (int i = 0; i < 5; ++i) t.Tick();
  EXPECT_EQ(t.Finish(), 5);
  EXPECT_EQ(t.Enter(2), 0);
  EXPECT_TRUE(t.RunActive);
  EXPECT_EQ(t.LevelTicks, 0);
  for (int i = 0; i < 3; ++i) t.Tick();
  t.Finish();
  // The exit of the last level leads to the menu: a whole game of two levels.
  EXPECT_EQ(t.Enter(0), 2);
  EXPECT_EQ(t.RunTicks, 8);
  EXPECT_FALSE(t.RunActive);

  // Continue (a level entered from the menu) times the level but runs no total, and leaving
  // for the menu without an exit finishes nothing.
  EXPECT_EQ(t.Enter(2), 0);
  EXPECT_FALSE(t.RunActive);
  t.NewGame();
  t.Enter(1);
  t.Tick();
  EXPECT_EQ(t.Enter(0), 0);
  // An exit into a level that is not the next one ends the run.
  t.NewGame();
  t.Enter(1);
  t.Finish();
  t.Enter(3);
  EXPECT_FALSE(t.RunActive);
}

TEST_F(TimeTrialTest, TheClockCountsPlayAndDeathsNotPausesOrFades) {
  BootToMenu(cFloor, {Lines("BunchDeath.seq", {"Count=2", "SpeedForward=1"})});
  TakeDoor(3);
  const TRunTimer& clock = TimeTrial.Timer;
  EXPECT_EQ(clock.LevelTicks, 1);  // the preparing tick is played
  EXPECT_TRUE(clock.RunActive);
  TicksHolding(9, {});
  EXPECT_EQ(clock.LevelTicks, 10);

  // Neither the ticks that open and close the pause screen nor those under it count.
  TicksHolding(1, {vkEscape});
  ASSERT_EQ(Level.State, lsPause);
  TicksHolding(100, {});
  TicksHolding(1, {vkEscape});
  ASSERT_EQ(Level.State, lsPlay);
  EXPECT_EQ(clock.LevelTicks, 10);

  // A death and the reload after it are part of the attempt.
  Player.doDie();
  int dying = 0;
  while (Player.State() != psReady && dying < 50) {
    TicksHolding(1, {});
    ++dying;
  }
  ASSERT_EQ(Player.State(), psReady);
  EXPECT_GT(dying, 4);
  EXPECT_EQ(clock.LevelTicks, 10 + dying);
  EXPECT_EQ(clock.RunTicks, 10 + dying);

  // The exit's tick is the last one; past the last level the whole game is done.
  ReachExit();
  ASSERT_EQ(TheGame.State(), gsMenu);
  ASSERT_EQ(TimeTrial.Finished.size(), 1u);
  EXPECT_EQ(TimeTrial.Finished[0].Ticks, 11 + dying);
  EXPECT_EQ(TimeTrial.FinishedGame.Level, 1);
  EXPECT_EQ(TimeTrial.FinishedGame.Ticks, 11 + dying);
  EXPECT_EQ(TimeTrial.Best.Level(1), 11 + dying);
  EXPECT_EQ(TimeTrial.Best.Game, 11 + dying);

  // Back through Continue: Q's fade to the menu is not counted and finishes nothing.
  for (int t = 0; t < 100 && Level.State != lsPlay; ++t) TicksHolding(1, {});
  TakeDoor(4);
  EXPECT_FALSE(clock.RunActive);
  TicksHolding(70, {});
  TicksHolding(1, {vkEscape});
  const int64_t before = clock.LevelTicks;
  TicksHolding(1, {vkQ});
  ASSERT_EQ(Level.State, lsFadeOut);
  TicksHolding(5, {});
  EXPECT_EQ(clock.LevelTicks, before);
  TicksHolding(1, {});
  EXPECT_EQ(TheGame.State(), gsMenu);
  EXPECT_EQ(TimeTrial.Finished.size(), 1u);
}

// The time trial's texts in the language asked for, whatever the game's language is.
TEST(TimeTrialTexts, SayTheTimesInEitherLanguage) {
  SetLanguage(lnRussian);
  TimeTrial.Timer.Level = 2;
  TimeTrial.Timer.LevelTicks = 3 * 625;  // 0:30.00
  TimeTrial.Best.Levels.clear();
  EXPECT_EQ(PauseBestText(lnEnglish), "Best: -:--.--");
  TimeTrial.Best.Levels[2] = 625;
  EXPECT_EQ(PauseBestText(lnEnglish), "Best: 0:10.00");
  EXPECT_EQ(PauseBestText(lnRussian), Utf8ToCp1251("Рекорд: 0:10.00"));
  EXPECT_EQ(PauseAttemptText(lnEnglish), "This attempt: 0:30.00");
  TimeTrial.Timer.RunActive = false;
  EXPECT_EQ(HudRunTimeText(lnEnglish), "");
  TimeTrial.Timer.RunActive = true;
  TimeTrial.Timer.RunTicks = 625;
  EXPECT_EQ(HudRunTimeText(lnRussian), Utf8ToCp1251("Всего 0:10.00"));
  const struct {
    TNewBest Best;
    TLanguage Language;
    const char* Text;  // UTF-8
  } bests[] = {
      {{3, 0, 625, 0, ""}, lnEnglish, "New best for level 3: 0:10.00!"},
      {{3, 0, 625, 0, ""}, lnRussian, "Новый рекорд уровня 3: 0:10.00!"},
      {{77, 0, 625, 0, "Long Hall"}, lnEnglish, "New best for \"Long Hall\": 0:10.00!"},
      {{77, 0, 625, 0, "Долгий зал"}, lnRussian, "Новый рекорд уровня \"Долгий зал\": 0:10.00!"},
      {{0, 12, 625, 0, ""}, lnEnglish, "New best: all 12 levels in 0:10.00!"},
      {{0, 22, 625, 0, ""}, lnRussian, "Новый рекорд: 22 уровня за 0:10.00!"},
  };
  for (const auto& b : bests) EXPECT_EQ(NewBestText(b.Best, b.Language), Utf8ToCp1251(b.Text)) << b.Text;
  TimeTrial.Best.Game = 0;
  EXPECT_EQ(MenuTimesText(lnEnglish), "");
  TimeTrial.Best.Game = 625;
  TimeTrial.Best.GameLevels = 21;
  EXPECT_EQ(MenuTimesText(lnRussian), Utf8ToCp1251("Все 21 уровень: 0:10.00"));
  EXPECT_EQ(MenuTimesText(lnEnglish), "All 21 levels: 0:10.00");
  TimeTrial = TTimeTrial{};
}

TEST(BestTimes, KeepsOnlyFasterTimesAndAGameOfTheSameLength) {
  TBestTimes b;
  EXPECT_TRUE(b.OfferLevel(3, 500));
  EXPECT_FALSE(b.OfferLevel(3, 500));
  EXPECT_FALSE(b.OfferLevel(3, 501));
  EXPECT_TRUE(b.OfferLevel(3, 499));
  EXPECT_EQ(b.Level(3), 499);
  EXPECT_EQ(b.Level(4), 0);
  EXPECT_TRUE(b.OfferGame(8, 9000));
  EXPECT_FALSE(b.OfferGame(8, 9500));
  // A ninth level (a mod) makes a different game.
  EXPECT_TRUE(b.OfferGame(9, 9500));
  EXPECT_EQ(b.GameLevels, 9);
}

TEST_F(TimeTrialTest, TimesFileRoundTripAndDamagedFiles) {
  testing_support::StartServices({});
  TBestTimes b;
  b.OfferLevel(1, 1082);
  b.OfferLevel(12, 7);
  // Every level number a chain can reach, ten digits included.
  b.OfferLevel(999999999, 11);
  b.OfferLevel(1000000000, 12);
  b.OfferLevel(INT32_MAX, 13);
  b.OfferGame(8, 54532);
  {
    TSettings file(Settings->PgmPath(), "Times.ini");
    b.Write(file);
    ASSERT_TRUE(file.Save());
  }
  TBestTimes back;
  std::string problem;
  ASSERT_TRUE(back.Read(TSettings(Settings->PgmPath(), "Times.ini"), problem)) << problem;
  EXPECT_EQ(back.Levels, b.Levels);
  EXPECT_EQ(back.Game, 54532);
  EXPECT_EQ(back.GameLevels, 8);

  const struct {
    const char* Text;
    size_t LevelsKept;
    const char* Problem;
  } cases[] = {
      {"[Window]\r\nLeft=3\r\n", 0, "not a best-times file"},
      {"\x89PNG\r\n\x1a\n\x01\x02", 0, "not a best-times file"},
      {"[Times]\r\nFormat=2\r\n[Best]\r\nLevel1=5\r\n", 0, "not a best-times file"},
      {"[Times]\r\nFormat=1\r\n[Best]\r\nLevel1=5\r\nLevel2=fast\r\n", 1, "Level2=fast"},
      {"[Times]\r\nFormat=1\r\n[Best]\r\nLevel1=-5\r\nLevel2=9\r\n", 1, "Level1=-5"},
      {"[Times]\r\nFormat=1\r\n[Best]\r\nLevelX=5\r\nLevel2=9\r\n", 1, "LevelX=5"},
      {"[Times]\r\nFormat=1\r\n[Best]\r\nLevel0=5\r\n", 0, "Level0=5"},
      {"[Times]\r\nFormat=1\r\n[Best]\r\nLevel2147483648=5\r\nLevel2147483647=5\r\n", 1, "Level2147483648=5"},
      {"[Times]\r\nFormat=1\r\n[Best]\r\nLevel99999999999=5\r\n", 0, "Level99999999999=5"},
      {"[Times]\r\nFormat=1\r\n[Best]\r\nLevel1=5\r\nGame=90\r\n", 1, "Game without GameLevels"},
  };
  for (const auto& c : cases) {
    testing_support::WriteTextFile(TimesFile(), c.Text);
    EXPECT_FALSE(back.Read(TSettings(Settings->PgmPath(), "Times.ini"), problem)) << c.Text;
    EXPECT_NE(problem.find(c.Problem), std::string::npos) << problem;
    EXPECT_EQ(back.Levels.size(), c.LevelsKept) << c.Text;
    EXPECT_EQ(back.Game, 0) << c.Text;
  }
}

TEST_F(TimeTrialTest, ADamagedTimesFileIsReportedOnceAndReplacedAtTheNextBest) {
  BootToMenu();
  testing_support::WriteTextFile(TimesFile(), "[Best]\r\nLevel1=zzz\r\n");
  testing::internal::CaptureStderr();
  TimeTrial.Create();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("Times.ini"), std::string::npos) << err;
  EXPECT_TRUE(TimeTrial.Best.Levels.empty());

  // Control characters of the file reach the terminal escaped, on the same one line.
  testing_support::WriteTextFile(TimesFile(), "[Times]\r\nFormat=1\r\n[Best]\r\nLevel\x1b[2J=5\x07x\r\n");
  testing::internal::CaptureStderr();
  TimeTrial.Create();
  const std::string escaped = testing::internal::GetCapturedStderr();
  EXPECT_NE(escaped.find("Level\\x1B[2J=5\\x07x"), std::string::npos) << escaped;
  EXPECT_EQ(std::count_if(escaped.begin(), escaped.end(), [](char c) { return static_cast<uint8_t>(c) < 0x20; }), 1)
      << escaped;

  TakeDoor(3);
  TicksHolding(4, {});
  ReachExit();
  std::string problem;
  TBestTimes saved;
  ASSERT_TRUE(saved.Read(TSettings(Settings->PgmPath(), "Times.ini"), problem)) << problem;
  EXPECT_EQ(saved.Level(1), 6);
  EXPECT_EQ(saved.Game, 6);
  EXPECT_EQ(saved.GameLevels, 1);
  EXPECT_EQ(testing_support::ReadTextFile(TimesFile()).find("zzz"), std::string::npos);
}

// A mod may number a level 2147483647: its exit leads back to the menu, as after any last
// level, and its time counts like any other.
TEST_F(TimeTrialTest, TheExitOfTheLargestLevelNumberLeadsToTheMenu) {
  BootToMenu(cFloor, {LevelEntry(INT32_MAX, cFloor)});
  ASSERT_TRUE(StartInLevel(INT32_MAX, "test"));
  TicksHolding(1, {});
  ASSERT_EQ(Level.State, lsPlay);
  TicksHolding(3, {});
  ReachExit();
  EXPECT_EQ(TheGame.State(), gsMenu);
  EXPECT_EQ(Level.CurrentLevel, 0);
  EXPECT_EQ(TimeTrial.Best.Level(INT32_MAX), 5);
  EXPECT_EQ(TimeTrial.Timer.Level, 0);
}

TEST_F(TimeTrialTest, ARunWhoseTimesAreNotKeptAnnouncesNoNewBest) {
  for (bool keep : {true, false}) {
    KeepTimes = keep;
    BootToMenu();
    TakeDoor(3);
    TicksHolding(30, {});
    ReachExit();
    EXPECT_EQ(TimeTrial.Announcing(TheGame.GameTicks), keep) << "times kept: " << keep;
    KeepTimes = true;
    testing_support::StopServices();
  }
}

TEST(RunTimer, AnExitFromTheLargestLevelNumberChainsToNothing) {
  TRunTimer t;
  t.NewGame();
  t.Enter(1);
  t.Finish();
  t.Enter(2);
  t.Tick();
  t.Finish();
  // The largest number has no next level: entering it from level 2 ends the run.
  EXPECT_EQ(t.Enter(INT32_MAX), 0);
  EXPECT_FALSE(t.RunActive);
  t.Finish();
  EXPECT_EQ(t.Enter(INT32_MIN), 0);
  EXPECT_EQ(t.Enter(0), 0);
}

TEST(GhostTrack, ShowsItsFirstPoseOnTheFirstTickAndItsLastOnTheLast) {
  TGhostTrack t;
  EXPECT_EQ(t.At(1), nullptr);
  for (int32_t i = 0; i < 5; ++i) ASSERT_TRUE(t.Add(Pose(100 + i, 50)));
  EXPECT_EQ(t.At(0), nullptr);  // before the attempt's first tick
  ASSERT_NE(t.At(1), nullptr);
  EXPECT_EQ(t.At(1)->X, 100);
  ASSERT_NE(t.At(5), nullptr);
  EXPECT_EQ(t.At(5)->X, 104);
  EXPECT_EQ(t.At(6), nullptr);  // gone through the exit
}

TEST(GhostTrack, EncodesCompactlyAndDecodesOnlyItsOwnLevelAndVersion) {
  TGhostTrack t;
  // A walk, a teleport back to the respawn after a death, moves both ways.
  for (int32_t i = 0; i < 2000; ++i) t.Add(Pose(48 + 2 * i, 127 - (i % 30), static_cast<int16_t>(1 + i % 6), i < 1000 ? 1 : -1));
  t.Poses[700].Death = 3;
  t.Poses[701] = Pose(-16777216, 16777216);
  t.Poses[1500].Reload = 4;
  const uint64_t hash = LevelFileHash("level text");
  const std::string bytes = t.Encode(3, hash);
  EXPECT_LT(bytes.size(), 2000u * 4);

  TGhostTrack back;
  std::string problem;
  ASSERT_EQ(back.Decode(bytes, 3, hash, problem), grOk) << problem;
  EXPECT_EQ(back.Poses, t.Poses);

  // The level file changed since: dropped without a problem to report.
  EXPECT_EQ(back.Decode(bytes, 3, LevelFileHash("level text, edited"), problem), grStale);
  EXPECT_TRUE(problem.empty());
  EXPECT_TRUE(back.Poses.empty());

  std::string flipped = bytes;
  flipped[flipped.size() / 2] ^= 0x55;
  std::string otherVersion = bytes;
  otherVersion[8] = 2;
  const struct {
    std::string Bytes;
    int32_t Level;
  } damaged[] = {
      {"", 3}, {"GHOST\r\n", 3}, {std::string(bytes.size(), 'x'), 3}, {bytes, 4}, {otherVersion, 3},
      {bytes.substr(0, bytes.size() - 10), 3}, {flipped, 3},
  };
  for (const auto& d : damaged) {
    EXPECT_EQ(back.Decode(d.Bytes, d.Level, hash, problem), grDamaged) << d.Bytes.size() << " " << d.Level;
    EXPECT_FALSE(problem.empty());
    EXPECT_TRUE(back.Poses.empty());
  }
}

// A pose no hero can take (beyond the positions any level has, a frame below 0, a facing
// that is neither way) makes the whole ghost damaged: it is never drawn.
TEST(GhostTrack, PosesOutsideWhatAHeroCanTakeAreDamaged) {
  const uint64_t hash = LevelFileHash("level text");
  TGhostPose dying = Pose(10, 10), reloading = Pose(10, 10);
  dying.Death = -4;
  reloading.Reload = -1;
  const TGhostPose bad[] = {Pose(INT32_MIN, 0),  Pose(0, cMaxCoordinate + 1), Pose(-cMaxCoordinate - 1, 5),
                            Pose(10, 10, -1),    Pose(10, 10, 1, 0),          Pose(10, 10, 1, 2),
                            dying,               reloading};
  for (const TGhostPose& p : bad) {
    TGhostTrack t;
    t.Add(Pose(48, 95));
    t.Add(p);
    t.Add(Pose(48, 95));
    TGhostTrack back;
    std::string problem;
    EXPECT_EQ(back.Decode(t.Encode(1, hash), 1, hash, problem), grDamaged) << p.X << " " << p.Y << " " << p.Legs;
    EXPECT_NE(problem.find("pose"), std::string::npos) << problem;
    EXPECT_TRUE(back.Poses.empty());
  }
  // The edges themselves are poses of a hero.
  TGhostTrack edge;
  edge.Add(Pose(-cMaxCoordinate, cMaxCoordinate, 0, -1));
  edge.Add(Pose(cMaxCoordinate, -cMaxCoordinate));
  TGhostTrack back;
  std::string problem;
  ASSERT_EQ(back.Decode(edge.Encode(1, hash), 1, hash, problem), grOk) << problem;
  EXPECT_EQ(back.Poses, edge.Poses);
}

TEST_F(TimeTrialTest, TheBestRunPlaysAlongsideTheNextAttemptFromItsFirstTickToItsExit) {
  BootToMenu({".......", ".@.*.x.", "#######"});
  TakeDoor(3);
  // The recorded attempt: a walk right through the heart to the exit.
  std::vector<TPoint> walked{Player.Position};
  for (int t = 0; t < 200 && TheGame.State() == gsGame; ++t) {
    TicksHolding(1, {vkD});
    if (TheGame.State() == gsGame) walked.push_back(Player.Position);
  }
  ASSERT_EQ(TheGame.State(), gsMenu);
  // The exit is taken in the tick after the hero stepped into its cell, standing there.
  walked.push_back(walked.back());
  const int64_t best = TimeTrial.Best.Level(1);
  ASSERT_EQ(best, static_cast<int64_t>(walked.size()));
  ASSERT_TRUE(std::filesystem::exists(GhostFileName(Settings->AppPath(), 1)));

  // The next attempt, from a game started afresh: the ghost comes from its file and stands
  // where the hero stood, tick by tick, while the hero waits at the door.
  TimeTrial.Create();
  for (int t = 0; t < 100 && Level.State != lsPlay; ++t) TicksHolding(1, {});
  TakeDoor(3);
  ASSERT_NE(TimeTrial.GhostPose(), nullptr);
  EXPECT_EQ(TimeTrial.GhostPose()->X, walked[0].X);
  for (int64_t t = 2; t <= best; ++t) {
    TicksHolding(1, {});
    ASSERT_NE(TimeTrial.GhostPose(), nullptr) << t;
    ASSERT_EQ(TimeTrial.GhostPose()->X, walked[static_cast<size_t>(t - 1)].X) << t;
  }
  // It took the heart and the exit in its own run; in this one both are still there.
  EXPECT_EQ(Player.Hearts, 0);
  EXPECT_GE(Decors.IdByName("Heart.dec"), 0);
  EXPECT_EQ(TheGame.State(), gsGame);
  TicksHolding(1, {});
  EXPECT_EQ(TimeTrial.GhostPose(), nullptr);
}

TEST_F(TimeTrialTest, DamagedGhostFilesAreReportedStaleOnesDroppedSilently) {
  BootToMenu();
  const std::string file = GhostFileName(Settings->AppPath(), 1);
  TGhostTrack t;
  t.Add(Pose(1, 2));
  // Of this very level file, but with a pose far outside it.
  TMemoryStream levelFile;
  ASSERT_TRUE(Storage->GetRes("Level1", levelFile));
  TGhostTrack far;
  far.Add(Pose(INT32_MIN, INT32_MIN));
  const struct {
    std::string Bytes;
    int Lines;
  } cases[] = {
      {"junk", 1},
      {t.Encode(2, 0), 1},
      {t.Encode(1, LevelFileHash("an older level 1")), 0},
      {far.Encode(1, LevelFileHash(std::string(levelFile.Data.begin(), levelFile.Data.end()))), 1},
  };
  for (const auto& c : cases) {
    testing_support::WriteTextFile(file, c.Bytes);
    // No best yet: the attempt below sets one.
    std::filesystem::remove(TimesFile());
    TimeTrial.Create();
    testing::internal::CaptureStderr();
    TakeDoor(3);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), c.Lines) << err;
    EXPECT_EQ(TimeTrial.GhostPose(), nullptr);
    // Replaced by the next best.
    ReachExit();
    std::string bytes = testing_support::ReadTextFile(file), problem;
    TGhostTrack saved;
    TMemoryStream level;
    ASSERT_TRUE(Storage->GetRes("Level1", level));
    EXPECT_EQ(saved.Decode(bytes, 1, LevelFileHash(std::string(level.Data.begin(), level.Data.end())), problem), grOk)
        << problem;
    for (int i = 0; i < 100 && Level.State != lsPlay; ++i) TicksHolding(1, {});
  }
}

TEST_F(TimeTrialTest, GhostOffInTheSettingsShowsNone) {
  BootToMenu();
  TakeDoor(3);
  ReachExit();
  Settings->SetValue("Game", "Ghost", false);
  TimeTrial.Create();
  for (int i = 0; i < 100 && Level.State != lsPlay; ++i) TicksHolding(1, {});
  TakeDoor(3);
  EXPECT_EQ(TimeTrial.GhostPose(), nullptr);
}
