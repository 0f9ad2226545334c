#pragma once
// Growing or shrinking the level at one of its four edges. The content keeps its place
// against the other edges: at the left or the top every cell, decor and the spawn move with
// the grid. New cells are rock where they form the level's outer row or column and back wall
// inside. Undo puts the rows and the lines after the grid back exactly.
#include <cstdint>
#include <string>
#include <vector>

#include "editor/EditCommand.h"

enum TLevelEdge : uint8_t { leLeft, leTop, leRight, leBottom };

class TResizeAtEdge : public TEditCommand {
 public:
  // ACells > 0 grows by that many rows or columns, < 0 shrinks. The size it leads to must pass
  // TEditLevel::SizeProblem (see NewSize); otherwise the command changes nothing.
  TResizeAtEdge(TLevelEdge AEdge, int32_t ACells) : FEdge(AEdge), FCells(ACells) {}
  // The grid size the edit would give ALevel.
  static void NewSize(const TEditLevel& ALevel, TLevelEdge AEdge, int32_t ACells, int64_t& AWidth, int64_t& AHeight);

  void Do(TEditLevel& ALevel) override;
  void Undo(TEditLevel& ALevel) override;
  std::string Description(TLanguage ALanguage) const override;
  bool Empty() const override { return FEmpty; }

 private:
  struct TState {
    std::vector<std::string> Rows, Tail;
    int32_t Height = 0;
  };
  TLevelEdge FEdge;
  int32_t FCells;
  bool FDone = false, FEmpty = false;
  TState FBefore, FAfter;
  static TState Take(const TEditLevel& ALevel);
  static void Put(TEditLevel& ALevel, const TState& AState);
};
