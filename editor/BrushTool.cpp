/*
 * Turns a mouse press, its drags and the release into edits handed to the host. The press fixes
 * the button and the shape for the whole gesture. A plain stroke edits the document at once and
 * again as the pointer enters new cells, while a rectangle or a line is only previewed by Draw and
 * becomes one edit on release. FButton holds the gesture's state: zero means none is running, and
 * Drag and Release then do nothing.
 */
#include "editor/BrushTool.h"

#include <algorithm>

#include "editor/EditorCanvas.h"
#include "editor/PaintCells.h"
#include "engine/Language.h"

namespace {

const TFixedText cName("кисть", "brush");
const TFixedText cHelp("B: кисть · ЛКМ рисует, ПКМ стирает · Shift: прямоугольник · Shift+Ctrl: линия",
                       "B: brush · LMB: paint, RMB: erase · Shift: rectangle · Shift+Ctrl: line");

}  // namespace

void DrawCellShape(const TEditorCanvas& ACanvas, const TEditLevel& ADoc, const std::vector<TPoint>& ACells) {
  for (const TPoint& p : ACells)
    if (ADoc.InGrid(p.X, p.Y)) {
      ACanvas.CellBand(TRect{p.X, p.Y, p.X, p.Y}, TShade{1.0f, 0.9f, 0.45f, 0.2f});
      ACanvas.CellFrame(TRect{p.X, p.Y, p.X, p.Y}, shades::cChosen);
    }
}

std::string TBrushTool::Name() const { return cName.Text(); }
std::string TBrushTool::HelpLine() const { return cHelp.Text(); }

void TBrushTool::Press(TToolHost& AHost, const TToolEvent& AAt) {
  FButton = AAt.Button;
  FShape = AAt.Shift ? (AAt.Ctrl ? bsLine : bsRectangle) : bsStroke;
  FStart = FEnd = AAt.Cell;
  // No cell painted yet: StrokeTo then paints the pressed cell alone instead of a line from an
  // earlier gesture.
  FLastCell = TPoint{-1, -1};
  FStrokeStarted = false;
  if (FShape == bsStroke) StrokeTo(AHost, AAt.Cell);
}

void TBrushTool::Drag(TToolHost& AHost, const TToolEvent& AAt) {
  if (FButton == 0) return;
  FEnd = AAt.Cell;
  if (FShape == bsStroke) StrokeTo(AHost, AAt.Cell);
}

void TBrushTool::Release(TToolHost& AHost, const TToolEvent& AAt) {
  if (FButton == 0) return;
  FEnd = AAt.Cell;
  // Paint reads FButton, so the button is cleared only after the edit is made.
  const char paint = Paint(AHost);
  if (FShape == bsRectangle)
    AHost.Edit(TPaintCells::Rectangle(FStart.X, FStart.Y, FEnd.X, FEnd.Y, paint, AHost.Doc()));
  else if (FShape == bsLine)
    AHost.Edit(TPaintCells::Line(FStart.X, FStart.Y, FEnd.X, FEnd.Y, paint));
  FButton = 0;
}

void TBrushTool::StrokeTo(TToolHost& AHost, TPoint ACell) {
  if (ACell == FLastCell) return;
  TPaintCells stroke;
  const char paint = Paint(AHost);
  // Pointer events can skip cells in a fast drag; CellLine joins the last cell to this one so that
  // the stroke has no gaps.
  for (const TPoint& p : FLastCell.X < 0 && FLastCell.Y < 0 ? std::vector<TPoint>{ACell} : CellLine(FLastCell, ACell))
    stroke.Add(p.X, p.Y, paint);
  // One stroke is one undo step, but never joined to the edit before it.
  if (AHost.Edit(std::move(stroke), FStrokeStarted)) FStrokeStarted = true;
  FLastCell = ACell;
}

std::optional<TRect> TBrushTool::DragRectangle() const {
  if (FButton == 0 || FShape != bsRectangle) return std::nullopt;
  // Sorted corners: a drag from (5,2) to (3,7) gives left 3, top 2, right 5, bottom 7.
  return TRect{std::min(FStart.X, FEnd.X), std::min(FStart.Y, FEnd.Y), std::max(FStart.X, FEnd.X),
               std::max(FStart.Y, FEnd.Y)};
}

void TBrushTool::Draw(const TToolHost& AHost, const TEditorCanvas& ACanvas, const TToolEvent& APointer) const {
  if (const std::optional<TRect> r = DragRectangle()) {
    ACanvas.CellBand(*r, TShade{1.0f, 0.9f, 0.45f, 0.15f});
    ACanvas.CellFrame(*r, shades::cChosen);
    return;
  }
  if (FButton != 0 && FShape == bsLine) {
    DrawCellShape(ACanvas, AHost.Doc(), CellLine(FStart, FEnd));
    return;
  }
  const TPoint c = APointer.Cell;
  if (!AHost.Doc().InGrid(c.X, c.Y)) return;
  ACanvas.CellFrame(TRect{c.X, c.Y, c.X, c.Y}, shades::cChosen);
}
