#pragma once
// What the editor draws with over the level: the screen kit's bands, outlines and text on the
// 640 x 480 screen, sprites, and the same for cells and level pixels through the view, at any
// scale.
#include <cstdint>
#include <string>

#include "editor/EditorView.h"
#include "engine/Values.h"
#include "game/ui/Kit.h"

using TShade = ui::TColour;

namespace shades {
constexpr TShade cPanel = ui::cDarkPanel;
constexpr TShade cText = ui::cPlainText;
constexpr TShade cChosen = ui::cChosenText;
constexpr TShade cDim = ui::cDimText;
constexpr TShade cBad = ui::cBadText;
constexpr TShade cGood = ui::cGoodText;
constexpr TShade cDecor{0.4f, 0.85f, 1.0f, 0.55f};
constexpr TShade cSelection{0.45f, 0.85f, 1.0f, 1.0f};
}  // namespace shades

class TEditorCanvas {
 public:
  explicit TEditorCanvas(const TEditorView& AView) : FView(AView) {}
  const TEditorView& View() const { return FView; }

  // Screen units.
  static void Band(int32_t X, int32_t Y, int32_t W, int32_t H, TShade C);
  // One pixel wide, inside the rectangle.
  static void Frame(int32_t X, int32_t Y, int32_t W, int32_t H, TShade C);
  static void Text(const std::string& ACp1251, int32_t X, int32_t Y, TShade C);
  static void Sprite(int32_t AId, int32_t X, int32_t Y, double AScale, TShade C);

  // Cells: the rectangle of cells from ACells.Left..Right and Top..Bottom, both included.
  TRect CellsOnScreen(const TRect& ACells) const;
  void CellBand(const TRect& ACells, TShade C) const;
  void CellFrame(const TRect& ACells, TShade C) const;
  // Level pixels, Right and Bottom excluded.
  void LevelFrame(const TRect& APixels, TShade C) const;
  // A sprite with its top-left at level point AAt, shrunk with the view.
  void LevelSprite(int32_t AId, TPoint AAt, TShade C) const;

 private:
  const TEditorView& FView;
};
