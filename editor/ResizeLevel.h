#pragma once
// A new grid size: the top-left content stays, new cells are back wall ".", and undo puts
// back every cut cell. Decors are left where they are, inside the grid or not.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "editor/EditCommand.h"

class TResizeLevel : public TEditCommand {
 public:
  // The size must pass TEditLevel::SizeProblem; the caller says so when it does not.
  TResizeLevel(int32_t AWidth, int32_t AHeight);

  void Do(TEditLevel& ALevel) override;
  void Undo(TEditLevel& ALevel) override;
  std::string Description(TLanguage ALanguage) const override;
  bool Empty() const override { return FEmpty; }

 private:
  struct TRowCut {
    size_t OldLength = 0;
    std::string Cut;  // the old bytes past the new width
  };
  int32_t FWidth, FHeight;
  int32_t FOldHeight = 0;
  bool FEmpty = false;
  std::vector<TRowCut> FRows;  // one per old row
  std::vector<std::string> FTailBefore, FTailAfter;
  // Grid rows that are also the Width or Height line (a broken file), before and after the
  // new size was written into them.
  std::vector<std::pair<size_t, std::string>> FKeyRowsBefore, FKeyRowsAfter;
  bool FDone = false;
};
