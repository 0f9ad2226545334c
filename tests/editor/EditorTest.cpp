// The editor's screen logic without a window: the pointer's cell under any scroll, the decor
// snap, the lists, and the editor itself worked by scripted keys and mouse: strokes, the
// Shift rectangle, decors, properties, undo, saving and the prompt before leaving.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "editor/Editor.h"
#include "editor/EditorView.h"
#include "engine/Input.h"
#include "engine/Language.h"
#include "engine/LevelFile.h"
#include "engine/Settings.h"
#include "engine/Storage.h"
#include "engine/Text.h"
#include "render/Camera.h"
#include "game/UMain.h"
#include "platform/Keys.h"
#include "support/TestSupport.h"

namespace {

using testing_support::TextEntry;

int RightBracket() { return platform::KeyOfName("]"); }

TEST(EditorView, ThePointersCellFollowsTheScrollOnBothSidesOfTheOrigin) {
  TEditorView view;
  view.SetLevelSize(40, 30);
  struct Case {
    TPoint Scroll, Screen, Cell;
  } cases[] = {
      {{0, 0}, {0, 0}, {0, 0}},        {{0, 0}, {31, 31}, {0, 0}},      {{0, 0}, {32, 63}, {1, 1}},
      {{40, 8}, {0, 0}, {1, 0}},       {{40, 8}, {23, 23}, {1, 0}},     {{40, 8}, {24, 24}, {2, 1}},
      {{-40, -20}, {0, 0}, {-2, -1}},  {{-40, -20}, {39, 19}, {-1, -1}}, {{-40, -20}, {40, 20}, {0, 0}},
  };
  for (const Case& c : cases) {
    view.SetScroll(c.Scroll);
    ASSERT_EQ(view.Scroll(), c.Scroll);
    EXPECT_EQ(view.CellAt(c.Screen), c.Cell)
        << c.Scroll.X << "," << c.Scroll.Y << " at " << c.Screen.X << "," << c.Screen.Y;
    EXPECT_EQ(view.ToScreen(view.ToLevel(c.Screen)), c.Screen);
  }
}

TEST(EditorView, TheScrollStopsAMarginPastTheEdgesAndCentringStopsAtThem) {
  TEditorView wide;
  wide.SetLevelSize(40, 30);  // 1280 x 960
  wide.SetScroll(TPoint{-1000, 5000});
  EXPECT_EQ(wide.Scroll(), (TPoint{-TEditorView::csMargin, 960 - 480 + TEditorView::csMargin}));
  wide.CentreOn(TPoint{16, 950});
  EXPECT_EQ(wide.Scroll(), (TPoint{0, 480}));
  // A level smaller than the screen stands in its middle.
  TEditorView small;
  small.SetLevelSize(10, 5);  // 320 x 160
  small.CentreOn(TPoint{0, 0});
  EXPECT_EQ(small.Scroll(), (TPoint{-160, -160}));
  small.SetScroll(TPoint{9999, -9999});
  EXPECT_EQ(small.Scroll(), (TPoint{TEditorView::csMargin, -320 - TEditorView::csMargin}));
}

TEST(EditorView, DecorsSnapToTheNearestEightPixelsOrStayWhereThePointerIs) {
  struct Case {
    TPoint At;
    bool ToPixel;
    TPoint Place;
  } cases[] = {
      {{0, 0}, false, {0, 0}},     {{3, 4}, false, {0, 8}},   {{12, 19}, false, {16, 16}},
      {{-3, -5}, false, {0, -8}},  {{-4, -12}, false, {0, -8}}, {{13, 19}, true, {13, 19}},
      {{-5, 7}, true, {-5, 7}},
  };
  for (const Case& c : cases) EXPECT_EQ(TEditorView::Snap(c.At, c.ToPixel), c.Place) << c.At.X << "," << c.At.Y;
}

TEST(EditorList, RowsUnderThePointerFollowTheListsScroll) {
  ui::TListView list(TEditor::ListLayout(TRect{500, 20, 640, 20 + 5 * 18}, 18));
  ASSERT_EQ(list.Visible(), 5u);
  EXPECT_EQ(list.RowAt(TPoint{510, 20}, 12), 0);
  EXPECT_EQ(list.RowAt(TPoint{510, 20 + 18 * 4 + 17}, 12), 4);
  EXPECT_EQ(list.RowAt(TPoint{499, 30}, 12), -1);
  EXPECT_EQ(list.RowAt(TPoint{510, 20 + 18 * 2}, 2), -1);  // past the last row
  list.Reveal(9, 12);
  EXPECT_EQ(list.First(), 5u);
  EXPECT_TRUE(list.Shown(9));
  EXPECT_FALSE(list.Shown(4));
  EXPECT_EQ(list.RowAt(TPoint{510, 20}, 12), 5);
  list.ScrollBy(100, 12);
  EXPECT_EQ(list.First(), 7u);
  list.ScrollBy(-100, 12);
  EXPECT_EQ(list.First(), 0u);
}

// Level 1 of the fixture: 8 x 6, the spawn and the exit on a floor.
const std::vector<std::string> kRows = {"########", "#......#", "#......#", "#......#", "#@....x#", "########"};

std::string LevelText(const std::vector<std::string>& ARows) {
  std::string text;
  for (const std::string& row : ARows) text += row + "\r\n";
  return text + "Width=8\r\nHeight=6\r\nBackWallColor=(10,20,30)\r\nSideWallColor=(40,50,60)\r\n"
                "PlatformColor=(70,80,90)\r\n";
}

// The editor on a small pack with a mod folder, worked by scripted keys and a scripted mouse.
class EditorScreenLogic : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::StartServices({TextEntry("Level0", "#@x#\r\nWidth=4\r\nHeight=1\r\n"),
                                    TextEntry("Level1", LevelText(kRows)),
                                    TextEntry("Torch.dec", "Count=1\r\nContains=Sprite\r\n"),
                                    TextEntry("Banner.dec", "Count=1\r\nContains=Sprite\r\n"),
                                    TextEntry("Crypt.xm", "a module"), TextEntry("Abyss.mod", "another")});
    Mod = testing_support::MakeTempDir() + "/mods";
    Storage->UseModFolder(Mod, false, [](const std::string&) {});
    platform::SetKeySource([this](int Vk) { return Held.count(Vk) > 0; });
    Input = TInput{};
    TheGame.Create();
    Editor.OnLeave = [this](int32_t ANumber) { Left.push_back(ANumber); };
    std::string error;
    ASSERT_TRUE(Editor.Open(1, TPoint{0, 0}, error)) << error;
  }
  void TearDown() override {
    Editor.OnLeave = nullptr;
    Editor.Discard();
    platform::SetKeySource(nullptr);
    testing_support::StopServices();
  }

  void Tick(int ATicks = 1) {
    for (int i = 0; i < ATicks; ++i) {
      Input.Update(Mouse, Wheel);
      Wheel = 0;
      Editor.Update();
    }
  }
  // Keys pressed together for a tick, then let go.
  void Press(std::initializer_list<int> AKeys) {
    for (int k : AKeys) Held.insert(k);
    Tick();
    for (int k : AKeys) Held.erase(k);
    Tick();
  }
  void PointAtCell(int32_t x, int32_t y) {
    const TPoint s = Editor.View().ToScreen(TPoint{32 * x + 16, 32 * y + 16});
    Mouse = s;
  }
  std::string Row(int32_t y) const {
    std::string row;
    for (int32_t x = 0; x < Editor.Document().Width(); ++x) row += Editor.Document().Cell(x, y);
    return row;
  }
  void Choose(char ACell) {
    const std::vector<char>& palette = Editor.Palette();
    const auto at = std::find(palette.begin(), palette.end(), ACell);
    ASSERT_NE(at, palette.end());
    const size_t i = static_cast<size_t>(at - palette.begin());
    ASSERT_LT(i, 10u);
    Press({i == 9 ? vk0 : vk1 + static_cast<int>(i)});
    ASSERT_EQ(Editor.Cell(), ACell);
  }

  std::set<int> Held;
  TPoint Mouse{100, 100};
  int32_t Wheel = 0;
  std::string Mod;
  std::vector<int32_t> Left;
};

TEST_F(EditorScreenLogic, AStrokeLeavesNoGapsAndOneUndoTakesItBack) {
  Choose('-');
  PointAtCell(1, 1);
  Held.insert(vkLButton);
  Tick();
  // The pointer jumps four cells in one tick; the cells between are painted too.
  PointAtCell(5, 1);
  Tick();
  PointAtCell(5, 3);
  Tick();
  Held.erase(vkLButton);
  Tick();
  EXPECT_EQ(Row(1), "#-----.#");
  EXPECT_EQ(Row(2), "#....-.#");
  EXPECT_EQ(Row(3), "#....-.#");
  EXPECT_EQ(Editor.History().UndoCount(), 1u);
  Press({vkControl, vkZ});
  EXPECT_EQ(Row(1), "#......#");
  EXPECT_EQ(Row(3), "#......#");
  // Ctrl+Y and Ctrl+Shift+Z both redo; the next stroke is a step of its own.
  Press({vkControl, vkY});
  EXPECT_EQ(Row(1), "#-----.#");
  Press({vkControl, vkZ});
  Press({vkControl, vkShift, vkZ});
  EXPECT_EQ(Row(3), "#....-.#");
  PointAtCell(6, 3);
  Press({vkLButton});
  EXPECT_EQ(Editor.History().UndoCount(), 2u);
}

// The button is seen let go only on the tick after it went up, when the pointer may already be
// elsewhere: neither a stroke nor a rectangle follows it there.
TEST_F(EditorScreenLogic, ReleasingAndMovingInOneTickEndsTheEditWhereTheButtonWasLastHeld) {
  Choose('*');
  PointAtCell(1, 1);
  Held.insert(vkLButton);
  Tick();
  Held.erase(vkLButton);
  PointAtCell(4, 1);
  Tick();
  EXPECT_EQ(Row(1), "#*.....#");

  Held.insert(vkShift);
  PointAtCell(1, 3);
  Held.insert(vkLButton);
  Tick();
  PointAtCell(2, 4);
  Tick();
  Held.erase(vkLButton);
  PointAtCell(6, 4);
  Tick();
  Held.erase(vkShift);
  EXPECT_EQ(Row(3), "#**....#");
  EXPECT_EQ(Row(4), "#**...x#");
}

TEST_F(EditorScreenLogic, ShiftDragFillsARectangleOnReleaseAndTheRightButtonErasesToBackWall) {
  Choose('~');
  Held.insert(vkShift);
  PointAtCell(5, 3);
  Held.insert(vkLButton);
  Tick();
  PointAtCell(2, 1);
  Tick(3);
  // Nothing is painted while the rectangle is dragged out; the screen shows where it goes.
  EXPECT_EQ(Row(2), "#......#");
  ASSERT_TRUE(Editor.DragRectangle().has_value());
  EXPECT_EQ(*Editor.DragRectangle(), (TRect{2, 1, 5, 3}));
  Held.erase(vkLButton);
  Tick();
  Held.erase(vkShift);
  for (int32_t y : {1, 2, 3}) EXPECT_EQ(Row(y), "#.~~~~.#") << y;
  EXPECT_EQ(Editor.History().UndoCount(), 1u);
  PointAtCell(0, 1);
  Press({vkRButton});
  EXPECT_EQ(Row(1), "..~~~~.#");
  // Row 0 lies under the top line: a click there is no edit.
  PointAtCell(0, 0);
  Press({vkRButton});
  EXPECT_EQ(Row(0), "########");
  // Outside the grid nothing is painted and nothing joins the history.
  PointAtCell(-2, 1);
  Press({vkLButton});
  EXPECT_EQ(Editor.History().UndoCount(), 2u);
}

TEST_F(EditorScreenLogic, DecorsArePlacedSnappedMovedByDraggingAndRemovedWithDelete) {
  Press({vkF2});
  ASSERT_EQ(Editor.Tool(), TEditor::etDecors);
  ASSERT_EQ(Editor.DecorNames(), (std::vector<std::string>{"Torch.dec", "Banner.dec"}));
  Mouse = TPoint{45, 67};
  Press({vkLButton});
  ASSERT_EQ(Editor.Document().Decors().size(), 1u);
  EXPECT_EQ(Editor.Document().Decors()[0], (TEditDecor{"Torch.dec", 48, 64}));
  // Shift places to the pixel; ] chooses the next decor.
  Press({RightBracket()});
  Mouse = TPoint{150, 101};
  Held.insert(vkShift);
  Press({vkLButton});
  Held.erase(vkShift);
  ASSERT_EQ(Editor.Document().Decors().size(), 2u);
  EXPECT_EQ(Editor.Document().Decors()[1], (TEditDecor{"Banner.dec", 150, 101}));
  // Dragging the first one (its 16 x 16 box, no sprite) moves it by the pointer's way, snapped.
  Mouse = TPoint{50, 70};
  Held.insert(vkLButton);
  Tick();
  Mouse = TPoint{50 + 37, 70 + 2};
  Tick(2);
  EXPECT_EQ(Editor.Document().Decors()[0].X, 48) << "moved before the button was let go";
  Held.erase(vkLButton);
  Tick();
  EXPECT_EQ(Editor.Document().Decors()[0], (TEditDecor{"Torch.dec", 88, 64}));
  Mouse = TPoint{152, 103};
  Press({vkDelete});
  EXPECT_EQ(Editor.Document().Decors(), (std::vector<TEditDecor>{{"Torch.dec", 88, 64}}));
  EXPECT_EQ(Editor.History().UndoCount(), 4u);
}

TEST_F(EditorScreenLogic, PropertiesStepAndTakeTypedNumbersAndASizeBeyondTheLimitsIsRefused) {
  Press({vkF3});
  ASSERT_EQ(Editor.Panel(), TEditor::epProperties);
  Press({vkD});  // width 8 -> 9: the new column is the level's outer edge, so rock
  EXPECT_EQ(Editor.Document().Width(), 9);
  EXPECT_EQ(Row(1), "#......##");
  Press({vkS});  // height
  Press({vkReturn});
  for (int k : {vk1, vk0, vk0, vk0, vk0}) Press({k});
  Press({vkReturn});
  EXPECT_EQ(Editor.Document().Height(), 6);
  EXPECT_NE(Editor.Message().find("4096"), std::string::npos) << Editor.Message();
  // The back wall's green, stepped by 16 with Shift, then typed.
  Press({vkS});
  Press({vkS});
  Held.insert(vkShift);
  Press({vkD});
  Held.erase(vkShift);
  EXPECT_EQ(Editor.Document().ThemeColor(tcBackWall), (TRGBA{10, 36, 30, 255}));
  Press({vkReturn});
  for (int k : {int{vk1} + 2, int{vk0}, int{vk0}}) Press({k});
  Press({vkReturn});
  EXPECT_EQ(Editor.Document().ThemeColor(tcBackWall), (TRGBA{10, 255, 30, 255}));
  // The level shown takes the colour at once.
  EXPECT_EQ(Level.Theme.BackWallColor, (TRGBA{10, 255, 30, 255}));
  Press({vkUp});
  for (int i = 0; i < 3; ++i) Press({vkUp});  // wraps to Music
  ASSERT_EQ(Editor.Property(), TEditor::prMusic);
  // The level's track: none (the default of its number), then every track of the pack.
  EXPECT_EQ(Editor.PropertyValue(TEditor::prMusic), "-");
  for (const char* expected : {"Crypt.xm", "Abyss.mod", "-"}) {
    Press({vkD});
    EXPECT_EQ(Editor.PropertyValue(TEditor::prMusic), expected);
  }
  Press({vkA});
  EXPECT_EQ(Editor.Document().Key("Music"), "Abyss.mod");
  Press({vkUp});
  ASSERT_EQ(Editor.Property(), TEditor::prKillEmAll);
  Press({vkReturn});
  EXPECT_TRUE(Editor.Document().KillEmAll());
  Press({vkEscape});
  EXPECT_EQ(Editor.Panel(), TEditor::epNone);
  EXPECT_EQ(Editor.History().UndoCount(), 8u);
}

TEST_F(EditorScreenLogic, TheMenusDoorWordsAreSteppedThroughTheWordsTheMenuKnows) {
  // Only the menu has door rows.
  Press({vkF3});
  for (int i = 0; i < TEditor::prTrig1; ++i) Press({vkS});
  EXPECT_EQ(Editor.Property(), TEditor::prWidth);
  Press({vkEscape});
  Editor.Discard();
  std::string error;
  ASSERT_TRUE(Editor.Open(0, std::nullopt, error)) << error;
  Press({vkF3});
  for (int i = 0; i < TEditor::prTrig1 + 2; ++i) Press({vkS});
  ASSERT_EQ(Editor.Property(), TEditor::prTrig1 + 2);
  EXPECT_EQ(Editor.PropertyValue(Editor.Property()), "-");
  Press({vkD});
  EXPECT_EQ(Editor.Document().Trigger(3), "%NewGame");
  Press({vkD});
  Press({vkD});
  EXPECT_EQ(Editor.Document().Trigger(3), "%Intro");
  Press({vkA});
  EXPECT_EQ(Editor.PropertyValue(Editor.Property()), "%Continue");
  // Back past none, round to the last word.
  Press({vkA});
  Press({vkA});
  Press({vkA});
  EXPECT_EQ(Editor.Document().Trigger(3), "%Exit");
  EXPECT_EQ(Editor.History().UndoCount(), 7u);
}

TEST_F(EditorScreenLogic, LeavingWithUnsavedEditsAsksFirst) {
  // Nothing changed: Esc leaves at once.
  Press({vkEscape});
  EXPECT_EQ(Left, (std::vector<int32_t>{1}));
  EXPECT_FALSE(Editor.Active());

  std::string error;
  ASSERT_TRUE(Editor.Open(1, std::nullopt, error)) << error;
  PointAtCell(3, 2);
  Press({vkLButton});
  Press({vkEscape});
  EXPECT_EQ(Editor.Panel(), TEditor::epLeave);
  EXPECT_EQ(Left.size(), 1u);
  // Esc on the prompt goes back to editing; closing the window asks the same.
  Press({vkEscape});
  EXPECT_EQ(Editor.Panel(), TEditor::epNone);
  EXPECT_FALSE(Editor.CloseRequested());
  EXPECT_EQ(Editor.Panel(), TEditor::epLeave);
  Press({vkEscape});
  // Undoing back to the saved state needs no question.
  Press({vkControl, vkZ});
  EXPECT_TRUE(Editor.CloseRequested());
  Press({vkControl, vkY});
  Press({vkEscape});
  Press({vkN});
  EXPECT_EQ(Left.size(), 2u);
  EXPECT_FALSE(std::filesystem::exists(Mod + "/Level1")) << "N left without saving";

  ASSERT_TRUE(Editor.Open(1, std::nullopt, error)) << error;
  EXPECT_EQ(Editor.Document().Cell(3, 2), '.') << "the discarded edit came back";
  PointAtCell(3, 2);
  Press({vkLButton});
  Press({vkEscape});
  Press({vkY});
  EXPECT_EQ(Left.size(), 3u);
  EXPECT_EQ(testing_support::ReadTextFile(Mod + "/Level1").substr(2 * 10 + 3, 1), "#");
}

TEST_F(EditorScreenLogic, APlayTestRunsTheGameOnTheEditsAndEscComesBackToTheSameView) {
  PointAtCell(3, 2);
  Press({vkLButton});
  const TPoint view = Editor.View().Scroll();
  Press({vkF5});
  ASSERT_TRUE(Editor.Playing());
  EXPECT_EQ(TheGame.State(), gsGame);
  EXPECT_EQ(Level.Items[3][2].Type_Id, liSolid) << "the play test is not of the unsaved level";
  const int32_t start = Player.Position.X;
  Held.insert(vkD);
  Tick(40);
  EXPECT_GT(Player.Position.X, start);
  Press({vkEscape});
  EXPECT_FALSE(Editor.Playing());
  // D is still held from the game: it does not scroll until it is let go.
  Tick(10);
  EXPECT_EQ(Editor.View().Scroll(), view);
  EXPECT_EQ(Editor.Document().Cell(3, 2), '#');
  EXPECT_TRUE(Editor.History().Changed());
  EXPECT_TRUE(Editor.PlayTest().Proof().empty()) << "a run left by Esc is no proof";
  Held.erase(vkD);
  Tick();
  Held.insert(vkD);
  Tick(3);
  EXPECT_NE(Editor.View().Scroll(), view);
}

TEST_F(EditorScreenLogic, ShiftF5StartsOnlyFromAnOpenCellInsideTheLevel) {
  struct Case {
    const char* What;
    int32_t X, Y;
    bool Starts;
  } cases[] = {
      {"back wall", 3, 3, true}, {"rock", 0, 3, false}, {"outside", -2, 3, false},
  };
  for (const Case& c : cases) {
    PointAtCell(c.X, c.Y);
    Press({vkShift, vkF5});
    EXPECT_EQ(Editor.Playing(), c.Starts) << c.What;
    if (!c.Starts) {
      EXPECT_FALSE(Editor.Message().empty()) << c.What << ": nothing said why not";
    }
    if (Editor.Playing()) Press({vkEscape});
  }
}

TEST_F(EditorScreenLogic, WithReturnOnDeathADeathInAPlayTestComesBackToTheEditor) {
  Choose('~');
  PointAtCell(4, 4);
  Press({vkLButton});
  Press({vkF6});
  ASSERT_TRUE(Editor.ReturnOnDeath());
  // Shift+F5 starts the hero in the lava under the pointer.
  Held.insert({vkShift, vkF5});
  Tick();
  Held.clear();
  ASSERT_TRUE(Editor.Playing());
  EXPECT_EQ(Level.RespX, SpawnPointOfCell(4, 4).X);
  for (int i = 0; i < 300 && Editor.Playing(); ++i) Tick();
  EXPECT_FALSE(Editor.Playing());
  EXPECT_EQ(Editor.Document().Cell(4, 4), '~');
  // Without it the game goes on after a death.
  Press({vkF6});
  Press({vkShift, vkF5});
  Tick(300);
  EXPECT_TRUE(Editor.Playing());
}

TEST_F(EditorScreenLogic, AModLevelBeyondTheLimitsIsRefusedAndABrokenOneSaysWhatItCouldNotRead) {
  Editor.Discard();
  std::filesystem::create_directories(Mod);
  testing_support::WriteTextFile(Mod + "/Level2", "#\r\nWidth=5000\r\nHeight=4\r\n");
  Storage->ModFolder()->Scan();
  std::string error;
  // The game plays without that file, but the editor must not offer a new level in its place.
  EXPECT_FALSE(Editor.Open(2, std::nullopt, error));
  EXPECT_NE(error.find("Level2"), std::string::npos) << error;
  EXPECT_NE(error.find("4096"), std::string::npos) << error;
  EXPECT_FALSE(Editor.Active());
  testing_support::WriteTextFile(Mod + "/Level2", "#####\r\n#@.x\r\nWidth=5\r\nHeight=2\r\n");
  Storage->ModFolder()->Scan();
  ASSERT_TRUE(Editor.Open(2, std::nullopt, error)) << error;
  EXPECT_NE(Editor.Message().find("grid row 1 has 4 cells"), std::string::npos) << Editor.Message();
  EXPECT_EQ(Editor.Document().Cell(4, 1), ' ');
  EXPECT_EQ(Level.Width, 5);
}

TEST_F(EditorScreenLogic, SavingGoesIntoTheModFolderAndAFailureKeepsTheEdits) {
  PointAtCell(2, 2);
  Press({vkLButton});
  Press({vkControl, vkS});
  EXPECT_FALSE(Editor.History().Changed());
  EXPECT_EQ(testing_support::ReadTextFile(Mod + "/Level1"), Editor.Document().Save());
  // A mod folder that is a file cannot be written: said on screen, the edit kept and unsaved.
  std::filesystem::remove_all(Mod);
  testing_support::WriteTextFile(Mod, "not a folder");
  Storage->ModFolder()->Scan();
  PointAtCell(3, 2);
  Press({vkLButton});
  Press({vkControl, vkS});
  EXPECT_TRUE(Editor.History().Changed());
  EXPECT_EQ(Editor.Document().Cell(3, 2), '#');
  EXPECT_NE(Editor.Message().find("Not saved"), std::string::npos) << Editor.Message();
}

TEST_F(EditorScreenLogic, TheLetterOfACtrlChordLetGoAfterCtrlDoesNotScroll) {
  const TPoint before = Editor.View().Scroll();
  // Ctrl+S with Ctrl let go first: S held alone afterwards is still the chord's.
  Held.insert(vkControl);
  Held.insert(vkS);
  Tick();
  Held.erase(vkControl);
  Tick(5);
  EXPECT_EQ(Editor.View().Scroll(), before);
  Held.erase(vkS);
  Tick();
  // Pressed again on its own, S scrolls down as ever.
  Held.insert(vkS);
  Tick(2);
  Held.erase(vkS);
  EXPECT_GT(Editor.View().Scroll().Y, before.Y);
}

TEST_F(EditorScreenLogic, TheProblemLineFollowsTheGamesLanguage) {
  SetLanguage(lnEnglish);
  PointAtCell(1, 4);
  Press({vkRButton});
  ASSERT_EQ(Editor.Problems().size(), 1u);
  EXPECT_NE(Editor.Problems()[0].Message.find("has no respawn point"), std::string::npos);
  // L switches the problem already shown, not only the next one.
  Press({vkL});
  ASSERT_EQ(CurrentLanguage(), lnRussian);
  ASSERT_EQ(Editor.Problems().size(), 1u);
  EXPECT_NE(Editor.Problems()[0].Message.find("нет точки появления"), std::string::npos);
  Press({vkL});
  EXPECT_NE(Editor.Problems()[0].Message.find("has no respawn point"), std::string::npos);
}

TEST_F(EditorScreenLogic, TheEditorShowsTheDocumentThroughTheGamesLoaderWithoutRecordingProgress) {
  TheGame.SetLastLevel(0);
  Choose('*');
  PointAtCell(3, 3);
  Press({vkLButton});
  // The game's level holds the unsaved heart; the player's progress is untouched.
  EXPECT_EQ(Level.HeartCount, 1);
  EXPECT_EQ(Level.CurrentLevel, 1);
  EXPECT_EQ(TheGame.LastLevel(), 0);
  EXPECT_FALSE(Settings->HasValue("Game", "LastLevel"));
  // The problem line follows the edit: the heart is reachable, nothing stops the level.
  EXPECT_TRUE(Editor.Problems().empty());
  PointAtCell(1, 4);
  Press({vkRButton});
  ASSERT_FALSE(Editor.Problems().empty());
  EXPECT_NE(Editor.Problems().front().Message.find("respawn"), std::string::npos);
  Press({vkEscape});
  Press({vkN});
  EXPECT_TRUE(TheGame.RecordProgress);
  EXPECT_FALSE(Storage->HasOverride("Level1")) << "the unsaved copy outlived the editor";
}

TEST_F(EditorScreenLogic, UndoInTheMiddleOfAStrokeEndsIt) {
  Choose('-');
  PointAtCell(1, 1);
  Held.insert(vkLButton);
  Tick();
  PointAtCell(3, 1);
  Tick();
  ASSERT_EQ(Row(1), "#---...#");
  // Ctrl+Z with the button still held: the stroke is taken back and paints no further.
  Held.insert({vkControl, vkZ});
  Tick();
  Held.erase(vkControl);
  Held.erase(vkZ);
  PointAtCell(5, 1);
  Tick(2);
  EXPECT_EQ(Row(1), "#......#");
  Held.erase(vkLButton);
  Tick();
  EXPECT_EQ(Row(1), "#......#");
  EXPECT_EQ(Editor.History().UndoCount(), 0u);
  // Redo gives back the stroke as it was when undone, and the next stroke is a step of its own.
  Press({vkControl, vkY});
  EXPECT_EQ(Row(1), "#---...#");
  PointAtCell(6, 2);
  Press({vkLButton});
  EXPECT_EQ(Editor.History().UndoCount(), 2u);
}

TEST_F(EditorScreenLogic, CtrlSInThePropertiesPanelSavesWithoutMovingItsSelection) {
  PointAtCell(2, 2);
  Press({vkLButton});
  Press({vkF3});
  ASSERT_EQ(Editor.Panel(), TEditor::epProperties);
  Press({vkS});
  ASSERT_EQ(Editor.Property(), TEditor::prHeight);
  Press({vkControl, vkS});
  EXPECT_EQ(Editor.Property(), TEditor::prHeight);
  EXPECT_FALSE(Editor.History().Changed()) << "Ctrl+S saved";
  // Ctrl let go before S: the S still held is the chord's, not a step down the rows.
  Held.insert({vkControl, vkS});
  Tick();
  Held.erase(vkControl);
  Tick(3);
  Held.erase(vkS);
  Tick();
  EXPECT_EQ(Editor.Property(), TEditor::prHeight);
  EXPECT_EQ(Editor.Panel(), TEditor::epProperties);
}

TEST_F(EditorScreenLogic, ClosingTheWindowDuringAPlayTestComesBackToTheEditorFirst) {
  // Nothing unsaved: the play test ends and the window may close.
  Press({vkF5});
  ASSERT_TRUE(Editor.Playing());
  EXPECT_TRUE(Editor.CloseRequested());
  EXPECT_FALSE(Editor.Playing());
  EXPECT_TRUE(Editor.Active());

  // With an unsaved edit the editor comes back with its leave prompt, the edit still there.
  PointAtCell(3, 2);
  Press({vkLButton});
  Press({vkF5});
  ASSERT_TRUE(Editor.Playing());
  EXPECT_FALSE(Editor.CloseRequested());
  EXPECT_FALSE(Editor.Playing());
  EXPECT_EQ(Editor.Panel(), TEditor::epLeave);
  EXPECT_EQ(Editor.Document().Cell(3, 2), '#');
  Press({vkY});
  EXPECT_TRUE(Editor.CloseAnswered());
  EXPECT_EQ(testing_support::ReadTextFile(Mod + "/Level1"), Editor.Document().Save());
}

TEST_F(EditorScreenLogic, MessagesGoAfterFiveSeconds) {
  Held.insert(vkF6);
  Tick();
  Held.erase(vkF6);
  ASSERT_FALSE(Editor.Message().empty());
  const std::string said = Editor.Message();
  Tick(5 * 60 - 1);
  EXPECT_EQ(Editor.Message(), said) << "gone before five seconds";
  Tick();
  EXPECT_TRUE(Editor.Message().empty()) << "still there after five seconds";
}

// A share title is typed letter by letter: its L must not switch the language as the editor's
// L does everywhere else.
TEST_F(EditorScreenLogic, TheLettersOfAShareTitleAreTypedNotActedOn) {
  const TLanguage before = CurrentLanguage();
  Press({vkControl, vkE});
  ASSERT_TRUE(Editor.TakesText());
  Press({vkL});
  Press({vkM});
  EXPECT_EQ(CurrentLanguage(), before);
  Press({vkEscape});
  EXPECT_FALSE(Editor.TakesText());
  Press({vkL});
  EXPECT_NE(CurrentLanguage(), before);
  Press({vkL});
}

TEST_F(EditorScreenLogic, TheShareTitleOfferedIsTheLevelsNameInTheGamesLanguage) {
  const TLanguage before = CurrentLanguage();
  const struct {
    TLanguage Language;
    const char* Offered;  // UTF-8
    const char* AfterTwoBackspaces;
  } cases[] = {{lnRussian, "Уровень 1", "Уровень"}, {lnEnglish, "Level 1", "Level"}};
  for (const auto& c : cases) {
    SetLanguage(c.Language);
    Press({vkControl, vkE});
    ASSERT_TRUE(Editor.TakesText());
    EXPECT_EQ(Cp1251ToUtf8(Editor.ExportPrompt().Title), c.Offered);
    // A Russian letter is one letter to take back, not half of one.
    Press({vkBack});
    Press({vkBack});
    EXPECT_EQ(Cp1251ToUtf8(Editor.ExportPrompt().Title), c.AfterTwoBackspaces);
    Press({vkEscape});
  }
  SetLanguage(before);
}

// The window loses its focus during a play test: the game pauses, and its pause screen used to
// offer E, which opened the editor anew from inside the test and lost every unsaved edit.
TEST_F(EditorScreenLogic, APlayTestCannotBeEnteredAgainFromItsOwnPauseScreenAndKeepsTheEdits) {
  PauseEditAction = [] {
    std::string error;
    Editor.Open(Level.CurrentLevel, Camera.GetUpperLeft(), error);
  };
  PointAtCell(3, 2);
  Press({vkLButton});
  ASSERT_EQ(Editor.Document().Cell(3, 2), '#');
  Press({vkF5});
  ASSERT_TRUE(Editor.Playing());
  EXPECT_FALSE(PauseEditAction) << "the pause screen of a play test offers E";
  Level.OpenPause();
  ASSERT_EQ(Level.State, lsPause);
  Press({vkE});
  Tick(3);
  // Whatever reaches Open while the test runs is refused and says why.
  std::string error;
  EXPECT_FALSE(Editor.Open(1, std::nullopt, error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(Editor.Playing());
  Press({vkEscape});  // back to the game from the pause screen
  Press({vkEscape});  // and out of the test
  EXPECT_FALSE(Editor.Playing());
  EXPECT_EQ(Editor.Document().Cell(3, 2), '#') << "the unsaved edit is gone";
  EXPECT_EQ(Editor.History().UndoCount(), 1u);
  EXPECT_TRUE(Editor.History().Changed());
  // Back in the editor the pause screen's E is the game's again.
  EXPECT_TRUE(PauseEditAction);
  PauseEditAction = nullptr;
}

TEST_F(EditorScreenLogic, ASelectionIsCopiedAndPastedWithItsDecorsWhereTheClickPutsIt) {
  Press({vkF2});
  Mouse = Editor.View().ToScreen(TPoint{72, 72});
  Press({vkLButton});  // a torch on cell (2, 2)
  Press({vkF2});
  Press({vkR});
  ASSERT_EQ(Editor.Tool(), TEditor::etSelect);
  PointAtCell(1, 2);
  Held.insert(vkLButton);
  Tick();
  PointAtCell(2, 3);
  Tick();
  Held.erase(vkLButton);
  Tick();
  ASSERT_EQ(Editor.Selection(), (std::optional<TRect>{TRect{1, 2, 2, 3}}));
  Choose('#');
  Press({vkR});
  PointAtCell(1, 3);
  Press({vkB});
  Press({vkLButton});  // rock under the torch's cell, to see it travel
  Press({vkR});
  Press({vkControl, vkC});
  Press({vkControl, vkV});
  EXPECT_TRUE(Editor.Pasting());
  // Esc drops the paste, not the editor; Ctrl+V takes it up again.
  Press({vkEscape});
  EXPECT_FALSE(Editor.Pasting());
  EXPECT_TRUE(Editor.Active());
  Press({vkControl, vkV});
  PointAtCell(4, 2);
  Press({vkLButton});
  EXPECT_FALSE(Editor.Pasting());
  EXPECT_EQ(Row(2), "#......#");
  EXPECT_EQ(Row(3), "##..#..#");
  EXPECT_EQ(Editor.Document().Decors(), (std::vector<TEditDecor>{{"Torch.dec", 72, 72}, {"Torch.dec", 168, 72}}));
  EXPECT_EQ(Editor.History().UndoCount(), 3u);
  // Esc with only a selection drops it, and only then leaves.
  Press({vkEscape});
  EXPECT_FALSE(Editor.Selection().has_value());
  EXPECT_EQ(Editor.Panel(), TEditor::epNone);
}

TEST_F(EditorScreenLogic, ZoomedOutTheCellUnderThePointerIsPaintedAndAFoldedPaletteLetsTheLevelShow) {
  for (const int32_t scale : {2, 4}) {
    Press({vkZ});
    ASSERT_EQ(Editor.View().Scale(), scale);
    PointAtCell(scale == 2 ? 3 : 5, 2);
    Press({vkLButton});
  }
  EXPECT_EQ(Row(2), "#..#.#.#");
  Press({vkZ});
  EXPECT_EQ(Editor.View().Scale(), 1);
  // At full size the palette covers the right of the screen; folded, a click there paints.
  Editor.Discard();
  std::string error;
  ASSERT_TRUE(Editor.Open(1, TPoint{-400, 0}, error)) << error;
  PointAtCell(2, 3);
  Tick();
  ASSERT_TRUE(Editor.OverList());
  // The click there chooses the palette's row under it and paints nothing.
  const char before = Editor.Cell();
  Press({vkLButton});
  const char chosen = Editor.Cell();
  EXPECT_NE(chosen, before);
  EXPECT_EQ(Row(3), "#......#");
  Press({vkH});
  EXPECT_FALSE(Editor.OverList());
  Press({vkLButton});
  EXPECT_EQ(Row(3), std::string("#.") + chosen + "....#");
}

TEST_F(EditorScreenLogic, CtrlOOpensAnotherLevelAndAsksFirstAboutUnsavedEdits) {
  PointAtCell(3, 2);
  Press({vkLButton});
  Press({vkControl, vkO});
  ASSERT_EQ(Editor.Panel(), TEditor::epOpen);
  EXPECT_EQ(Editor.OpenChoice(), 1);
  Press({vkA});
  EXPECT_EQ(Editor.OpenChoice(), 0);
  Press({vkReturn});
  // The edit is not saved: the prompt asks, Esc stays with it.
  ASSERT_EQ(Editor.Panel(), TEditor::epLeave);
  EXPECT_EQ(Editor.PromptOpens(), std::optional<int32_t>(0));
  Press({vkEscape});
  EXPECT_EQ(Editor.Number(), 1);
  EXPECT_EQ(Editor.Document().Cell(3, 2), '#');
  // Y saves it and opens the menu level; the editor never left.
  Press({vkControl, vkO});
  Press({vkA});
  Press({vkReturn});
  Press({vkY});
  EXPECT_EQ(Editor.Number(), 0);
  EXPECT_TRUE(Editor.Active());
  EXPECT_TRUE(Left.empty());
  EXPECT_EQ(testing_support::ReadTextFile(Mod + "/Level1").substr(2 * 10 + 3, 1), "#");
  // Typed: a number past the chain opens a new level; nothing unsaved, nothing asked.
  Press({vkControl, vkO});
  for (int k : {int{vk1} + 6, int{vk1} + 6}) Press({k});
  Press({vkReturn});
  EXPECT_EQ(Editor.Number(), 77);
  EXPECT_EQ(Editor.Document().Width(), 20);
}

TEST_F(EditorScreenLogic, ARunOfUnsavedEditsSaysSoAndCtrlPOffersToSaveAndKeepIt) {
  PointAtCell(3, 2);
  Press({vkLButton});
  Press({vkF5});
  ASSERT_TRUE(Editor.Playing());
  EXPECT_NE(Editor.Message().find("not saved: Ctrl+S before the run to keep it as a proof"), std::string::npos)
      << Editor.Message();
  Held.insert(vkD);
  for (int i = 0; i < 600 && Editor.Playing(); ++i) Tick();
  Held.erase(vkD);
  ASSERT_FALSE(Editor.Playing());
  ASSERT_FALSE(Editor.PlayTest().Proof().empty()) << "the run did not reach the exit";
  Tick(2);
  Press({vkControl, vkP});
  ASSERT_EQ(Editor.Panel(), TEditor::epKeepProof);
  Press({vkN});
  EXPECT_FALSE(std::filesystem::exists(Mod + "/Level1.proof"));
  Press({vkControl, vkP});
  Press({vkY});
  EXPECT_FALSE(Editor.History().Changed());
  EXPECT_EQ(testing_support::ReadTextFile(Mod + "/Level1"), Editor.Document().Save());
  EXPECT_EQ(testing_support::ReadTextFile(Mod + "/Level1.proof"), Editor.PlayTest().Proof());
  // An edit after the run, saved: the run is of another level now, and no save makes it a proof.
  PointAtCell(4, 2);
  Press({vkLButton});
  Press({vkControl, vkS});
  Press({vkControl, vkP});
  EXPECT_EQ(Editor.Panel(), TEditor::epNone);
  EXPECT_NE(Editor.Message().find("changed since that run"), std::string::npos) << Editor.Message();
}

}  // namespace
