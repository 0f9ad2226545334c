#pragma once
// A command that changes the lines after the grid (keys and decors): undo puts those lines
// back exactly as they were, whatever the edit rewrote. In a broken file a key's line can
// stand among the grid rows; such rows are put back too.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "editor/EditCommand.h"

class TTailEdit : public TEditCommand {
 public:
  void Do(TEditLevel& ALevel) override;
  void Undo(TEditLevel& ALevel) override;
  bool Empty() const override { return FBefore == FAfter && FRowsBefore.empty(); }

 protected:
  // The edit itself, run once; redo restores its result.
  virtual void Apply(TEditLevel& ALevel) = 0;

 private:
  bool FDone = false;
  std::vector<std::string> FBefore, FAfter;
  std::vector<std::pair<size_t, std::string>> FRowsBefore, FRowsAfter;  // grid rows the edit changed
};
