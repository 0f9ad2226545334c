#pragma once
// The selection (R): drag out a rectangle of cells; Ctrl+C copies it with the decors placed on it,
// Ctrl+X cuts it (back wall left behind), Ctrl+V takes the copy onto the pointer until a click
// puts it down (its top-left cell under the pointer; Esc or the right button drops it).
#include <optional>

#include "editor/EditTool.h"

class TSelectTool : public TEditTool {
 public:
  std::string Name() const override;
  std::string HelpLine() const override;
  void Press(TToolHost& AHost, const TToolEvent& AAt) override;
  void Drag(TToolHost& AHost, const TToolEvent& AAt) override;
  void Release(TToolHost& AHost, const TToolEvent& AAt) override;
  bool Key(TToolHost& AHost, TToolKey AKey, const TToolEvent& AAt) override;
  void Draw(const TToolHost& AHost, const TEditorCanvas& ACanvas, const TToolEvent& APointer) const override;
  void Cancel() override;
  bool Busy() const override { return FPasting || FSelection.has_value(); }

  // The chosen cells (corners included), when there are any.
  const std::optional<TRect>& Selection() const { return FSelection; }
  bool Pasting() const { return FPasting; }
  // Ctrl+V under any tool comes here.
  void StartPaste(TToolHost& AHost);

 private:
  bool FDragging = false, FPasting = false;
  TPoint FStart;
  std::optional<TRect> FSelection;
};
