#pragma once
// A command that changes only the lines after the grid (keys and decors): undo puts those
// lines back exactly as they were, whatever the edit rewrote.
#include <string>
#include <vector>

#include "editor/EditCommand.h"

class TTailEdit : public TEditCommand {
 public:
  void Do(TEditLevel& ALevel) override;
  void Undo(TEditLevel& ALevel) override;
  bool Empty() const override { return FBefore == FAfter; }

 protected:
  // The edit itself, run once; redo restores its result.
  virtual void Apply(TEditLevel& ALevel) = 0;

 private:
  bool FDone = false;
  std::vector<std::string> FBefore, FAfter;
};
