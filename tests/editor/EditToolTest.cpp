// Every tool worked through its interface on a small document, as the editor works it: what
// each one leaves, that one undo takes it back to the exact bytes and one redo brings the
// edit back; the pool surfaces on painting and erasing; copy, cut and paste with their
// decors; growing and shrinking at each edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "editor/BrushTool.h"
#include "editor/DecorTool.h"
#include "editor/FillTool.h"
#include "editor/LineTool.h"
#include "editor/PickTool.h"
#include "editor/PoolSurface.h"
#include "editor/PropertiesPanel.h"
#include "editor/Region.h"
#include "editor/SelectTool.h"
#include "editor/UndoStack.h"
#include "engine/Storage.h"
#include "engine/Text.h"

namespace {

// 8 x 6: the spawn and the exit on a floor, one torch on the wall.
const char* const kLevel =
    "########\r\n"
    "#......#\r\n"
    "#......#\r\n"
    "#..--..#\r\n"
    "#@....x#\r\n"
    "########\r\n"
    "Width=8\r\n"
    "Height=6\r\n"
    "Decor1=Torch.dec@(72,40)\r\n";

// What a tool sees of the editor: the document, its history and the choices.
class TFakeHost : public TToolHost {
 public:
  explicit TFakeHost(const std::string& ABytes) {
    std::string error;
    EXPECT_TRUE(Level.Load(ABytes, error)) << error;
  }
  const TEditLevel& Doc() const override { return Level; }
  bool Edit(std::unique_ptr<TEditCommand> ACommand, bool AContinue) override {
    return History.Push(Level, std::move(ACommand), AContinue);
  }
  using TToolHost::Edit;
  char ChosenCell() const override { return Cell; }
  void ChooseCell(char ACell) override { Cell = ACell; }
  std::string ChosenDecor() const override { return Decor; }
  TRect DecorBox(const TEditDecor& D) const override { return TRect{D.X, D.Y, D.X + 16, D.Y + 16}; }
  int32_t DecorSprite(const std::string&, TPoint& AOffset) const override {
    AOffset = TPoint{0, 0};
    return 0;
  }
  TRegion& Clipboard() override { return Clip; }
  const TRegion& Clipboard() const override { return Clip; }
  void Say(const std::string& ACp1251) override { Said.push_back(ACp1251); }

  TEditLevel Level;
  TUndoStack History;
  char Cell = '#';
  std::string Decor = "Skulls.dec";
  TRegion Clip;
  std::vector<std::string> Said;
};

TToolEvent At(int32_t x, int32_t y, int AButton = 1, bool AShift = false, bool ACtrl = false) {
  TToolEvent e;
  e.Cell = TPoint{x, y};
  e.Level = TPoint{32 * x + 16, 32 * y + 16};
  e.Button = AButton;
  e.Shift = AShift;
  e.Ctrl = ACtrl;
  return e;
}

// A press, the drags through the points between, and the release on the last one.
void Gesture(TEditTool& ATool, TFakeHost& AHost, const std::vector<TToolEvent>& AWay) {
  ATool.Press(AHost, AWay.front());
  for (size_t i = 1; i < AWay.size(); ++i) ATool.Drag(AHost, AWay[i]);
  ATool.Release(AHost, AWay.back());
}

std::vector<std::string> Rows(const TEditLevel& ALevel) {
  std::vector<std::string> rows;
  for (int32_t y = 0; y < ALevel.Height(); ++y) {
    std::string row;
    for (int32_t x = 0; x < ALevel.Width(); ++x) row += ALevel.Cell(x, y);
    rows.push_back(row);
  }
  return rows;
}

TEST(EditTools, EachToolMakesOneEditThatUndoesExactlyAndRedoes) {
  const struct {
    const char* What;
    std::function<void(TFakeHost&)> Work;
    std::vector<std::string> Rows;  // the grid after the edit
    std::vector<TEditDecor> Decors;
  } cases[] = {
      {"a brush stroke, the pointer jumping cells",
       [](TFakeHost& H) {
         TBrushTool t;
         Gesture(t, H, {At(1, 1), At(4, 1), At(4, 2)});
       },
       {"########", "#####..#", "#...#..#", "#..--..#", "#@....x#", "########"},
       {{"Torch.dec", 72, 40}}},
      {"the right button erases to back wall",
       [](TFakeHost& H) {
         TBrushTool t;
         Gesture(t, H, {At(3, 3, 2)});
       },
       {"########", "#......#", "#......#", "#...-..#", "#@....x#", "########"},
       {{"Torch.dec", 72, 40}}},
      {"Shift: a rectangle put down on release",
       [](TFakeHost& H) {
         H.Cell = '-';
         TBrushTool t;
         Gesture(t, H, {At(5, 2, 1, true), At(2, 1, 1, true)});
       },
       {"########", "#.----.#", "#.----.#", "#..--..#", "#@....x#", "########"},
       {{"Torch.dec", 72, 40}}},
      {"Shift+Ctrl: a line",
       [](TFakeHost& H) {
         TBrushTool t;
         Gesture(t, H, {At(1, 1, 1, true, true), At(3, 1, 1, true, true), At(6, 2, 1, true, true)});
       },
       {"########", "####...#", "#...####", "#..--..#", "#@....x#", "########"},
       {{"Torch.dec", 72, 40}}},
      {"the line tool",
       [](TFakeHost& H) {
         TLineTool t;
         Gesture(t, H, {At(1, 3), At(2, 1)});
       },
       {"########", "#.#....#", "#.#....#", "##.--..#", "#@....x#", "########"},
       {{"Torch.dec", 72, 40}}},
      {"a flood fill stops at other kinds",
       [](TFakeHost& H) {
         H.Cell = '|';
         TFillTool t;
         Gesture(t, H, {At(2, 2)});
       },
       {"########", "#||||||#", "#||||||#", "#||--||#", "#@||||x#", "########"},
       {{"Torch.dec", 72, 40}}},
      {"cut: back wall left behind, the decor on it gone",
       [](TFakeHost& H) {
         TSelectTool t;
         Gesture(t, H, {At(1, 1), At(3, 3)});
         t.Key(H, tkCut, At(0, 0));
       },
       {"########", "#......#", "#......#", "#...-..#", "#@....x#", "########"},
       {}},
      {"copy and paste: the decor travels, the paste replaces the decors under it",
       [](TFakeHost& H) {
         TSelectTool t;
         Gesture(t, H, {At(2, 1), At(3, 3)});
         t.Key(H, tkCopy, At(0, 0));
         t.Key(H, tkPaste, At(0, 0));
         Gesture(t, H, {At(4, 2)});
       },
       {"########", "#......#", "#......#", "#..-...#", "#@...-x#", "########"},
       {{"Torch.dec", 72, 40}, {"Torch.dec", 136, 72}}},
      {"a paste past the edge is cut to it",
       [](TFakeHost& H) {
         TSelectTool t;
         Gesture(t, H, {At(2, 3), At(4, 4)});
         t.Key(H, tkCopy, At(0, 0));
         t.Key(H, tkPaste, At(0, 0));
         Gesture(t, H, {At(6, 4)});
       },
       {"########", "#......#", "#......#", "#..--..#", "#@.....-", "######.."},
       {{"Torch.dec", 72, 40}}},
      {"a decor placed on the 8-pixel grid",
       [](TFakeHost& H) {
         TDecorTool t;
         TToolEvent e = At(0, 0);
         e.Level = TPoint{45, 67};
         Gesture(t, H, {e});
       },
       {"########", "#......#", "#......#", "#..--..#", "#@....x#", "########"},
       {{"Torch.dec", 72, 40}, {"Skulls.dec", 48, 64}}},
      {"a decor dragged by the pointer's way",
       [](TFakeHost& H) {
         TDecorTool t;
         TToolEvent from = At(0, 0), to = At(0, 0);
         from.Level = TPoint{75, 45};
         to.Level = TPoint{75 + 33, 45 - 17};
         Gesture(t, H, {from, to});
       },
       {"########", "#......#", "#......#", "#..--..#", "#@....x#", "########"},
       {{"Torch.dec", 104, 24}}},
      {"grow at the left: content, decors and spawn move right, the new column is rock",
       [](TFakeHost& H) { ResizeAtEdge(H, leLeft, 2); },
       {"##########", "#.#......#", "#.#......#", "#.#..--..#", "#.#@....x#", "##########"},
       {{"Torch.dec", 136, 40}}},
      {"grow at the top: rock on the outer row, back wall inside",
       [](TFakeHost& H) { ResizeAtEdge(H, leTop, 2); },
       {"########", "#......#", "########", "#......#", "#......#", "#..--..#", "#@....x#", "########"},
       {{"Torch.dec", 72, 104}}},
      {"grow at the right and at the bottom",
       [](TFakeHost& H) {
         ResizeAtEdge(H, leRight, 1);
         H.History.Push(H.Level, std::unique_ptr<TEditCommand>(new TResizeAtEdge(leBottom, 1)));
       },
       {"#########", "#......##", "#......##", "#..--..##", "#@....x##", "#########", "#########"},
       {{"Torch.dec", 72, 40}}},
      {"shrink at the left and the top",
       [](TFakeHost& H) {
         ResizeAtEdge(H, leLeft, -1);
         H.History.Push(H.Level, std::unique_ptr<TEditCommand>(new TResizeAtEdge(leTop, -1)));
       },
       {"......#", "......#", "..--..#", "@....x#", "#######"},
       {{"Torch.dec", 40, 8}}},
  };
  for (const auto& c : cases) {
    TFakeHost host(kLevel);
    c.Work(host);
    EXPECT_EQ(Rows(host.Level), c.Rows) << c.What;
    EXPECT_EQ(host.Level.Decors(), c.Decors) << c.What;
    const std::string edited = host.Level.Save();
    ASSERT_TRUE(host.History.CanUndo()) << c.What;
    while (host.History.Undo(host.Level)) {
    }
    EXPECT_EQ(host.Level.Save(), kLevel) << c.What;
    while (host.History.Redo(host.Level)) {
    }
    EXPECT_EQ(host.Level.Save(), edited) << c.What;
  }
}

TEST(EditTools, TheEyedropperAndTheMiddleClickChooseTheKindUnderThePointerAndEditNothing) {
  TFakeHost host(kLevel);
  TPickTool pick;
  Gesture(pick, host, {At(3, 3)});
  EXPECT_EQ(host.Cell, '-');
  Gesture(pick, host, {At(6, 4)});
  EXPECT_EQ(host.Cell, 'x');
  // Outside the grid nothing is chosen; past a short row the open space paints back as back wall.
  EXPECT_FALSE(PickCell(host, TPoint{-1, 2}));
  EXPECT_EQ(host.Cell, 'x');
  TFakeHost shortRow("####\r\n#@\r\n####\r\nWidth=4\r\nHeight=3\r\n");
  EXPECT_TRUE(PickCell(shortRow, TPoint{3, 1}));
  EXPECT_EQ(shortRow.Cell, '.');
  EXPECT_FALSE(host.History.CanUndo());
}

TEST(EditTools, CopyAndCutWithoutASelectionOrPasteWithoutACopySayWhyAndEditNothing) {
  TFakeHost host(kLevel);
  TSelectTool select;
  EXPECT_TRUE(select.Key(host, tkCut, At(0, 0)));
  EXPECT_TRUE(select.Key(host, tkPaste, At(0, 0)));
  EXPECT_FALSE(select.Pasting());
  EXPECT_EQ(host.Said.size(), 2u);
  // Esc drops a selection, then has nothing left to drop.
  Gesture(select, host, {At(1, 1), At(2, 2)});
  EXPECT_TRUE(select.Key(host, tkCancel, At(0, 0)));
  EXPECT_FALSE(select.Selection().has_value());
  EXPECT_FALSE(select.Key(host, tkCancel, At(0, 0)));
  EXPECT_FALSE(host.History.CanUndo());
}

TEST(EditTools, AGrowBeyondTheLimitsIsRefusedWithTheReasonTheSizeRowGives) {
  TFakeHost host(kLevel);
  EXPECT_FALSE(ResizeAtEdge(host, leLeft, 4096));
  EXPECT_FALSE(ResizeAtEdge(host, leTop, -6));
  ASSERT_EQ(host.Said.size(), 2u);
  EXPECT_NE(host.Said[0].find("4096"), std::string::npos) << host.Said[0];
  EXPECT_FALSE(host.History.CanUndo());
  EXPECT_EQ(host.Level.Save(), kLevel);
}

TEST(PoolSurfaces, PaintingAPoolAddsASurfaceOnEachColumnsTopAndErasingOrRepaintingTakesItAway) {
  TFakeHost host(kLevel);
  host.Cell = '~';
  TBrushTool brush;
  // A pool two deep and three wide: the surface goes on the top row only.
  Gesture(brush, host, {At(1, 2, 1, true), At(3, 3, 1, true)});
  const std::vector<TEditDecor> lava = {
      {"Torch.dec", 72, 40}, {"LavaSurface.dec", 32, 64}, {"LavaSurface.dec", 64, 64}, {"LavaSurface.dec", 96, 64}};
  EXPECT_EQ(host.Level.Decors(), lava);
  EXPECT_EQ(PoolSurfaceDecors(host.Level), std::vector<TEditDecor>(lava.begin() + 1, lava.end()));
  // Erasing a top cell moves that column's surface down to the cell below.
  Gesture(brush, host, {At(2, 2, 2)});
  EXPECT_EQ(host.Level.Decors(), (std::vector<TEditDecor>{{"Torch.dec", 72, 40},
                                                         {"LavaSurface.dec", 32, 64},
                                                         {"LavaSurface.dec", 96, 64},
                                                         {"LavaSurface.dec", 64, 96}}));
  // Acid over lava: each liquid's top has its own surface.
  host.Cell = '=';
  Gesture(brush, host, {At(1, 2)});
  EXPECT_EQ(host.Level.Decors()[3], (TEditDecor{"AcidSurface.dec", 32, 64}));
  EXPECT_EQ(PoolSurfaceOf(host.Level, 1, 3), cLavaSurfaceDecor);
  // One undo takes back the cell and its decor together.
  host.History.Undo(host.Level);
  EXPECT_EQ(host.Level.Cell(1, 2), '~');
  EXPECT_EQ(host.Level.Decors()[1], (TEditDecor{"LavaSurface.dec", 32, 64}));
  // A decor of the same name placed off the cell grid is the level maker's, not the rule's.
  host.Edit(TPaintCells(5, 2, '~'));
  std::vector<TEditDecor> decors = host.Level.Decors();
  decors.push_back({"LavaSurface.dec", 165, 64});
  host.Level.SetDecors(decors);
  host.Edit(TPaintCells(5, 2, '.'));
  EXPECT_EQ(host.Level.Decors().back(), (TEditDecor{"LavaSurface.dec", 165, 64}));
}

// The shipped levels' pools were decorated by hand: wiped and painted anew cell by cell, each
// pool gets back exactly the surface decor lines it ships with, and erasing it takes them away.
TEST(PoolSurfaces, EveryShippedPoolPaintedAnewGetsTheSurfaceDecorsItShipsWith) {
  TStorage pack(GRIMHOLLOW_BINARY_DIR "/Grimhollow.scd");
  ASSERT_TRUE(pack.LoadResource());
  int pools = 0;
  for (const std::string& name : pack.ResourceNames()) {
    if (name.rfind("Level", 0) != 0) continue;
    TMemoryStream ms;
    ASSERT_TRUE(pack.GetPackRes(name, ms));
    TFakeHost shipped(std::string(ms.Data.begin(), ms.Data.end()));
    const TEditLevel& level = shipped.Level;
    // Each pool: the liquid cells joined by sides, found as the fill finds them.
    std::set<std::pair<int32_t, int32_t>> seen;
    for (int32_t y = 0; y < level.Height(); ++y)
      for (int32_t x = 0; x < level.Width(); ++x) {
        const char c = level.Cell(x, y);
        if ((c != '~' && c != '=') || seen.count({x, y})) continue;
        const TPaintCells fill = TPaintCells::Fill(x, y, '.', level);
        TEditLevel work = level;
        TPaintCells probe = fill;
        probe.Do(work);
        std::vector<std::pair<int32_t, int32_t>> cells;
        for (const TPaintCells::TChange& ch : probe.Changes()) {
          cells.emplace_back(ch.X, ch.Y);
          seen.insert({ch.X, ch.Y});
        }
        // The shipped lines of this pool's cells.
        auto onPool = [&cells](const TEditDecor& D) {
          return IsPoolSurfaceDecor(D) &&
                 std::find(cells.begin(), cells.end(), std::pair{D.X / 32, D.Y / 32}) != cells.end();
        };
        std::vector<TEditDecor> ships;
        for (const TEditDecor& d : level.Decors())
          if (onPool(d)) ships.push_back(d);
        EXPECT_FALSE(ships.empty()) << name << " pool at " << x << "," << y;
        // Erasing the pool with the fill takes its surface decors with it.
        std::vector<TEditDecor> left = work.Decors();
        EXPECT_TRUE(std::none_of(left.begin(), left.end(), onPool)) << name << " pool at " << x << "," << y;
        // Painted anew, one cell at a time as a stroke paints, left to right.
        TUndoStack history;
        bool first = true;
        std::sort(cells.begin(), cells.end(),
                  [](auto A, auto B) { return A.second != B.second ? A.second < B.second : A.first < B.first; });
        for (const auto& [cx, cy] : cells) {
          history.Push(work, TPaintCells(cx, cy, c), !first);
          first = false;
        }
        std::vector<TEditDecor> painted;
        for (const TEditDecor& d : work.Decors())
          if (onPool(d)) painted.push_back(d);
        auto byPlace = [](const TEditDecor& A, const TEditDecor& B) {
          return A.Y != B.Y ? A.Y < B.Y : A.X < B.X;
        };
        std::sort(ships.begin(), ships.end(), byPlace);
        std::sort(painted.begin(), painted.end(), byPlace);
        EXPECT_EQ(painted, ships) << name << " pool at " << x << "," << y;
        ++pools;
      }
  }
  EXPECT_GE(pools, 15);
}

}  // namespace
