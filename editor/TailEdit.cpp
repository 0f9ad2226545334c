/*
 * Wraps a derived class's Apply in snapshots of the tail and the grid rows it may rewrite. Only
 * the first Do calls Apply; redo writes the later snapshot and Undo the earlier one.
 */
#include "editor/TailEdit.h"

#include "editor/EditLevel.h"

namespace {

void PutRows(TEditLevel& ALevel, const std::vector<std::pair<size_t, std::string>>& ARows) {
  std::vector<std::string>& rows = ALevel.MutableRows();
  for (const auto& [y, text] : ARows) rows[y] = text;
}

}  // namespace

void TTailEdit::Do(TEditLevel& ALevel) {
  if (FDone) {
    PutRows(ALevel, FRowsAfter);
    ALevel.SetTail(FAfter);
    return;
  }
  FBefore = ALevel.Tail();
  // Only a row with an "=" can be taken for a key's line.
  std::vector<std::pair<size_t, std::string>> keyRows;
  for (size_t y = 0; y < ALevel.Rows().size(); ++y)
    if (ALevel.Rows()[y].find('=') != std::string::npos) keyRows.emplace_back(y, ALevel.Rows()[y]);
  Apply(ALevel);
  // Rows are matched by index, so Apply must not add, remove or reorder grid rows.
  for (auto& [y, text] : keyRows)
    if (ALevel.Rows()[y] != text) {
      FRowsAfter.emplace_back(y, ALevel.Rows()[y]);
      FRowsBefore.emplace_back(y, std::move(text));
    }
  FAfter = ALevel.Tail();
  FDone = true;
}

void TTailEdit::Undo(TEditLevel& ALevel) {
  PutRows(ALevel, FRowsBefore);
  ALevel.SetTail(FBefore);
}
