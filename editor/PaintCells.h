#pragma once
// Painting grid cells: one click, a stroke while the button is held (each step merges into
// the stroke), or a filled rectangle.
#include <cstdint>
#include <string>
#include <vector>

#include "editor/EditCommand.h"
#include "editor/EditLevel.h"

class TPaintCells : public TEditCommand {
 public:
  struct TChange {
    int32_t X = 0, Y = 0;
    char New = '.';
    TCellUndo Before;
  };

  TPaintCells() = default;
  // One cell.
  TPaintCells(int32_t x, int32_t y, char ACell);
  // Every cell of the rectangle with corners (x0, y0) and (x1, y1), in any order, cut to the grid.
  static TPaintCells Rectangle(int32_t x0, int32_t y0, int32_t x1, int32_t y1, char ACell, const TEditLevel& ALevel);
  void Add(int32_t x, int32_t y, char ACell);

  void Do(TEditLevel& ALevel) override;
  void Undo(TEditLevel& ALevel) override;
  std::string Description() const override;
  bool Empty() const override { return FChanges.empty(); }
  // Merges another paint command (a later step of the same stroke).
  bool Merge(TEditCommand& ANext) override;
  const std::vector<TChange>& Changes() const { return FChanges; }

 private:
  std::vector<TChange> FChanges;
  bool FDone = false;
};
