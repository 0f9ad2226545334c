/*
 * Turns pointer positions into row numbers and keeps the scroll offset between 0 and the last full
 * page.
 */
#include "editor/EditorList.h"

#include <algorithm>

int32_t TEditorList::RowAt(TPoint AScreen, size_t ACount) const {
  if (!Contains(AScreen)) return -1;
  const size_t row = FFirst + static_cast<size_t>((AScreen.Y - FArea.Top) / FStep);
  return row < ACount && row < FFirst + Visible() ? static_cast<int32_t>(row) : -1;
}

void TEditorList::Reveal(size_t AIndex, size_t ACount) {
  if (AIndex < FFirst) FFirst = AIndex;
  else if (AIndex >= FFirst + Visible()) FFirst = AIndex + 1 - Visible();
  // A scroll by 0 only clamps: with 10 rows, 4 visible and FFirst at 8, it goes back to 6.
  ScrollBy(0, ACount);
}

void TEditorList::ScrollBy(int32_t ARows, size_t ACount) {
  const int64_t last = std::max<int64_t>(0, static_cast<int64_t>(ACount) - static_cast<int64_t>(Visible()));
  FFirst = static_cast<size_t>(std::clamp<int64_t>(static_cast<int64_t>(FFirst) + ARows, 0, last));
}
