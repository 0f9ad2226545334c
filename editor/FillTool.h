#pragma once
// The flood fill: a click paints the cell under the pointer and every cell joined to it by
// sides through cells of the same kind (the right button: with back wall).
#include "editor/EditTool.h"

class TFillTool : public TEditTool {
 public:
  std::string Name() const override;
  std::string HelpLine() const override;
  void Press(TToolHost& AHost, const TToolEvent& AAt) override;
  void Draw(const TToolHost& AHost, const TEditorCanvas& ACanvas, const TToolEvent& APointer) const override;
};
