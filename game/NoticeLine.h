#pragma once
// Draws the notice (engine/Notice.h) centred in a line of its own, fading out in its last half
// second: at the top of the screen while the level plays, and on the line between the screen
// and the HUD while a screen with a caption of its own covers the level, so that it never hides
// that caption. The editor keeps lines of its own for it.
#include <cstdint>
#include <string>

// The notice's line while the level plays, and below the pause or options screen (its band,
// 4 pixels round the text, ends where the HUD begins).
inline constexpr int32_t cPlayNoticeTop = 4, cNoticeBelowScreenTop = 436;

// The two lines a view keeps for the notice: Open while the scene itself shows, Covered (free
// above the view's bottom lines) while a screen with a caption at the top is drawn over it.
struct TNoticeLines {
  int32_t Open = cPlayNoticeTop, Covered = cNoticeBelowScreenTop;
};

void RenderNoticeLine(bool AScreenOver, const TNoticeLines& ALines = {});
// One line of text (code page 1251) with its top-left at (AX, AY) in screen units, on the
// notice's dark band; AFade scales both.
void RenderTextBand(const std::string& AText, int32_t AX, int32_t AY, float AFade);
