/*
 * Turns a click on a grid cell into the palette's choice. Press hands the clicked cell to
 * PickCell, which refuses anything outside the grid and passes the cell's character to the host's
 * ChooseCell. Draw applies the same grid test, so the frame under the pointer appears just where a
 * click would pick something.
 */
#include "editor/PickTool.h"

#include "editor/BrushTool.h"
#include "editor/EditorCanvas.h"
#include "engine/Language.h"

namespace {

const TFixedText cName("пипетка", "eyedropper");
const TFixedText cHelp("I или средняя кнопка: пипетка · щелчок по клетке выбирает её вид",
                       "I or the middle button: eyedropper · a click on a cell chooses its kind");

}  // namespace

bool PickCell(TToolHost& AHost, TPoint ACell) {
  if (!AHost.Doc().InGrid(ACell.X, ACell.Y)) return false;
  const char c = AHost.Doc().Cell(ACell.X, ACell.Y);
  // Past a short row the game reads open space: back wall is what paints it again.
  AHost.ChooseCell(c == ' ' ? '.' : c);
  return true;
}

std::string TPickTool::Name() const { return cName.Text(); }
std::string TPickTool::HelpLine() const { return cHelp.Text(); }

void TPickTool::Press(TToolHost& AHost, const TToolEvent& AAt) { PickCell(AHost, AAt.Cell); }

void TPickTool::Draw(const TToolHost& AHost, const TEditorCanvas& ACanvas, const TToolEvent& APointer) const {
  const TPoint c = APointer.Cell;
  if (!AHost.Doc().InGrid(c.X, c.Y)) return;
  ACanvas.CellFrame(TRect{c.X, c.Y, c.X, c.Y}, shades::cSelection);
}
