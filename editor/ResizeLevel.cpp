/*
 * Changes the grid's width and height in a way that can be taken back. The first Do records what
 * the cut removes, writes the size keys and notes how the tail and any key rows came out. A later
 * Do cuts again and puts those noted results back without writing the keys anew. Undo works from
 * the first Do's records, so it needs the level as Do left it.
 */
#include "editor/ResizeLevel.h"

#include "editor/EditLevel.h"
#include "engine/Language.h"
#include "engine/Text.h"

namespace {

bool IsSizeKeyLine(const std::string& ALine) {
  const size_t eq = ALine.find('=');
  return eq != std::string::npos && (SameText(ALine.substr(0, eq), "Width") || SameText(ALine.substr(0, eq), "Height"));
}

}  // namespace

TResizeLevel::TResizeLevel(int32_t AWidth, int32_t AHeight) : FWidth(AWidth), FHeight(AHeight) {}

void TResizeLevel::Do(TEditLevel& ALevel) {
  // A size the game would refuse is no edit; the screen says why before it gets here.
  if (!TEditLevel::SizeProblem(FWidth, FHeight).empty()) {
    FEmpty = true;
    return;
  }
  std::vector<std::string>& rows = ALevel.MutableRows();
  const size_t w = static_cast<size_t>(FWidth), h = static_cast<size_t>(FHeight);
  if (!FDone) {
    FOldHeight = ALevel.Height();
    FTailBefore = ALevel.Tail();
    FRows.clear();
    for (const std::string& row : rows) {
      TRowCut cut;
      // With a new width of 8, a row of 10 is recorded as OldLength 10 and a Cut of its last 2
      // bytes.
      cut.OldLength = row.size();
      // Rows past the new height go whole; the others lose what lies past the new width.
      if (FRows.size() >= h) cut.Cut = row;
      else if (row.size() > w) cut.Cut = row.substr(w);
      FRows.push_back(std::move(cut));
    }
  }
  rows.resize(h);
  for (std::string& row : rows) row.resize(w, '.');
  ALevel.SetGridHeight(FHeight);
  ALevel.RowsChanged();
  if (!FDone) {
    // Taken after the cut and before SetKey, so these rows have the new width; Undo must put them
    // back before it restores the old lengths.
    for (size_t y = 0; y < rows.size(); ++y)
      if (IsSizeKeyLine(rows[y])) FKeyRowsBefore.emplace_back(y, rows[y]);
    ALevel.SetKey("Width", std::to_string(FWidth));
    ALevel.SetKey("Height", std::to_string(FHeight));
    for (const auto& [y, text] : FKeyRowsBefore) FKeyRowsAfter.emplace_back(y, rows[y]);
    FTailAfter = ALevel.Tail();
    FDone = true;
    // The command counts as empty only when the tail, the key rows, the row count and each row's
    // old length all match the new size.
    FEmpty = FTailAfter == FTailBefore && FKeyRowsAfter == FKeyRowsBefore && FRows.size() == h && FOldHeight == FHeight;
    for (const TRowCut& cut : FRows) FEmpty = FEmpty && cut.OldLength == w;
  } else {
    for (const auto& [y, text] : FKeyRowsAfter) rows[y] = text;
    ALevel.SetTail(FTailAfter);
  }
}

void TResizeLevel::Undo(TEditLevel& ALevel) {
  if (!FDone) return;
  std::vector<std::string>& rows = ALevel.MutableRows();
  for (const auto& [y, text] : FKeyRowsBefore) rows[y] = text;
  // Rows below kept survived the cut. Going from 5 rows to 3, rows 3 and 4 come back whole from
  // Cut; going from 3 to 5, the resize drops the two added ones.
  const size_t kept = std::min(rows.size(), FRows.size());
  rows.resize(FRows.size());
  for (size_t y = 0; y < FRows.size(); ++y) {
    std::string& row = rows[y];
    if (y >= kept) {
      row = FRows[y].Cut;
    } else {
      // Takes off padding without adding any: a row of 5 padded to 8 goes back to 5, while one of
      // 10 cut to 8 stays at 8 and gets its 2 bytes appended.
      row.resize(std::min(row.size(), FRows[y].OldLength));
      row += FRows[y].Cut;
    }
  }
  ALevel.SetGridHeight(FOldHeight);
  ALevel.SetTail(FTailBefore);
}

std::string TResizeLevel::Description(TLanguage ALanguage) const {
  static const TFixedText cResize("размер %1 x %2", "resize to %1 x %2");
  return cResize.Fill(ALanguage, {std::to_string(FWidth), std::to_string(FHeight)});
}
