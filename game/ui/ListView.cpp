/*
 * Keeps a list's chosen row, scroll position and hovered row, turns one tick of input into an
 * answer for the screen, and draws the result. Open resets the state, Update changes it in a fixed
 * order (wheel, hover, keys, click), and Render only reads it. The caller passes the rows in each
 * time, so Update first fits the chosen row to their present number.
 */
#include "game/ui/ListView.h"

#include <algorithm>
#include <vector>

#include "engine/Input.h"

namespace ui {

TListInput ListInputOf(const TInput& AInput) {
  TListInput in;
  in.Pointer = TPoint{AInput.MouseX.iState, AInput.MouseY.iState};
  in.PointerMoved = AInput.MouseX.isMoved() || AInput.MouseY.isMoved();
  in.Click = AInput.ListClick.isKeyUp();
  in.Wheel = AInput.MouseWheelDelta;
  in.Up = AInput.ListUp.Repeats();
  in.Down = AInput.ListDown.Repeats();
  in.Left = AInput.ListLeft.Repeats();
  in.Right = AInput.ListRight.Repeats();
  in.Choose = AInput.ListChoose.isKeyUp();
  in.Back = AInput.ListBack.isKeyUp();
  return in;
}

void TListView::Open(TPoint APointer) {
  FSelected = FFirst = 0;
  FHover = -1;
  FRest = APointer;
  FPointerMoved = false;
}

size_t TListView::Visible() const {
  const int32_t h = FLayout.Area.Bottom - FLayout.Area.Top;
  // Only whole rows count: an area 100 high with a step of 28 holds 3.
  return FLayout.Step > 0 && h > 0 ? static_cast<size_t>(h / FLayout.Step) : 0;
}

// The casts come before the subtraction so that a row above the first shown gets a negative offset
// instead of wrapping.
int32_t TListView::RowTop(size_t AIndex) const {
  return FLayout.Area.Top + (static_cast<int32_t>(AIndex) - static_cast<int32_t>(FFirst)) * FLayout.Step;
}

int32_t TListView::RowAt(TPoint AScreen, size_t ACount) const {
  if (!Contains(FLayout.Area, AScreen) || FLayout.Step <= 0) return -1;
  const size_t row = FFirst + static_cast<size_t>((AScreen.Y - FLayout.Area.Top) / FLayout.Step);
  // Shown turns down the strip left at the bottom of the area when its height is no multiple of
  // the step.
  return row < ACount && Shown(row) ? static_cast<int32_t>(row) : -1;
}

void TListView::Select(size_t AIndex, size_t ACount) {
  if (AIndex >= ACount) return;
  FSelected = AIndex;
  Reveal(AIndex, ACount);
}

void TListView::Reveal(size_t AIndex, size_t ACount) {
  // Scrolls no further than needed: with 5 rows visible from 0, revealing row 7 makes row 3 the
  // first.
  if (AIndex < FFirst) FFirst = AIndex;
  else if (Visible() > 0 && AIndex >= FFirst + Visible()) FFirst = AIndex + 1 - Visible();
  // Moves nothing by itself, but brings the first row back into range.
  ScrollBy(0, ACount);
}

void TListView::ScrollBy(int32_t ARows, size_t ACount) {
  // The last allowed first row still fills the area: 10 rows with 4 visible stop at 6, and a list
  // that fits stays at 0.
  const int64_t last = std::max<int64_t>(0, static_cast<int64_t>(ACount) - static_cast<int64_t>(Visible()));
  FFirst = static_cast<size_t>(std::clamp<int64_t>(static_cast<int64_t>(FFirst) + ARows, 0, last));
}

std::string TListView::ValueText(const TListRow& ARow) const {
  return ARow.Arrows ? "< " + ARow.Value + " >" : ARow.Value;
}

int32_t TListView::ValueMiddle(const TListRow& ARow) const {
  return FLayout.ValueX + TextWidth(ValueText(ARow)) / 2;
}

// Default rows have no arrows, so left and right are reported without a limit.
TListView::TResult TListView::Update(const TListInput& AInput, size_t ACount) {
  const std::vector<TListRow> rows(ACount);
  return Update(AInput, rows);
}

TListView::TResult TListView::Update(const TListInput& AInput, std::span<const TListRow> ARows) {
  TResult r;
  const size_t count = ARows.size();
  if (AInput.Pointer.X != FRest.X || AInput.Pointer.Y != FRest.Y) FPointerMoved = true;
  // Done before the old choice is noted, so a list that shrank does not by itself count as Moved.
  if (FSelected >= count) FSelected = count > 0 ? count - 1 : 0;
  const size_t before = FSelected;
  if (AInput.Wheel != 0 && Contains(FLayout.Area, AInput.Pointer)) {
    // Only the sign is used: one tick scrolls WheelRows rows however large the wheel's value.
    const int32_t notches = (AInput.Wheel > 0) - (AInput.Wheel < 0);
    ScrollBy(-notches * FLayout.WheelRows, count);
  }
  // Read after the scroll, so it names the row now under the pointer.
  FHover = FPointerMoved ? RowAt(AInput.Pointer, count) : -1;
  // Needs movement in this very tick; otherwise a resting pointer would undo each choice made by
  // key.
  if (AInput.PointerMoved && FHover >= 0) FSelected = static_cast<size_t>(FHover);
  const bool up = AInput.Up, down = AInput.Down, left = AInput.Left, right = AInput.Right;
  if (count > 0) {
    if (up) {
      if (FSelected > 0) --FSelected;
      else if (FLayout.Wrap) FSelected = count - 1;
    }
    if (down) {
      if (FSelected + 1 < count) ++FSelected;
      else if (FLayout.Wrap) FSelected = 0;
    }
    // Only the keys bring the chosen row into view; the wheel may leave it scrolled out.
    if (up || down) Reveal(FSelected, count);
    const TListRow& row = ARows[FSelected];
    r.Lower = left && !(row.Arrows && row.AtLowest);
    r.Raise = right && !(row.Arrows && row.AtHighest);
    const bool click = AInput.Click && FHover >= 0;
    if (click) FSelected = static_cast<size_t>(FHover);
    const TListRow& clicked = ARows[FSelected];
    // A value 40 wide at 300 parts at 320: a click at 310 lowers, one at 320 or anywhere further
    // right in the row raises. At a limit the click does neither, and it does not count as Chosen.
    if (click && clicked.Arrows && AInput.Pointer.X >= FLayout.ValueX) {
      // A click on the value steps it the way the arrow on that side points.
      if (AInput.Pointer.X < ValueMiddle(clicked)) r.Lower = !clicked.AtLowest;
      else r.Raise = !clicked.AtHighest;
    } else if (click || AInput.Choose) {
      r.Chosen = true;
    }
  }
  r.Moved = FSelected != before;
  r.Back = AInput.Back;
  return r;
}

void TListView::Render(std::span<const TListRow> ARows) const {
  for (size_t i = 0; i < ARows.size(); ++i) {
    if (!Shown(i)) continue;
    const TListRow& row = ARows[i];
    const bool chosen = i == FSelected;
    const int32_t top = RowTop(i), y = TextTop(i);
    if (chosen && FLayout.BandRight > FLayout.BandLeft)
      Fill(TRect{FLayout.BandLeft, top, FLayout.BandRight, top + FLayout.Step}, FLayout.Band);
    if (chosen && !FLayout.Marker.empty()) Sprite(FLayout.Marker, FLayout.MarkerX, y);
    const TColour text = chosen ? FLayout.Chosen : FLayout.Text;
    Text(row.Label, FLayout.LabelX, y, text);
    if (row.Value.empty()) continue;
    const TColour value = row.ValueColour.A > 0 ? row.ValueColour : text;
    if (!row.Arrows || (!row.AtLowest && !row.AtHighest)) {
      Text(ValueText(row), FLayout.ValueX, y, value);
      continue;
    }
    // The arrows drawn one by one so that one at its limit can be dimmed.
    const TColour dim = value.Faded(0.35f);
    const int32_t x = FLayout.ValueX;
    Text("<", x, y, row.AtLowest ? dim : value);
    // Same places as in the single string above, so the value does not shift when an arrow reaches
    // its limit.
    Text(row.Value, x + 2 * cGlyphWidth, y, value);
    Text(">", x + TextWidth("< " + row.Value + " "), y, row.AtHighest ? dim : value);
  }
}

}  // namespace ui
