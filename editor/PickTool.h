#pragma once
// The eyedropper: a click on a cell makes its kind the palette's choice (the middle button
// does the same under any tool).
#include "editor/EditTool.h"

class TPickTool : public TEditTool {
 public:
  std::string Name() const override;
  std::string HelpLine() const override;
  void Press(TToolHost& AHost, const TToolEvent& AAt) override;
  void Draw(const TToolHost& AHost, const TEditorCanvas& ACanvas, const TToolEvent& APointer) const override;
};

// Chooses the kind of the cell at ACell; false (nothing chosen) outside the grid.
bool PickCell(TToolHost& AHost, TPoint ACell);
