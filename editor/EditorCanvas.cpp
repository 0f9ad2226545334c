/*
 * Draws the editor's shapes, text and sprites in screen pixels; the cell and level variants first
 * map their coordinates through FView, so they follow its scroll and scale.
 */
#include "editor/EditorCanvas.h"

#include <algorithm>

#include "render/OGL.h"

void TEditorCanvas::Band(int32_t X, int32_t Y, int32_t W, int32_t H, TShade C) { ui::Fill(ui::RectAt(X, Y, W, H), C); }

void TEditorCanvas::Frame(int32_t X, int32_t Y, int32_t W, int32_t H, TShade C) {
  ui::Outline(ui::RectAt(X, Y, W, H), C);
}

void TEditorCanvas::Text(const std::string& ACp1251, int32_t X, int32_t Y, TShade C) { ui::Text(ACp1251, X, Y, C); }

void TEditorCanvas::Sprite(int32_t AId, int32_t X, int32_t Y, double AScale, TShade C) {
  // Without a renderer, or with an id of zero or below, nothing is drawn.
  if (!OGL || AId <= 0) return;
  OGL->Blend(blSub);
  OGL->Color(C.R, C.G, C.B, C.A);
  OGL->Sprites().DrawStatic(static_cast<uint32_t>(AId), X, Y, 0, AScale, AScale);
}

TRect TEditorCanvas::CellsOnScreen(const TRect& ACells) const {
  const int32_t c = TEditorView::csCell;
  const TPoint a = FView.ToScreen(TPoint{c * ACells.Left, c * ACells.Top});
  // Right and Bottom name the last cells covered, so the far corner is one cell further: columns 2
  // to 4 span 2c to 5c, three cells.
  const TPoint b = FView.ToScreen(TPoint{c * (ACells.Right + 1), c * (ACells.Bottom + 1)});
  return TRect{a.X, a.Y, b.X, b.Y};
}

void TEditorCanvas::CellBand(const TRect& ACells, TShade C) const {
  const TRect s = CellsOnScreen(ACells);
  Band(s.Left, s.Top, s.Right - s.Left, s.Bottom - s.Top, C);
}

void TEditorCanvas::CellFrame(const TRect& ACells, TShade C) const {
  const TRect s = CellsOnScreen(ACells);
  Frame(s.Left, s.Top, s.Right - s.Left, s.Bottom - s.Top, C);
}

void TEditorCanvas::LevelFrame(const TRect& APixels, TShade C) const {
  const TPoint a = FView.ToScreen(TPoint{APixels.Left, APixels.Top});
  const TPoint b = FView.ToScreen(TPoint{APixels.Right, APixels.Bottom});
  // Corners that land on the same screen pixel still give a frame one pixel wide and high.
  Frame(a.X, a.Y, std::max(1, b.X - a.X), std::max(1, b.Y - a.Y), C);
}

void TEditorCanvas::LevelSprite(int32_t AId, TPoint AAt, TShade C) const {
  const TPoint s = FView.ToScreen(AAt);
  // Scale counts level pixels per screen pixel, so at 2 the sprite is drawn half size.
  Sprite(AId, s.X, s.Y, 1.0 / FView.Scale(), C);
}
