#pragma once
// The brush: the left button paints the palette's cell, the right one back wall, along the
// pointer's way as one undo step; with Shift a rectangle, with Shift+Ctrl a straight line,
// put down when the button goes up.
#include <optional>

#include "editor/EditTool.h"

class TBrushTool : public TEditTool {
 public:
  std::string Name() const override;
  std::string HelpLine() const override;
  void Press(TToolHost& AHost, const TToolEvent& AAt) override;
  void Drag(TToolHost& AHost, const TToolEvent& AAt) override;
  void Release(TToolHost& AHost, const TToolEvent& AAt) override;
  void Draw(const TToolHost& AHost, const TEditorCanvas& ACanvas, const TToolEvent& APointer) const override;
  void Cancel() override { FButton = 0; }
  // The rectangle (cells, corners included) or line being dragged out, when there is one.
  std::optional<TRect> DragRectangle() const;

 private:
  enum TShape : uint8_t { bsStroke, bsRectangle, bsLine };
  int FButton = 0;
  TShape FShape = bsStroke;
  TPoint FStart, FEnd, FLastCell{-1, -1};
  bool FStrokeStarted = false;
  char Paint(const TToolHost& AHost) const { return FButton == 1 ? AHost.ChosenCell() : '.'; }
  void StrokeTo(TToolHost& AHost, TPoint ACell);
};

// Outlines the cells a line or rectangle would paint, and the cell under the pointer.
void DrawCellShape(const TEditorCanvas& ACanvas, const TEditLevel& ADoc, const std::vector<TPoint>& ACells);
