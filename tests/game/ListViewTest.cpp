#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/Language.h"
#include "game/ui/Kit.h"
#include "game/ui/ListView.h"

namespace {

using ui::TListInput;
using ui::TListRow;
using ui::TListView;

// Rows 20 high from y = 100, x 100..300; values from x = 200.
ui::TListLayout SmallLayout(int32_t ABottom = 400) {
  ui::TListLayout l;
  l.Area = TRect{100, 100, 300, ABottom};
  l.Step = 20;
  l.LabelX = 110;
  l.ValueX = 200;
  return l;
}

// The pointer at (X, Y), having just moved there.
TListInput PointerAt(int32_t X, int32_t Y) {
  TListInput in;
  in.Pointer = TPoint{X, Y};
  in.PointerMoved = true;
  return in;
}

TListInput ClickAt(int32_t X, int32_t Y) {
  TListInput in = PointerAt(X, Y);
  in.PointerMoved = false;
  in.Click = true;
  return in;
}

std::vector<TListRow> PlainRows(size_t N) { return std::vector<TListRow>(N); }

TEST(ListView, TheRestingPointerChoosesNothingUntilItMoves) {
  TListView list(SmallLayout());
  list.Open(TPoint{150, 145});  // over row 2
  const std::vector<TListRow> rows = PlainRows(4);
  TListInput resting;
  resting.Pointer = TPoint{150, 145};
  resting.Click = true;
  const TListView::TResult r = list.Update(resting, rows);
  EXPECT_EQ(list.Selected(), 0u);
  EXPECT_FALSE(r.Chosen) << "a click where the pointer rested since the list opened is not a choice";
  EXPECT_EQ(list.Hovered(), -1);

  list.Update(PointerAt(150, 165), rows);
  EXPECT_EQ(list.Selected(), 3u);
  EXPECT_EQ(list.Hovered(), 3);
  const TListView::TResult click = list.Update(ClickAt(150, 125), rows);
  EXPECT_EQ(list.Selected(), 1u);
  EXPECT_TRUE(click.Chosen);
  EXPECT_TRUE(click.Moved);
  // Outside the area (left of it, below the last row) nothing is under the pointer.
  for (const TPoint p : {TPoint{99, 125}, TPoint{300, 125}, TPoint{150, 180}, TPoint{150, 99}}) {
    const TListView::TResult outside = list.Update(ClickAt(p.X, p.Y), rows);
    EXPECT_FALSE(outside.Chosen) << p.X << "," << p.Y;
    EXPECT_EQ(list.Selected(), 1u);
  }
}

// A list key held down moves the list at the press, after half a second, then every eighth of
// a second, as the input snapshot repeats it; up from the first row goes to the last.
TEST(ListView, HeldKeysRepeatAndWrapRound) {
  TListView list(SmallLayout());
  list.Open(TPoint{});
  const std::vector<TListRow> rows = PlainRows(5);
  TInput input;
  std::vector<size_t> seen;
  for (int tick = 1; tick <= 46; ++tick) {
    input.ListDown.UpdateState(true);
    list.Update(ui::ListInputOf(input), rows);
    seen.push_back(list.Selected());
  }
  EXPECT_EQ(seen.front(), 1u);
  EXPECT_EQ(seen[36], 1u) << "no repeat before half a second and an eighth";
  EXPECT_EQ(seen[37], 2u);
  EXPECT_EQ(seen.back(), 3u);

  input.ListDown.UpdateState(false);
  list.Update(ui::ListInputOf(input), rows);
  TListInput up;
  up.Up = true;
  list.Select(0, rows.size());
  list.Update(up, rows);
  EXPECT_EQ(list.Selected(), 4u) << "up from the first row goes to the last";

  ui::TListLayout noWrap = SmallLayout();
  noWrap.Wrap = false;
  TListView stopping(noWrap);
  stopping.Open(TPoint{});
  stopping.Update(up, rows);
  EXPECT_EQ(stopping.Selected(), 0u);
}

TEST(ListView, AnEmptyListTakesKeysAndClicksWithoutReadingARow) {
  TListView list(SmallLayout());
  list.Open(TPoint{});
  const std::vector<TListRow> none;
  for (TListInput in : {PointerAt(150, 105), ClickAt(150, 105), TListInput{}}) {
    in.Up = in.Down = in.Left = in.Right = in.Choose = true;
    const TListView::TResult r = list.Update(in, none);
    EXPECT_FALSE(r.Chosen || r.Lower || r.Raise || r.Moved);
    EXPECT_EQ(list.Hovered(), -1);
  }
  TListInput back;
  back.Back = true;
  EXPECT_TRUE(list.Update(back, none).Back) << "an empty list can still be left";
  list.Render(none);  // draws nothing, reads nothing
}

TEST(ListView, ScrollsByTheWheelOverItAndKeepsTheChosenRowInSight) {
  TListView list(SmallLayout(160));  // three rows show
  list.Open(TPoint{});
  const std::vector<TListRow> rows = PlainRows(10);
  ASSERT_EQ(list.Visible(), 3u);
  TListInput wheel = PointerAt(150, 110);
  wheel.PointerMoved = false;
  wheel.Wheel = -1;  // towards the player: down the list
  list.Update(wheel, rows);
  EXPECT_EQ(list.First(), 3u);
  EXPECT_EQ(list.RowAt(TPoint{150, 105}, rows.size()), 3);
  for (int i = 0; i < 5; ++i) list.Update(wheel, rows);
  EXPECT_EQ(list.First(), 7u) << "no further than the last screenful";
  wheel.Pointer = TPoint{50, 110};  // beside the list
  wheel.Wheel = 1;
  list.Update(wheel, rows);
  EXPECT_EQ(list.First(), 7u);

  TListInput down;
  down.Down = true;
  list.Update(down, rows);  // from row 0, scrolled out: back into sight
  EXPECT_EQ(list.Selected(), 1u);
  EXPECT_EQ(list.First(), 1u);
  EXPECT_TRUE(list.Shown(1));
  EXPECT_EQ(list.RowTop(1), 100);
  EXPECT_EQ(list.TextTop(2), 126);
}

TEST(ListView, ArrowsAndClicksOnTheValueStepItAndStopAtItsLimits) {
  TListView list(SmallLayout());
  list.Open(TPoint{});
  TListRow volume;
  volume.Label = "Volume";
  volume.Value = "50%";
  volume.Arrows = true;
  std::vector<TListRow> rows = {volume, TListRow{"Back", "", false, false, false, {}}};
  // "< 50% >" from x = 200 is 56 wide: its lower half is 200..227, its higher 228..255.
  ASSERT_EQ(list.ValueText(rows[0]), "< 50% >");
  ASSERT_EQ(list.ValueMiddle(rows[0]), 228);
  list.Update(PointerAt(150, 105), rows);

  struct TCase {
    const char* What;
    int32_t X;
    bool AtLowest, AtHighest;
    bool Lower, Raise, Chosen;
  } cases[] = {
      {"the '<' arrow", 202, false, false, true, false, false},
      {"the value's left half", 220, false, false, true, false, false},
      {"the value's right half", 236, false, false, false, true, false},
      {"the '>' arrow", 252, false, false, false, true, false},
      {"the label", 120, false, false, false, false, true},
      {"'<' at the lowest", 202, true, false, false, false, false},
      {"'>' at the highest", 252, false, true, false, false, false},
      {"'<' at the highest", 202, false, true, true, false, false},
  };
  for (const TCase& c : cases) {
    rows[0].AtLowest = c.AtLowest;
    rows[0].AtHighest = c.AtHighest;
    const TListView::TResult r = list.Update(ClickAt(c.X, 105), rows);
    EXPECT_EQ(r.Lower, c.Lower) << c.What;
    EXPECT_EQ(r.Raise, c.Raise) << c.What;
    EXPECT_EQ(r.Chosen, c.Chosen) << c.What;
  }

  // The keys stop at the limits the same way; a plain row takes both keys whatever it holds.
  rows[0].AtLowest = true;
  rows[0].AtHighest = false;
  TListInput left;
  left.Left = true;
  EXPECT_FALSE(list.Update(left, rows).Lower);
  TListInput right;
  right.Right = true;
  EXPECT_TRUE(list.Update(right, rows).Raise);
  list.Select(1, rows.size());
  EXPECT_TRUE(list.Update(left, rows).Lower);
}

TEST(Kit, TextIsPlacedByItsWidthAndATooWideOneStartsAtTheLeftEdge) {
  struct TCase {
    int32_t X, Width;
    ui::TAlign Align;
    int32_t Left;
  } cases[] = {
      {320, 104, ui::alCentre, 268}, {632, 40, ui::alRight, 592}, {24, 40, ui::alLeft, 24},
      {320, 800, ui::alCentre, 0},   {632, 800, ui::alRight, 0},
  };
  for (const TCase& c : cases) EXPECT_EQ(ui::AlignedLeft(c.X, c.Width, c.Align), c.Left) << c.X << " " << c.Width;
  EXPECT_EQ(TextWidth("Options"), 7 * cGlyphWidth);
  EXPECT_EQ(ui::Fit("Level 12 of the mod", 10 * cGlyphWidth), "Level 12 ~");
  EXPECT_EQ(ui::Fit("short", 10 * cGlyphWidth), "short");
  EXPECT_EQ(ui::Fit("anything", 4), "");
  // A panel for a text wider than the screen stays on the screen.
  const TRect wide = ui::PanelAround(320, 40, 900, 1, false);
  EXPECT_EQ(wide.Left, 0);
  EXPECT_EQ(wide.Right, ui::cScreenWidth);
}

// A label table must name every value: one that misses a value does not compile.
enum TThree : uint8_t { thOne, thTwo, thThree, thCount };
const TFixedText cThreeNames[] = {{"один", "one"}, {"два", "two"}, {"три", "three"}};
template <size_t N>
concept TakesNames = requires(const TFixedText (&ANames)[N]) { ui::TLabels<thCount>(ANames); };
static_assert(TakesNames<3>);
static_assert(!TakesNames<2>, "a table short of a value must not compile");
static_assert(!TakesNames<4>);

TEST(Kit, LabelsNameEveryValueInTheLanguageAsked) {
  const ui::TLabels<thCount> labels(cThreeNames);
  EXPECT_EQ(labels.Text(thThree, lnEnglish), "three");
  EXPECT_EQ(labels.Text(thOne, lnRussian), Utf8ToCp1251("один"));
}

}  // namespace
