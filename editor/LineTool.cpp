/*
 * Press fixes both ends on one cell, Drag moves the far end, and Release turns the two into one
 * command for the host; until then the document is untouched. A nonzero FButton means a drag is
 * under way.
 */
#include "editor/LineTool.h"

#include "editor/BrushTool.h"
#include "editor/PaintCells.h"
#include "engine/Language.h"

namespace {

const TFixedText cName("линия", "line");
const TFixedText cHelp("K: линия · протянуть от клетки к клетке (ПКМ: задней стеной)",
                       "K: line · drag from cell to cell (RMB: of back wall)");

}  // namespace

std::string TLineTool::Name() const { return cName.Text(); }
std::string TLineTool::HelpLine() const { return cHelp.Text(); }

void TLineTool::Press(TToolHost& AHost, const TToolEvent& AAt) {
  (void)AHost;
  FButton = AAt.Button;
  FStart = FEnd = AAt.Cell;
}

void TLineTool::Drag(TToolHost& AHost, const TToolEvent& AAt) {
  (void)AHost;
  if (FButton != 0) FEnd = AAt.Cell;
}

void TLineTool::Release(TToolHost& AHost, const TToolEvent& AAt) {
  // Cancel zeroes FButton, so the release that follows a cancelled drag paints nothing.
  if (FButton == 0) return;
  FEnd = AAt.Cell;
  AHost.Edit(TPaintCells::Line(FStart.X, FStart.Y, FEnd.X, FEnd.Y, FButton == 1 ? AHost.ChosenCell() : '.'));
  FButton = 0;
}

void TLineTool::Draw(const TToolHost& AHost, const TEditorCanvas& ACanvas, const TToolEvent& APointer) const {
  // The preview takes its cells from CellLine, as TPaintCells::Line does, so it shows the cells
  // the release will paint.
  DrawCellShape(ACanvas, AHost.Doc(), FButton != 0 ? CellLine(FStart, FEnd) : std::vector<TPoint>{APointer.Cell});
}
