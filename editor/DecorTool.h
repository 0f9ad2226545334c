#pragma once
// The decors: a click on an empty place puts the chosen decor there (on the 8-pixel grid,
// Shift: to the pixel), dragging one moves it, Delete removes the one under the pointer.
#include "editor/EditTool.h"

class TDecorTool : public TEditTool {
 public:
  std::string Name() const override;
  std::string HelpLine() const override;
  bool UsesCells() const override { return false; }
  void Press(TToolHost& AHost, const TToolEvent& AAt) override;
  void Drag(TToolHost& AHost, const TToolEvent& AAt) override;
  void Release(TToolHost& AHost, const TToolEvent& AAt) override;
  bool Key(TToolHost& AHost, TToolKey AKey, const TToolEvent& AAt) override;
  void Draw(const TToolHost& AHost, const TEditorCanvas& ACanvas, const TToolEvent& APointer) const override;
  void Cancel() override { FDragged = -1; }

  int32_t Dragged() const { return FDragged; }
  TPoint DraggedPlace() const { return FPlace; }

 private:
  int32_t FDragged = -1;
  TPoint FPlace, FOffset;
};

// The decor under level point ALevel (the topmost), or -1.
int32_t DecorAt(const TToolHost& AHost, TPoint ALevel);
