#pragma once
// Draws the notice (engine/Notice.h) centred in a line of its own, fading out in its last half
// second: at the top of the screen while the level plays, and on the line between the help or
// the options and the HUD while a screen with a caption of its own covers the level. ATop: where
// the text's top goes, for a screen that keeps another line for it (the editor).
#include <cstdint>
#include <string>

// The notice's line while the level plays, and below the pause or options screen (its band,
// 4 pixels round the text, ends where the HUD begins).
inline constexpr int32_t cPlayNoticeTop = 4, cNoticeBelowScreenTop = 436;

void RenderNoticeLine(int32_t ATop = cPlayNoticeTop);
// One line of text (code page 1251) with its top-left at (AX, AY) in screen units, on the
// notice's dark band; AFade scales both.
void RenderTextBand(const std::string& AText, int32_t AX, int32_t AY, float AFade);
