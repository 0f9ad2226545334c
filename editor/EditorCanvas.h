#pragma once
// What the editor draws with over the level: shaded bands, outlines, text and sprites on the
// 640 x 480 screen, and the same for cells and level pixels through the view, at any scale.
#include <cstdint>
#include <string>

#include "editor/EditorView.h"
#include "engine/Values.h"

struct TShade {
  float R, G, B, A;
};

namespace shades {
constexpr TShade cPanel{0.05f, 0.05f, 0.07f, 0.82f};
constexpr TShade cText{0.85f, 0.8f, 0.7f, 1.0f};
constexpr TShade cChosen{1.0f, 0.9f, 0.45f, 1.0f};
constexpr TShade cDim{0.6f, 0.58f, 0.55f, 1.0f};
constexpr TShade cBad{1.0f, 0.45f, 0.4f, 1.0f};
constexpr TShade cGood{0.55f, 1.0f, 0.55f, 1.0f};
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
