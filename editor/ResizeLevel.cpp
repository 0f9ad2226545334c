#include "editor/ResizeLevel.h"

#include "editor/EditLevel.h"

TResizeLevel::TResizeLevel(int32_t AWidth, int32_t AHeight) : FWidth(AWidth), FHeight(AHeight) {}

void TResizeLevel::Do(TEditLevel& ALevel) {
  std::vector<std::string>& rows = ALevel.MutableRows();
  const size_t w = static_cast<size_t>(FWidth), h = static_cast<size_t>(FHeight);
  if (!FDone) {
    FTailBefore = ALevel.Tail();
    FRows.clear();
    for (const std::string& row : rows) {
      TRowCut cut;
      cut.OldLength = row.size();
      // Rows past the new height go whole; the others lose what lies past the new width.
      if (FRows.size() >= h) cut.Cut = row;
      else if (row.size() > w) cut.Cut = row.substr(w);
      FRows.push_back(std::move(cut));
    }
  }
  rows.resize(h);
  for (std::string& row : rows) row.resize(w, '.');
  ALevel.RowsChanged();
  if (!FDone) {
    ALevel.SetKey("Width", std::to_string(FWidth));
    ALevel.SetKey("Height", std::to_string(FHeight));
    FTailAfter = ALevel.Tail();
    FDone = true;
    FEmpty = FTailAfter == FTailBefore && FRows.size() == h;
    for (const TRowCut& cut : FRows) FEmpty = FEmpty && cut.OldLength == w;
  } else {
    ALevel.SetTail(FTailAfter);
  }
}

void TResizeLevel::Undo(TEditLevel& ALevel) {
  std::vector<std::string>& rows = ALevel.MutableRows();
  const size_t kept = std::min(rows.size(), FRows.size());
  rows.resize(FRows.size());
  for (size_t y = 0; y < FRows.size(); ++y) {
    std::string& row = rows[y];
    if (y >= kept) {
      row = FRows[y].Cut;
    } else {
      row.resize(std::min(row.size(), FRows[y].OldLength));
      row += FRows[y].Cut;
    }
  }
  ALevel.SetTail(FTailBefore);
}

std::string TResizeLevel::Description() const {
  return "resize to " + std::to_string(FWidth) + " x " + std::to_string(FHeight);
}
