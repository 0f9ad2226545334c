/*
 * Handles two modes on one pointer: dragging out a selection, and carrying the clipboard's region
 * until a press ends the paste. Press, Drag and Release build the selection from the start cell
 * and the present one. Key copies, cuts, starts a paste or cancels, and changes to the level go as
 * commands through the host's Edit. Draw only shows the present mode, with the paste taking
 * precedence over the selection.
 */
#include "editor/SelectTool.h"

#include <algorithm>

#include "editor/EditorCanvas.h"
#include "editor/Region.h"
#include "engine/Language.h"

namespace {

const TFixedText cName("выделение", "selection");
const TFixedText cHelp("R: выделить · Ctrl+C/X: копировать/вырезать · Ctrl+V: вставить, щелчок кладёт",
                       "R: select · Ctrl+C: copy · Ctrl+X: cut · Ctrl+V: paste, a click puts it down");
const TFixedText cCopied("Скопировано клеток: ", "Copied cells: ");
const TFixedText cNothingSelected("Ничего не выделено (R: выделить)", "Nothing selected (R: select)");
const TFixedText cNothingCopied("Нечего вставить: сначала Ctrl+C", "Nothing to paste: Ctrl+C first");

// Corners may come in any order and both are included: a drag from (5,2) to (3,4) gives left 3,
// top 2, right 5, bottom 4.
TRect Ordered(TPoint A, TPoint B) {
  return TRect{std::min(A.X, B.X), std::min(A.Y, B.Y), std::max(A.X, B.X), std::max(A.Y, B.Y)};
}

}  // namespace

std::string TSelectTool::Name() const { return cName.Text(); }
std::string TSelectTool::HelpLine() const { return cHelp.Text(); }

// The selection stays, so Busy can still answer true afterwards.
void TSelectTool::Cancel() {
  FDragging = false;
  FPasting = false;
}

void TSelectTool::Press(TToolHost& AHost, const TToolEvent& AAt) {
  // Any button ends the paste, but only button 1 edits. Returning here keeps the same click from
  // starting a new selection.
  if (FPasting) {
    if (AAt.Button == 1) AHost.Edit(PasteRegion(AHost.Doc(), AHost.Clipboard(), AAt.Cell));
    FPasting = false;
    return;
  }
  if (AAt.Button != 1) {
    FSelection.reset();
    return;
  }
  FDragging = true;
  FStart = AAt.Cell;
  FSelection = CellsInGrid(AHost.Doc(), Ordered(FStart, AAt.Cell));
}

void TSelectTool::Drag(TToolHost& AHost, const TToolEvent& AAt) {
  // Worked out afresh from FStart, so the rectangle can shrink again or swing to the other side of
  // the start cell.
  if (FDragging) FSelection = CellsInGrid(AHost.Doc(), Ordered(FStart, AAt.Cell));
}

void TSelectTool::Release(TToolHost& AHost, const TToolEvent& AAt) {
  if (!FDragging) return;
  FDragging = false;
  const TRect r = CellsInGrid(AHost.Doc(), Ordered(FStart, AAt.Cell));
  // Right below Left, or Bottom below Top, means that no cell is left, so nothing stays selected.
  if (r.Right < r.Left || r.Bottom < r.Top) FSelection.reset();
  else FSelection = r;
}

void TSelectTool::StartPaste(TToolHost& AHost) {
  if (AHost.Clipboard().Empty()) {
    AHost.Say(cNothingCopied.Text());
    return;
  }
  // Ends a drag still under way; its Release then returns early and leaves the selection as it
  // was.
  FDragging = false;
  FPasting = true;
}

bool TSelectTool::Key(TToolHost& AHost, TToolKey AKey, const TToolEvent& AAt) {
  (void)AAt;
  switch (AKey) {
    case tkCopy:
    case tkCut: {
      if (!FSelection) {
        AHost.Say(cNothingSelected.Text());
        return true;
      }
      // The copy has to be taken before the cut changes the cells it reads.
      AHost.Clipboard() = CopyRegion(AHost.Doc(), *FSelection);
      const TRegion& r = AHost.Clipboard();
      if (AKey == tkCut) AHost.Edit(CutRegion(AHost.Doc(), *FSelection));
      else AHost.Say(cCopied.Text() + std::to_string(r.Width) + " x " + std::to_string(r.Height));
      return true;
    }
    case tkPaste: StartPaste(AHost); return true;
    case tkCancel:
      if (!Busy()) return false;
      // The paste goes first: one cancel drops it and keeps the selection, a second one clears the
      // selection.
      if (FPasting) FPasting = false;
      else FSelection.reset();
      return true;
    default: return false;
  }
}

void TSelectTool::Draw(const TToolHost& AHost, const TEditorCanvas& ACanvas, const TToolEvent& APointer) const {
  if (FPasting) {
    const TRegion& region = AHost.Clipboard();
    // Rectangles include their last cell, hence the -1 below: a region 3 wide at cell 5 ends at
    // cell 7.
    const TRect r = PastedCells(AHost.Doc(), region, APointer.Cell);
    // The whole copy where it would go, and in it the part that stays inside the level.
    ACanvas.CellFrame(TRect{APointer.Cell.X, APointer.Cell.Y, APointer.Cell.X + region.Width - 1,
                            APointer.Cell.Y + region.Height - 1},
                      shades::cDim);
    if (r.Right >= r.Left && r.Bottom >= r.Top) {
      ACanvas.CellBand(r, TShade{0.45f, 0.85f, 1.0f, 0.2f});
      ACanvas.CellFrame(r, shades::cSelection);
    }
    for (const TEditDecor& d : region.Decors) {
      TPoint offset;
      const int32_t sprite = AHost.DecorSprite(d.Name, offset);
      // A cell is 32 units wide and a decor's place counts from the region's corner: pointer cell
      // 3 and d.X 10 give 106 before the sprite's offset.
      ACanvas.LevelSprite(sprite, TPoint{32 * APointer.Cell.X + d.X + offset.X, 32 * APointer.Cell.Y + d.Y + offset.Y},
                          TShade{1.0f, 1.0f, 1.0f, 0.6f});
    }
    return;
  }
  if (FSelection) {
    ACanvas.CellBand(*FSelection, TShade{0.45f, 0.85f, 1.0f, 0.12f});
    ACanvas.CellFrame(*FSelection, shades::cSelection);
  } else if (AHost.Doc().InGrid(APointer.Cell.X, APointer.Cell.Y)) {
    ACanvas.CellFrame(TRect{APointer.Cell.X, APointer.Cell.Y, APointer.Cell.X, APointer.Cell.Y}, shades::cSelection);
  }
}
