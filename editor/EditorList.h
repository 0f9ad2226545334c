#pragma once
// A column of rows on the editor's screen (the palette, the decor list): where each row is,
// which one the pointer is over, and how far the column is scrolled.
#include <cstddef>
#include <cstdint>

#include "engine/Values.h"

class TEditorList {
 public:
  TEditorList(TRect AArea, int32_t AStep) : FArea(AArea), FStep(AStep) {}

  const TRect& Area() const { return FArea; }
  bool Contains(TPoint AScreen) const {
    return AScreen.X >= FArea.Left && AScreen.X < FArea.Right && AScreen.Y >= FArea.Top && AScreen.Y < FArea.Bottom;
  }
  // How many rows the area shows at once.
  size_t Visible() const { return static_cast<size_t>((FArea.Bottom - FArea.Top) / FStep); }
  // The row under the pointer among ACount rows, or -1.
  int32_t RowAt(TPoint AScreen, size_t ACount) const;
  // The top of row AIndex on the screen (it shows when Shown says so).
  int32_t RowTop(size_t AIndex) const { return FArea.Top + static_cast<int32_t>(AIndex - FFirst) * FStep; }
  bool Shown(size_t AIndex) const { return AIndex >= FFirst && AIndex < FFirst + Visible(); }
  // Scrolls so that row AIndex of ACount shows.
  void Reveal(size_t AIndex, size_t ACount);
  // Scrolls by ARows (negative: up), within ACount rows.
  void ScrollBy(int32_t ARows, size_t ACount);
  size_t First() const { return FFirst; }
  int32_t Step() const { return FStep; }

 private:
  TRect FArea;
  int32_t FStep;
  size_t FFirst = 0;
};
