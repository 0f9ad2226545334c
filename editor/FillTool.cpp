/*
 * One press builds the whole fill as a single command from the document as it stands and hands it
 * to the host, so nothing is kept between events. Hovering marks just the pointer's cell, not the
 * area a click would fill.
 */
#include "editor/FillTool.h"

#include "editor/BrushTool.h"
#include "editor/PaintCells.h"
#include "engine/Language.h"

namespace {

const TFixedText cName("заливка", "fill");
const TFixedText cHelp("F: заливка · щелчок: залить связную область одного вида (ПКМ: задней стеной)",
                       "F: fill · click: fill the joined cells of one kind (RMB: with back wall)");

}  // namespace

std::string TFillTool::Name() const { return cName.Text(); }
std::string TFillTool::HelpLine() const { return cHelp.Text(); }

void TFillTool::Press(TToolHost& AHost, const TToolEvent& AAt) {
  AHost.Edit(TPaintCells::Fill(AAt.Cell.X, AAt.Cell.Y, AAt.Button == 1 ? AHost.ChosenCell() : '.', AHost.Doc()));
}

void TFillTool::Draw(const TToolHost& AHost, const TEditorCanvas& ACanvas, const TToolEvent& APointer) const {
  DrawCellShape(ACanvas, AHost.Doc(), {APointer.Cell});
}
