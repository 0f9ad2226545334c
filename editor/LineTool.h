#pragma once
// The line: drag from one cell to another; the straight line between them is painted with the
// palette's cell (the right button: back wall) when the button goes up.
#include "editor/EditTool.h"

class TLineTool : public TEditTool {
 public:
  std::string Name() const override;
  std::string HelpLine() const override;
  void Press(TToolHost& AHost, const TToolEvent& AAt) override;
  void Drag(TToolHost& AHost, const TToolEvent& AAt) override;
  void Release(TToolHost& AHost, const TToolEvent& AAt) override;
  void Draw(const TToolHost& AHost, const TEditorCanvas& ACanvas, const TToolEvent& APointer) const override;
  void Cancel() override { FButton = 0; }

 private:
  int FButton = 0;
  TPoint FStart, FEnd;
};
