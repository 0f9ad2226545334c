#pragma once
// Painting grid cells: one click, a stroke while the button is held (each step merges into
// the stroke), a line, a filled rectangle, a flood fill, or a region put down with its decors.
// Lava and acid keep their surface decors in step (PoolSurface.h); undo puts back cells and
// decor lines exactly.
#include <cstdint>
#include <optional>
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
  // The cells of the straight line from (x0, y0) to (x1, y1), both ends included.
  static TPaintCells Line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, char ACell);
  // Every cell joined to (x, y) by sides through cells of its kind, that kind included.
  static TPaintCells Fill(int32_t x, int32_t y, char ACell, const TEditLevel& ALevel);
  void Add(int32_t x, int32_t y, char ACell);
  // Decors whose place lies in ALevelPixels go (a cut, or a region pasted over).
  void RemoveDecorsIn(const TRect& ALevelPixels) { FRemoveIn = ALevelPixels; }
  // Decors that come with the cells (a pasted region's).
  void AddDecors(std::vector<TEditDecor> ADecors) { FAdded = std::move(ADecors); }
  // The words the history shows instead of "paint N cells" (a text that lives as long as the
  // program: a constant).
  void Describe(const TFixedText& AWords) { FWords = &AWords; }

  void Do(TEditLevel& ALevel) override;
  void Undo(TEditLevel& ALevel) override;
  std::string Description(TLanguage ALanguage) const override;
  bool Empty() const override { return FChanges.empty() && FTailBefore == FTailAfter; }
  // Merges another paint command (a later step of the same stroke).
  bool Merge(TEditCommand& ANext) override;
  const std::vector<TChange>& Changes() const { return FChanges; }

 private:
  std::vector<TChange> FChanges;
  std::optional<TRect> FRemoveIn;
  std::vector<TEditDecor> FAdded;
  const TFixedText* FWords = nullptr;
  std::vector<std::string> FTailBefore, FTailAfter;
  bool FDone = false;
};

// The cells of the straight line from A to B, both included: a fast stroke leaves no gaps.
std::vector<TPoint> CellLine(TPoint A, TPoint B);
