// Edit commands and the undo stack: every kind of edit undoes to the exact bytes it started
// from and redoes to the exact bytes it made.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "editor/DecorEdit.h"
#include "editor/EditLevel.h"
#include "editor/PaintCells.h"
#include "editor/ResizeLevel.h"
#include "editor/SetLevelKey.h"
#include "editor/UndoStack.h"
#include "engine/Language.h"
#include "engine/Text.h"

namespace {

// Short rows, an unknown cell, an unknown line and decor lines the editor did not write.
const char* const kLevel =
    "######\r\n"
    "#@.?*\r\n"
    "#--\r\n"
    "######\r\n"
    "Width=6\r\n"
    "Height=4\r\n"
    "Mood=grim\r\n"
    "BackWallColor=(84,92,80)\r\n"
    "decor3 = Torch.dec@(32,64)\r\n"
    "Decor4=Chain.dec@(96,0)\r\n";

TEditLevel Loaded(const std::string& ABytes) {
  TEditLevel level;
  std::string error;
  EXPECT_TRUE(level.Load(ABytes, error)) << error;
  return level;
}

TEST(EditCommands, EveryKindUndoesToTheOriginalBytesAndRedoesToTheEditedOnes) {
  const struct {
    const char* What;
    std::function<std::unique_ptr<TEditCommand>(const TEditLevel&)> Make;
  } cases[] = {
      {"paint one cell", [](const TEditLevel&) { return std::make_unique<TPaintCells>(2, 1, '#'); }},
      {"paint past a short row", [](const TEditLevel&) { return std::make_unique<TPaintCells>(5, 2, 'x'); }},
      {"fill a rectangle",
       [](const TEditLevel& L) { return std::make_unique<TPaintCells>(TPaintCells::Rectangle(4, 3, 1, 1, '~', L)); }},
      {"grow", [](const TEditLevel&) { return std::make_unique<TResizeLevel>(9, 7); }},
      {"shrink", [](const TEditLevel&) { return std::make_unique<TResizeLevel>(3, 2); }},
      {"wider and lower", [](const TEditLevel&) { return std::make_unique<TResizeLevel>(8, 2); }},
      {"theme colour",
       [](const TEditLevel&) {
         return std::make_unique<TSetLevelKey>(TSetLevelKey::ThemeColor(tcBackWall, TRGBA{1, 2, 3, 255}));
       }},
      {"new theme colour key",
       [](const TEditLevel&) {
         return std::make_unique<TSetLevelKey>(TSetLevelKey::ThemeColorText(tcPlatform, "(9,9,9)"));
       }},
      {"KillEmAll", [](const TEditLevel&) { return std::make_unique<TSetLevelKey>(TSetLevelKey::KillEmAll(true)); }},
      {"trigger word",
       [](const TEditLevel&) { return std::make_unique<TSetLevelKey>(TSetLevelKey::Trigger(3, "%Quit")); }},
      {"add a decor",
       [](const TEditLevel&) {
         return std::make_unique<TDecorEdit>(TDecorEdit::Add({"Skulls.dec", 8, 16}));
       }},
      {"move a decor", [](const TEditLevel&) { return std::make_unique<TDecorEdit>(TDecorEdit::Move(1, 100, 40)); }},
      {"remove a decor", [](const TEditLevel&) { return std::make_unique<TDecorEdit>(TDecorEdit::Remove(0)); }},
  };
  for (const auto& c : cases) {
    TEditLevel level = Loaded(kLevel);
    TUndoStack stack;
    ASSERT_TRUE(stack.Push(level, c.Make(level))) << c.What;
    const std::string edited = level.Save();
    EXPECT_NE(edited, kLevel) << c.What;
    EXPECT_FALSE(stack.UndoDescription(lnEnglish).empty()) << c.What;
    EXPECT_FALSE(stack.UndoDescription(lnRussian).empty()) << c.What;
    ASSERT_TRUE(stack.Undo(level)) << c.What;
    EXPECT_EQ(level.Save(), kLevel) << c.What;
    ASSERT_TRUE(stack.Redo(level)) << c.What;
    EXPECT_EQ(level.Save(), edited) << c.What;
    // Several rounds: a command must not lose what it noted on its first Do.
    stack.Undo(level);
    stack.Redo(level);
    EXPECT_EQ(level.Save(), edited) << c.What;
    stack.Undo(level);
    EXPECT_EQ(level.Save(), kLevel) << c.What;
  }
}

TEST(EditCommands, EditsReachTheModel) {
  TEditLevel level = Loaded(kLevel);
  TUndoStack stack;
  stack.Push(level, TPaintCells::Rectangle(1, 1, 2, 2, '-', level));
  EXPECT_EQ(level.Cell(2, 2), '-');
  stack.Push(level, TSetLevelKey::ThemeColor(tcSideWall, TRGBA{10, 20, 30, 255}));
  EXPECT_EQ(level.ThemeColor(tcSideWall), (TRGBA{10, 20, 30, 255}));
  EXPECT_EQ(level.ThemeColorText(tcSideWall), "(10,20,30)");
  stack.Push(level, TSetLevelKey::KillEmAll(true));
  EXPECT_TRUE(level.KillEmAll());
  stack.Push(level, TSetLevelKey::Trigger(2, "%NewGame"));
  EXPECT_EQ(level.Trigger(2), "%NewGame");
  stack.Push(level, TDecorEdit::Move(0, 1, 2));
  EXPECT_EQ(level.Decors()[0], (TEditDecor{"Torch.dec", 1, 2}));
  stack.Push(level, TDecorEdit::Add({"Skulls.dec", 5, 6}));
  ASSERT_EQ(level.Decors().size(), 3u);
  EXPECT_EQ(level.Decors()[2].Name, "Skulls.dec");
  stack.Push(level, TDecorEdit::Remove(1));
  ASSERT_EQ(level.Decors().size(), 2u);
  EXPECT_EQ(level.Decors()[1].Name, "Skulls.dec");
}

TEST(EditCommands, EditsThatChangeNothingAreNotRecorded) {
  TEditLevel level = Loaded(kLevel);
  TUndoStack stack;
  EXPECT_FALSE(stack.Push(level, TPaintCells(0, 0, '#')));
  EXPECT_FALSE(stack.Push(level, TPaintCells(40, 0, '#')));
  EXPECT_FALSE(stack.Push(level, TSetLevelKey::ThemeColorText(tcBackWall, "(84,92,80)")));
  EXPECT_FALSE(stack.Push(level, TDecorEdit::Move(0, 32, 64)));
  EXPECT_FALSE(stack.Push(level, TDecorEdit::Remove(7)));
  EXPECT_FALSE(stack.CanUndo());
  EXPECT_EQ(level.Save(), kLevel);
  // A size the game would refuse is no edit at all.
  for (const auto& [w, h] : {std::pair{0, 4}, std::pair{-3, 2}, std::pair{4097, 1}, std::pair{2048, 1024}})
    EXPECT_FALSE(stack.Push(level, TResizeLevel(w, h))) << w << " x " << h;
  EXPECT_EQ(level.Save(), kLevel);
  // The same size is still an edit where it pads short rows.
  EXPECT_TRUE(stack.Push(level, TResizeLevel(6, 4)));
  EXPECT_FALSE(stack.Push(level, TResizeLevel(6, 4)));
}

TEST(EditCommands, ResizeKeepsTheTopLeftAndUndoOfAShrinkRestoresTheCutCells) {
  TEditLevel level = Loaded(kLevel);
  TUndoStack stack;
  stack.Push(level, TResizeLevel(8, 5));
  EXPECT_EQ(level.Width(), 8);
  EXPECT_EQ(level.Height(), 5);
  EXPECT_EQ(level.Rows(), (std::vector<std::string>{"######..", "#@.?*...", "#--.....", "######..", "........"}));
  stack.Push(level, TResizeLevel(3, 2));
  EXPECT_EQ(level.Rows(), (std::vector<std::string>{"###", "#@."}));
  EXPECT_EQ(level.Key("Width"), "3");
  EXPECT_EQ(level.Key("Height"), "2");
  // Decors outside the smaller grid stay where they were.
  EXPECT_EQ(level.Decors().size(), 2u);
  stack.Undo(level);
  EXPECT_EQ(level.Rows(), (std::vector<std::string>{"######..", "#@.?*...", "#--.....", "######..", "........"}));
  stack.Undo(level);
  EXPECT_EQ(level.Save(), kLevel);
  // The Width and Height lines stay where they stood.
  stack.Redo(level);
  stack.Redo(level);
  EXPECT_EQ(level.Save(),
            "###\r\n#@.\r\nWidth=3\r\nHeight=2\r\nMood=grim\r\nBackWallColor=(84,92,80)\r\n"
            "decor3 = Torch.dec@(32,64)\r\nDecor4=Chain.dec@(96,0)\r\n");
}

TEST(EditCommands, ResizingAGridThatHoldsItsOwnSizeLinesUndoesExactly) {
  // Height says 5, so the game reads the Width and Height lines as grid rows 2 and 3 as well.
  const std::string bytes = "#@x#\r\n#..#\r\nWidth=4\r\nHeight=5\r\nMood=x\r\n";
  TEditLevel level = Loaded(bytes);
  bool said = false;
  for (const std::string& p : level.ReadProblems())
    said = said || p.find("grid row 2 is also read as the key Width") == 0;
  EXPECT_TRUE(said);
  TUndoStack stack;
  ASSERT_TRUE(stack.Push(level, TResizeLevel(6, 5)));
  EXPECT_EQ(level.Width(), 6);
  EXPECT_EQ(level.Height(), 5);
  const std::string edited = level.Save();
  stack.Undo(level);
  EXPECT_EQ(level.Save(), bytes);
  stack.Redo(level);
  EXPECT_EQ(level.Save(), edited);

  // A key whose line is a grid row is changed there, where the game finds it, and put back.
  TEditLevel keyed = Loaded("#@x#\r\nMood=x\r\nWidth=4\r\nHeight=3\r\n");
  TUndoStack keyedStack;
  ASSERT_TRUE(keyedStack.Push(keyed, TSetLevelKey("Mood", "grim")));
  EXPECT_EQ(keyed.Rows()[1], "Mood=grim");
  keyedStack.Undo(keyed);
  EXPECT_EQ(keyed.Save(), "#@x#\r\nMood=x\r\nWidth=4\r\nHeight=3\r\n");
}

// What the history says of an edit is in the language it is asked for, whatever the game's is.
TEST(EditCommands, DescriptionsAreInTheLanguageAsked) {
  SetLanguage(lnRussian);
  TPaintCells one, three;
  one.Add(1, 1, '#');
  for (int x = 0; x < 3; ++x) three.Add(x, 0, '#');
  const struct {
    const char* What;
    std::function<std::string(TLanguage)> Describe;
    const char* English;
    const char* Russian;
  } cases[] = {
      {"one cell", [&](TLanguage L) { return one.Description(L); }, "paint a cell", "клетка"},
      {"cells", [&](TLanguage L) { return three.Description(L); }, "paint 3 cells", "клетки: 3"},
      {"decor not yet placed",
       [](TLanguage L) { return TDecorEdit::Add(TEditDecor{"Torch.dec", 0, 0}).Description(L); }, "add a decor",
       "поставлен декор"},
      {"resize", [](TLanguage L) { return TResizeLevel(5, 3).Description(L); }, "resize to 5 x 3", "размер 5 x 3"},
      {"key", [](TLanguage L) { return TSetLevelKey("KillEmAll", "1").Description(L); }, "set KillEmAll",
       "ключ KillEmAll"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.Describe(lnEnglish), c.English) << c.What;
    EXPECT_EQ(c.Describe(lnRussian), Utf8ToCp1251(c.Russian)) << c.What;
  }
}

TEST(UndoStack, AStrokeMergesIntoOneStepAndANewPushAfterUndoClearsRedo) {
  TEditLevel level = Loaded(kLevel);
  TUndoStack stack;
  stack.Push(level, TPaintCells(1, 2, '.'));
  stack.Push(level, TPaintCells(2, 2, '.'), true);
  stack.Push(level, TPaintCells(1, 2, '*'), true);  // the same cell twice in one stroke
  EXPECT_EQ(stack.UndoCount(), 1u);
  EXPECT_EQ(level.Rows()[2], "#*.");
  stack.Undo(level);
  EXPECT_EQ(level.Save(), kLevel);
  stack.Redo(level);
  EXPECT_EQ(level.Rows()[2], "#*.");
  // A stroke does not merge into an edit of another kind.
  stack.Push(level, TSetLevelKey::KillEmAll(true));
  stack.Push(level, TPaintCells(3, 1, '#'), true);
  EXPECT_EQ(stack.UndoCount(), 3u);

  stack.Undo(level);
  ASSERT_TRUE(stack.CanRedo());
  stack.Push(level, TPaintCells(4, 1, '.'));
  EXPECT_FALSE(stack.CanRedo());
  EXPECT_FALSE(stack.Redo(level));
  EXPECT_EQ(level.Cell(3, 1), '?');
}

TEST(UndoStack, ThousandsOfStepsUndoBackToTheStartAndTheOldestDropsPastTheLimit) {
  TEditLevel level = TEditLevel::NewLevel(40, 30);
  const std::string start = level.Save();
  TUndoStack stack;
  std::vector<std::string> states{start};
  for (int i = 0; i < 1500; ++i) {
    ASSERT_TRUE(stack.Push(level, TPaintCells(1 + i % 38, 1 + (i / 38) % 28, "#*~"[i % 3])));
    if (i % 100 == 0) states.push_back(level.Save());
  }
  EXPECT_EQ(stack.UndoCount(), 1500u);
  for (int i = 1500; i > 0; --i) {
    if ((i - 1) % 100 == 0) EXPECT_EQ(level.Save(), states[static_cast<size_t>((i - 1) / 100 + 1)]) << i;
    ASSERT_TRUE(stack.Undo(level));
  }
  EXPECT_EQ(level.Save(), start);
  EXPECT_FALSE(stack.Undo(level));

  TUndoStack small(3);
  TEditLevel other = TEditLevel::NewLevel(5, 5);
  for (int x = 1; x <= 3; ++x) small.Push(other, TPaintCells(x, 1, '#'));
  small.Push(other, TPaintCells(1, 2, '#'));
  EXPECT_EQ(small.UndoCount(), 3u);
  while (small.Undo(other)) {
  }
  EXPECT_EQ(other.Cell(1, 1), '#');  // the oldest step is forgotten, not undone
  EXPECT_EQ(other.Cell(2, 1), '.');
}

TEST(UndoStack, TheSavedMarkFollowsUndoAndRedo) {
  TEditLevel level = Loaded(kLevel);
  TUndoStack stack;
  EXPECT_FALSE(stack.Changed());
  stack.Push(level, TPaintCells(2, 1, '#'));
  EXPECT_TRUE(stack.Changed());
  stack.MarkSaved();
  EXPECT_FALSE(stack.Changed());
  // A stroke that began before the save stays apart, so that undo finds the saved state.
  stack.Push(level, TPaintCells(3, 1, '#'), true);
  EXPECT_TRUE(stack.Changed());
  stack.Undo(level);
  EXPECT_FALSE(stack.Changed());
  stack.Undo(level);
  EXPECT_TRUE(stack.Changed());
  stack.Redo(level);
  EXPECT_FALSE(stack.Changed());
  // Once a new edit replaces the steps after it, the saved state cannot come back.
  stack.Undo(level);
  stack.Push(level, TPaintCells(4, 1, '#'));
  EXPECT_TRUE(stack.Changed());
  stack.Undo(level);
  EXPECT_TRUE(stack.Changed());

  // Dropping the saved state's own step past the limit leaves the document changed for good.
  TUndoStack small(2);
  TEditLevel other = TEditLevel::NewLevel(5, 5);
  small.MarkSaved();
  for (int x = 1; x <= 3; ++x) small.Push(other, TPaintCells(x, 1, '#'));
  while (small.Undo(other)) {
  }
  EXPECT_TRUE(small.Changed());
}

}  // namespace
