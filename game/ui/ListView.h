#pragma once
// The list view of the screen kit: a column of rows in an area, one of them chosen. It takes the
// pointer (hover, click, wheel) and the list keys (up, down, left and right as they repeat while
// held, choose, back) from a TListInput, scrolls when the rows outnumber the area, and draws plain
// rows and value rows ("label    < value >"). What a row means stays with its screen: Update
// answers what the player asked for this tick.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "engine/Values.h"
#include "game/ui/Kit.h"

struct TInput;

namespace ui {

// What a list reads in one tick; ListInputOf takes it from the game's input snapshot.
struct TListInput {
  TPoint Pointer;
  bool PointerMoved = false;  // this tick
  bool Click = false;         // the left button let go this tick
  int32_t Wheel = 0;          // notches, positive away from the player
  // Acting this tick: at the press, then as a held key repeats (TInputElement::Repeats).
  bool Up = false, Down = false, Left = false, Right = false;
  bool Choose = false, Back = false;                           // let go this tick
};
TListInput ListInputOf(const TInput& AInput);

// One row as its screen sees it this tick. A value row with arrows shows "< value >"; an arrow
// at its limit is dimmed, and neither its key nor its click steps past it.
struct TListRow {
  std::string Label, Value;
  bool Arrows = false;
  bool AtLowest = false, AtHighest = false;
  TColour ValueColour{0, 0, 0, 0};  // A of 0: the label's colour
};

// Where the rows go and how they look. Row i's band is Area.Left..Area.Right, from
// Area.Top + i * Step, Step high; its text lies TextTop below the band's top.
struct TListLayout {
  TRect Area;
  int32_t Step = 28;
  int32_t TextTop = 6;
  int32_t LabelX = 0, ValueX = 0;
  // The chosen row's band, left and right; empty (Right <= Left): none.
  int32_t BandLeft = 0, BandRight = 0;
  TColour Band = cChosenBand;
  // The sprite before a chosen row's label, at MarkerX ("" for none).
  std::string Marker;
  int32_t MarkerX = 0;
  TColour Text = cPlainText, Chosen = cChosenText;
  bool Wrap = true;          // up from the first row goes to the last
  int32_t WheelRows = 3;     // rows a wheel notch scrolls over the area
};

class TListView {
 public:
  explicit TListView(const TListLayout& ALayout) : FLayout(ALayout) {}

  // Afresh: the first row chosen, scrolled to the top. The pointer
  // chooses nothing until it moves away from APointer, where it happened to rest.
  void Open(TPoint APointer);

  struct TResult {
    bool Moved = false;   // the chosen row changed
    bool Chosen = false;  // choose, or a click on the chosen row outside its arrows' value
    bool Lower = false, Raise = false;  // left or right, or a click on that side of the value
    bool Back = false;
  };
  TResult Update(const TListInput& AInput, std::span<const TListRow> ARows);
  // The same for a list whose rows are all plain.
  TResult Update(const TListInput& AInput, size_t ACount);

  // The rows in ARows' order, the chosen one marked; rows scrolled out are not drawn.
  void Render(std::span<const TListRow> ARows) const;

  const TListLayout& Layout() const { return FLayout; }
  // The chosen row (0 in an empty list).
  size_t Selected() const { return FSelected; }
  void Select(size_t AIndex, size_t ACount);
  // The row under the pointer among ACount rows, or -1.
  int32_t RowAt(TPoint AScreen, size_t ACount) const;
  // The row under the pointer once it has moved since Open, or -1.
  int32_t Hovered() const { return FHover; }
  bool PointerMoved() const { return FPointerMoved; }
  // Rows the area holds at once.
  size_t Visible() const;
  size_t First() const { return FFirst; }
  bool Shown(size_t AIndex) const { return AIndex >= FFirst && AIndex < FFirst + Visible(); }
  // The top of row AIndex's band, and of its text.
  int32_t RowTop(size_t AIndex) const;
  int32_t TextTop(size_t AIndex) const { return RowTop(AIndex) + FLayout.TextTop; }
  // Scrolls so that row AIndex of ACount shows, or by ARows (negative: up).
  void Reveal(size_t AIndex, size_t ACount);
  void ScrollBy(int32_t ARows, size_t ACount);
  // Where a value row draws its value, and the x that parts its lower and higher halves.
  std::string ValueText(const TListRow& ARow) const;
  int32_t ValueMiddle(const TListRow& ARow) const;

 private:
  TListLayout FLayout;
  size_t FSelected = 0, FFirst = 0;
  int32_t FHover = -1;
  TPoint FRest;
  bool FPointerMoved = false;
};

}  // namespace ui
