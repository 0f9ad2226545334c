#include "editor/EditorView.h"

#include <algorithm>

namespace {

int32_t FloorDiv(int32_t V, int32_t D) { return V >= 0 ? V / D : -((D - 1 - V) / D); }

// The scroll range of one axis: a level narrower than the screen sits at its right (bottom)
// as the game shows it, and the margin lets the view go a little past either edge.
int32_t ClampAxis(int32_t V, int32_t ALevelPixels, int32_t AScreen, int32_t AMargin) {
  const int32_t span = ALevelPixels - AScreen;
  const int32_t lo = std::min(0, span) - AMargin;
  const int32_t hi = std::max(0, span) + AMargin;
  return std::clamp(V, lo, hi);
}

// The game's camera stops at the level's edges; a level narrower than the screen stands in
// its middle, clear of the palette at the right.
int32_t CameraAxis(int32_t V, int32_t ALevelPixels, int32_t AScreen) {
  const int32_t span = ALevelPixels - AScreen;
  return span < 0 ? span / 2 : std::clamp(V, 0, span);
}

}  // namespace

void TEditorView::SetLevelSize(int32_t AWidth, int32_t AHeight) {
  FWidth = AWidth;
  FHeight = AHeight;
  SetScroll(FScroll);
}

void TEditorView::SetScroll(TPoint AScroll) {
  FScroll.X = ClampAxis(AScroll.X, FWidth * csCell, csScreenWidth * FScale, csMargin * FScale);
  FScroll.Y = ClampAxis(AScroll.Y, FHeight * csCell, csScreenHeight * FScale, csMargin * FScale);
}

void TEditorView::SetScale(int32_t AScale, TPoint AScreen) {
  const TPoint held = ToLevel(AScreen);
  FScale = AScale == 2 || AScale == 4 ? AScale : 1;
  // A level the screen holds whole at this scale stands in its middle; a larger one keeps the
  // place under the pointer where it was, but never leaves the screen empty left of the level
  // (the margin past an edge is there for the palette at the right).
  const int32_t w = FWidth * csCell, h = FHeight * csCell, sw = csScreenWidth * FScale, sh = csScreenHeight * FScale;
  SetScroll(TPoint{w <= sw ? (w - sw) / 2 : std::max(0, held.X - AScreen.X * FScale),
                   h <= sh ? (h - sh) / 2 : held.Y - AScreen.Y * FScale});
}

TPoint TEditorView::ToScreen(TPoint ALevel) const {
  return TPoint{FloorDiv(ALevel.X - FScroll.X, FScale), FloorDiv(ALevel.Y - FScroll.Y, FScale)};
}

void TEditorView::CentreOn(TPoint ACentre) {
  SetScroll(TPoint{CameraAxis(ACentre.X - csScreenWidth / 2, FWidth * csCell, csScreenWidth),
                   CameraAxis(ACentre.Y - csScreenHeight / 2, FHeight * csCell, csScreenHeight)});
}

TPoint TEditorView::CellAt(TPoint AScreen) const {
  const TPoint p = ToLevel(AScreen);
  return TPoint{FloorDiv(p.X, csCell), FloorDiv(p.Y, csCell)};
}

TPoint TEditorView::Snap(TPoint ALevel, bool AToPixel) {
  if (AToPixel) return ALevel;
  return TPoint{FloorDiv(ALevel.X + 4, 8) * 8, FloorDiv(ALevel.Y + 4, 8) * 8};
}
