/*
 * Draws the current notice as one centred line on a dark band, its opacity following the ticks
 * left, at whichever of the caller's two heights fits the view.
 */
#include "game/NoticeLine.h"

#include <algorithm>

#include "engine/Notice.h"
#include "game/ui/Kit.h"

void RenderTextBand(const std::string& AText, int32_t AX, int32_t AY, float AFade) {
  if (AText.empty()) return;
  // A dark band behind the text keeps it readable over anything.
  constexpr int32_t cMargin = 8, cAbove = 4;
  ui::Fill(ui::RectAt(AX - cMargin, AY - cAbove, TextWidth(AText) + 2 * cMargin, ui::cLineHeight + 2 * cAbove),
           ui::TColour{0.0f, 0.0f, 0.0f, 0.75f * AFade});
  ui::Text(AText, AX, AY, ui::TColour{1.0f, 0.95f, 0.7f, AFade});
}

void RenderNoticeLine(bool AScreenOver, const TNoticeLines& ALines) {
  const TNotice& notice = CurrentNotice();
  if (notice.TicksLeft <= 0 || notice.Text.empty()) return;
  // Stays at full strength down to 30 ticks, then falls evenly: 15 ticks left give 0.5, and the
  // band 0.375.
  const float fade = std::min(1.0f, static_cast<float>(notice.TicksLeft) / 30.0f);
  const int32_t x = ui::AlignedLeft(ui::cScreenWidth / 2, TextWidth(notice.Text), ui::alCentre);
  RenderTextBand(notice.Text, x, AScreenOver ? ALines.Covered : ALines.Open, fade);
}
