/*
 * Loads small levels built in the test and checks the global state that Level.Load leaves behind:
 * cells, triggers, decors, enemies, theme colours, camera and recorded progress. Each test first
 * starts the services or boots the game with its own pack entries, then loads a level by number
 * and reads the shared globals. That order matters, because a load looks the level up in the pack
 * and its result stays in the globals until they are set again. The last tests cover levels that
 * cannot be loaded: a bad or missing level falls back to the menu, and a missing menu ends the
 * program.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "LevelWorld.h"
#include "engine/Settings.h"
#include "engine/Vars.h"
#include "game/CellKinds.h"
#include "game/UMain.h"
#include "render/Camera.h"
#include "support/TestSupport.h"

using namespace level_world;

namespace {

// Level.Items is indexed by column and then row, the other way round from the grid text. The
// reference points into the global Level, so read it before the next load.
const TLevelItem& CellAt(int x, int y) { return Level.Items[static_cast<size_t>(x)][static_cast<size_t>(y)]; }

// The parts of a placed decor that the tests compare, copied out of the global list.
struct DecorSeen {
  std::string Name;
  int32_t UID;
  TPoint Coord;
};

// Keeps the order of Decors.Decor, so a test can check the order of placement as well as the
// contents.
std::vector<DecorSeen> DecorList() {
  std::vector<DecorSeen> out;
  for (const TDecorItem& d : Decors.Decor) out.push_back({d.Name, d.UID, d.Seq.Coord});
  return out;
}

}  // namespace

TEST(LevelLoad, SmallLevelWithRespawnAndExit) {
  StartLevelOnly({LevelEntry(1, {"#@#", "#x#"})});
  ASSERT_TRUE(Level.Load(1));

  EXPECT_EQ(Level.Width, 3);
  EXPECT_EQ(Level.Height, 2);
  // Cells are 32 pixels wide and high. The spawn in column 1, row 0 gives the middle of its cell,
  // 32 + 16 = 48, and the last pixel row of it, 31.
  EXPECT_EQ(Level.RespX, 48);
  EXPECT_EQ(Level.RespY, 31);
  EXPECT_EQ(Level.State, lsPrepare);
  EXPECT_EQ(Level.CurrentLevel, 1);
  EXPECT_EQ(CellAt(1, 1).Trigger, "%Exit");
  // 0 means that no decor is tied to the trigger. A tied decor is stored as its UID plus 1, as the
  // heart test shows.
  EXPECT_EQ(CellAt(1, 1).TriggerDecorUID, 0);
  EXPECT_EQ(CellAt(0, 0).Type_Id, liSolid);
  EXPECT_EQ(CellAt(1, 0).Type_Id, liBackWall);

  // In order of placement. The doors and frames take the bottom edge of their cell: y = 32 for the
  // spawn in row 0 and y = 64 for the exit in row 1. The eyes sit 64 pixels above the exit door's
  // point.
  const std::vector<std::pair<std::string, TPoint>> expected = {
      {"DoorClose.dec", {32, 32}}, {"DoorFrame.dec", {32, 32}}, {"Exit_Door.dec", {32, 64}},
      {"DoorFrame.dec", {32, 64}}, {"Exit_Eyes.dec", {32, 0}}};
  auto seen = DecorList();
  ASSERT_EQ(seen.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(seen[i].Name, expected[i].first) << i;
    // UIDs count up from 0 in the order the decors are placed.
    EXPECT_EQ(seen[i].UID, static_cast<int32_t>(i));
    EXPECT_EQ(seen[i].Coord, expected[i].second) << i;
  }
  // The eyes run from the start; the doors wait.
  EXPECT_TRUE(Decors.Decor[4].Seq.Active);
  EXPECT_EQ(Decors.Decor[4].Seq.Frame, 1);
  EXPECT_FALSE(Decors.Decor[2].Seq.Active);

  // Entering a level records it as progress at once.
  EXPECT_EQ(TheGame.LastLevel(), 1);
  EXPECT_EQ(Settings->GetValue("Game", "LastLevel", int32_t{0}), 1);

  // The camera looks at the respawn point inside a 96 x 64 world.
  EXPECT_EQ(Camera.Width, 96);
  EXPECT_EQ(Camera.Height, 64);
}

TEST(LevelLoad, MenuLevelHasNoEntryDoorAndKeepsProgress) {
  StartLevelOnly({});
  // Set before the load, so that a 4 afterwards shows that entering level 0 did not record itself.
  TheGame.SetLastLevel(4);
  ASSERT_TRUE(Level.Load(0));
  EXPECT_EQ(Level.RespX, 48);
  // The menu's spawn is in row 1: 32 + 31 = 63.
  EXPECT_EQ(Level.RespY, 63);
  EXPECT_EQ(Decors.IdByName("DoorClose.dec"), -1);
  EXPECT_EQ(TheGame.LastLevel(), 4);
  EXPECT_EQ(CellAt(3, 1).Trigger, "%NewGame");
  EXPECT_EQ(CellAt(4, 1).Trigger, "%Continue");
  EXPECT_EQ(CellAt(5, 1).Trigger, "%Intro");
}

TEST(LevelLoad, HeartMakesDecorAndTrigger) {
  StartLevelOnly({LevelEntry(2, {"....", "....", "....", "..*.", "@..."})});
  ASSERT_TRUE(Level.Load(2));
  EXPECT_EQ(Level.HeartCount, 1);
  const int32_t i = Decors.IdByName("Heart.dec");
  ASSERT_GE(i, 0);
  // The heart's cell (2, 3) starts at (64, 96), and its decor is placed 8 pixels right of that and
  // 16 below.
  EXPECT_EQ(Decors.Decor[static_cast<size_t>(i)].Seq.Coord, (TPoint{72, 112}));
  EXPECT_EQ(CellAt(2, 3).Trigger, "%Heart");
  // The cell holds the UID plus 1, because UIDs start at 0 and a plain 0 has to mean no decor.
  EXPECT_EQ(CellAt(2, 3).TriggerDecorUID, Decors.Decor[static_cast<size_t>(i)].UID + 1);
  // Heart.dec is AutoActive, so it runs as soon as it is placed.
  EXPECT_TRUE(Decors.Decor[static_cast<size_t>(i)].Seq.Active);
}

// The digit 2 in the grid takes the value of Trig2. The key is found in any case, as trig3 shows,
// and the spaces after %Exit stay part of the trigger.
TEST(LevelLoad, TriggerDigitsTakeTheirKeysUntrimmed) {
  StartLevelOnly({LevelEntry(1, {"2.3.4"}, {"Trig2=%NewGame", "trig3=%Exit  "})});
  ASSERT_TRUE(Level.Load(1));
  EXPECT_EQ(CellAt(0, 0).Trigger, "%NewGame");
  EXPECT_EQ(CellAt(2, 0).Trigger, "%Exit  ");
  EXPECT_EQ(CellAt(4, 0).Trigger, "");  // no Trig4 key
  EXPECT_EQ(CellAt(0, 0).Type_Id, liBackWall);
}

TEST(LevelLoad, GridCharactersGiveCellKinds) {
  // One row with a character in each column, starting with a space. The last two, "?" and "a",
  // must read as back wall like the space and the dot.
  StartLevelOnly({LevelEntry(1, {" .#-|~=?a"})});
  ASSERT_TRUE(Level.Load(1));
  const TWallsType expected[] = {liBackWall, liBackWall, liSolid, liPlatform, liInvWall,
                                 liLava,     liAcid,     liBackWall, liBackWall};
  for (int x = 0; x < 9; ++x) EXPECT_EQ(CellAt(x, 0).Type_Id, expected[x]) << "column " << x;
}

// Every kind of the cell table loads as the table says: its wall type and what it puts there.
TEST(LevelLoad, EveryCellKindLoadsAsTheTableSays) {
  std::set<char> seen;
  for (const TCellKind& kind : CellKinds()) {
    // insert answers false in second when the character is already in the set, so two kinds
    // sharing a character fail here.
    EXPECT_TRUE(seen.insert(kind.Cell).second) << "two kinds for \"" << kind.Cell << "\"";
    EXPECT_FALSE(kind.Name.Text(lnEnglish).empty() || kind.Name.Text(lnRussian).empty()) << kind.Cell;
    // Each kind gets a Trig key for its own character, even rock. Only trigger kinds may take
    // %Intro from it; the others must ignore the key.
    const std::string trigger = std::string("Trig") + kind.Cell + "=%Intro";
    // The spawn is in column 0 and the kind under test in column 2. When the kind is itself a
    // spawn the row holds two, and the later one must win.
    StartLevelOnly({LevelEntry(1, {std::string("@.") + kind.Cell + "."}, {trigger})});
    ASSERT_TRUE(Level.Load(1)) << kind.Cell;
    const TLevelItem& cell = CellAt(2, 0);
    EXPECT_EQ(cell.Type_Id, kind.Type) << kind.Cell;
    EXPECT_EQ(Enemies.Count(), kind.Thing == ctEnemy ? 1 : 0) << kind.Cell;
    if (kind.Thing == ctEnemy) {
      EXPECT_EQ(Enemies.Items[0].EType, kind.Enemy) << kind.Cell;
      EXPECT_EQ(Enemies.Items[0].Agressive, kind.Aggressive) << kind.Cell;
    }
    EXPECT_EQ(Level.HeartCount, kind.Thing == ctHeart ? 1 : 0) << kind.Cell;
    const char* expected = kind.Thing == ctTrigger ? "%Intro" : kind.Thing == ctHeart ? "%Heart"
                           : kind.Thing == ctExit  ? "%Exit"
                                                   : "";
    EXPECT_EQ(cell.Trigger, expected) << kind.Cell;
    // The spawn is the last one in the grid.
    EXPECT_EQ(Level.XYtoCell(TPoint{Level.RespX, Level.RespY}).X, kind.Thing == ctSpawn ? 2 : 0) << kind.Cell;
  }
  EXPECT_EQ(FindCellKind(' '), nullptr) << "open space past a short row is back wall, not a kind";
}

// Enemies are listed row by row from the top, and from left to right within a row. The "w" in
// column 3, row 1 is therefore third, from the cell at (96, 32). A capital "S" gives an aggressive
// skeleton and a small "s" a calm one.
TEST(LevelLoad, EnemiesInRowMajorOrder) {
  StartLevelOnly({LevelEntry(1, {"..g.", "S..w", "s..."})});
  ASSERT_TRUE(Level.Load(1));
  ASSERT_EQ(Enemies.Count(), 4);
  const struct {
    TEnemyType Type;
    TPoint Spawn;
    bool Aggressive;
  } expected[] = {{enmGhost, {64, 0}, false},
                  {enmSkeleton, {0, 32}, true},
                  {enmSpider, {96, 32}, false},
                  {enmSkeleton, {0, 64}, false}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(Enemies.Items[i].EType, expected[i].Type) << i;
    // Each enemy places itself from the top-left of its cell, within that cell.
    EXPECT_EQ(Level.XYtoCell(Enemies.Items[i].SpawnPoint), Level.XYtoCell(expected[i].Spawn)) << i;
    EXPECT_EQ(Enemies.Items[i].Agressive, expected[i].Aggressive) << i;
  }
}

// Height=2 makes the first two lines the grid, so Decor0 is a grid row and places nothing. After
// the grid, decor1 and DECORATION are both taken, with or without spaces around the "@", while
// Decor2 is dropped because it has no "@".
TEST(LevelLoad, DecorLinesAfterTheGridOnly) {
  StartLevelOnly({testing_support::TextEntry("Level1",
                                             "Decor0=Among.dec@(5,5)\r\n"
                                             "...\r\n"
                                             "KillEmAll=true\r\n"
                                             "decor1=Lower.dec @ (10, 20)\r\n"
                                             "DECORATION=Upper.dec@(3,-4)\r\n"
                                             "Decor2=NoAt.dec (1,1)\r\n"
                                             "Height=2\r\n"
                                             "Width=3\r\n")});
  ASSERT_TRUE(Level.Load(1));
  auto seen = DecorList();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].Name, "Lower.dec");
  EXPECT_EQ(seen[0].Coord, (TPoint{10, 20}));
  EXPECT_EQ(seen[1].Name, "Upper.dec");
  EXPECT_EQ(seen[1].Coord, (TPoint{3, -4}));
  EXPECT_TRUE(Level.KillEmAll);
  // The decor line standing in the grid is read as a grid row.
  EXPECT_EQ(CellAt(0, 0).Type_Id, liBackWall);
}

TEST(LevelLoad, ThemeColoursReachTheFlagStore) {
  StartLevelOnly({LevelEntry(1, {"@."}, {"BackWallColor=(10,20,30)", "SideWallColor=(1,2,3,4)",
                                         "Decor1=Tinted.dec@(0,0)"}),
                  Lines("Tinted.dec", {"Count=1", "Contains=Sprite", "Frame1_Color=%BackWallColor"})});
  // Raised beforehand, so that the check further down proves the load clears it.
  Global->Vars[varAllowToFinish].BoolFlag = true;
  ASSERT_TRUE(Level.Load(1));
  // Three numbers give a full alpha of 255; a fourth sets the alpha itself.
  EXPECT_EQ(Level.Theme.BackWallColor, (TRGBA{10, 20, 30, 255}));
  EXPECT_EQ(Level.Theme.SideWallColor, (TRGBA{1, 2, 3, 4}));
  EXPECT_EQ(Level.Theme.PlatformColor, colorWhite);
  // A colour the level does not set is still listed, with an empty value, while the theme falls
  // back to white.
  EXPECT_EQ(Global->VarList, (std::vector<std::string>{"%BackWallColor=(10,20,30)", "%SideWallColor=(1,2,3,4)",
                                                       "%PlatformColor="}));
  EXPECT_FALSE(Global->Vars[varAllowToFinish].BoolFlag);
  // A decor read after the colours takes the level's back-wall colour.
  const int32_t i = Decors.IdByName("Tinted.dec");
  ASSERT_GE(i, 0);
  // Goes to frame 1, whose colour is the reference %BackWallColor.
  Decors.Decor[static_cast<size_t>(i)].Seq.Reset(1);
  EXPECT_EQ(Decors.Decor[static_cast<size_t>(i)].Seq.Color(), (TRGBA{10, 20, 30, 255}));
}

TEST(LevelLoad, ShortFilesReadAsOpenSpace) {
  // Height=5 asks for more rows than the file has. Rows 2 and 3 fall on the two key lines and row
  // 4 lies past the end, and all three must read as back wall.
  StartLevelOnly({testing_support::TextEntry("Level1", "##\r\n#\r\nWidth=2\r\nHeight=5")});
  ASSERT_TRUE(Level.Load(1));
  EXPECT_EQ(CellAt(0, 0).Type_Id, liSolid);
  EXPECT_EQ(CellAt(1, 0).Type_Id, liSolid);
  EXPECT_EQ(CellAt(0, 1).Type_Id, liSolid);
  EXPECT_EQ(CellAt(1, 1).Type_Id, liBackWall);  // row shorter than Width
  for (int y = 2; y < 5; ++y)
    for (int x = 0; x < 2; ++x) EXPECT_EQ(CellAt(x, y).Type_Id, liBackWall) << x << "," << y;
}

// A side may be at most 4096 cells, and the whole grid at most 1024 x 1024 = 1048576. 1025 x 1024
// is 1049600 cells, so it fails although both sides are in range. Negative sizes fail, while a
// missing Width still loads.
TEST(LevelLoad, BadGridSizesFailLikeAMissingLevel) {
  const struct {
    const char* Keys;
    bool Loads;
  } cases[] = {
      {"Width=-3\r\nHeight=2", false}, {"Width=3\r\nHeight=-1", false},  {"Width=4097\r\nHeight=1", false},
      {"Width=1\r\nHeight=4097", false}, {"Width=1025\r\nHeight=1024", false}, {"Width=4096\r\nHeight=1", true},
      {"Height=2", true},
  };
  for (const auto& c : cases) {
    Boot({testing_support::TextEntry("Level5", std::string("#\r\n") + c.Keys)});
    // Differs from the level being loaded, so the check of LastLevel can tell whether a failed
    // load recorded 5.
    TheGame.SetLastLevel(2);
    TheGame.SetGameState(gsGame);
    EXPECT_EQ(Level.Load(5), c.Loads) << c.Keys;
    if (c.Loads) {
      EXPECT_EQ(Level.CurrentLevel, 5) << c.Keys;
      EXPECT_EQ(TheGame.State(), gsGame) << c.Keys;
    } else {
      // Back in a freshly loaded menu; the broken level is not recorded as progress.
      EXPECT_EQ(TheGame.State(), gsMenu) << c.Keys;
      EXPECT_EQ(Level.CurrentLevel, 0) << c.Keys;
      EXPECT_EQ(Level.State, lsPrepare) << c.Keys;
      // The menu level is 8 cells wide, which shows that its grid was loaded and not only its
      // number set.
      EXPECT_EQ(Level.Width, 8) << c.Keys;
      EXPECT_EQ(TheGame.LastLevel(), 2) << c.Keys;
    }
  }
}

TEST(LevelLoad, MissingLevelReturnsToTheMenu) {
  Boot();
  TheGame.SetLastLevel(3);
  TheGame.SetGameState(gsGame);
  // Load answers false even though the menu it falls back to has loaded.
  EXPECT_FALSE(Level.Load(7));
  EXPECT_EQ(TheGame.State(), gsMenu);
  EXPECT_EQ(Level.CurrentLevel, 0);
  EXPECT_EQ(Level.State, lsPrepare);
  EXPECT_EQ(TheGame.LastLevel(), 3);
}

TEST(LevelLoadDeathTest, MissingMenuLevelStopsTheGame) {
  // The threadsafe style runs each death test in a fresh process that starts this test from its
  // beginning, so the set-up below is repeated there.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The pack holds Level1 alone, so neither the menu nor level 3 can be found.
  testing_support::StartServices({TPackEntry{"Level1", {'#'}}});
  Level = TLevel{};
  Level.Create();
  // The exit happens in the child process, so this process goes on to the second check with its
  // state unchanged. The text must appear in what the child writes to stderr.
  EXPECT_EXIT(Level.Load(0), testing::ExitedWithCode(1), "Level0");
  // A missing game level falls back to the menu, which is missing too.
  EXPECT_EXIT(Level.Load(3), testing::ExitedWithCode(1), "Level0");
}
