#pragma once
// What part of the level the editor's 640 x 480 screen shows, at full size or zoomed out to 1/2
// or 1/4, and where the pointer is in it.
#include <cstdint>

#include "engine/Values.h"

class TEditorView {
 public:
  static constexpr int32_t csCell = 32;
  static constexpr int32_t csScreenWidth = 640, csScreenHeight = 480;
  // How far past the level's edges the view may go, so that no panel has to cover a cell.
  static constexpr int32_t csMargin = 160;

  // The level's size in cells; the scroll is kept in range.
  void SetLevelSize(int32_t AWidth, int32_t AHeight);
  // The level pixel at the screen's top-left corner.
  TPoint Scroll() const { return FScroll; }
  void SetScroll(TPoint AScroll);
  // Shows level point ACentre in the middle of the screen as far as the game's camera would:
  // never past the level's edges; a level smaller than the screen in its middle.
  void CentreOn(TPoint ACentre);
  // Screen units; zoomed out, one unit covers Scale level pixels.
  void ScrollBy(int32_t dX, int32_t dY) { SetScroll(TPoint{FScroll.X + dX * FScale, FScroll.Y + dY * FScale}); }

  // Level pixels per screen unit: 1, 2 or 4.
  int32_t Scale() const { return FScale; }
  // Another scale, keeping the level point under AScreen where it is on the screen.
  void SetScale(int32_t AScale, TPoint AScreen);
  // The next scale out, back to full size after 1/4.
  static int32_t NextScale(int32_t AScale) { return AScale >= 4 ? 1 : AScale * 2; }

  TPoint ToLevel(TPoint AScreen) const {
    return TPoint{AScreen.X * FScale + FScroll.X, AScreen.Y * FScale + FScroll.Y};
  }
  TPoint ToScreen(TPoint ALevel) const;
  // The cell under a screen point, inside the grid or not.
  TPoint CellAt(TPoint AScreen) const;

  // A decor's place for a pointer at level point ALevel: on the 8-pixel grid, or to the pixel.
  static TPoint Snap(TPoint ALevel, bool AToPixel);

 private:
  int32_t FWidth = 0, FHeight = 0;
  int32_t FScale = 1;
  TPoint FScroll;
};
