#pragma once
// Draws the notice (engine/Notice.h) at the top of the screen over whatever shows (below the
// list while the options show), fading out in its last half second. ATop: where the text's top
// goes instead, for a screen whose own line holds the top.
#include <cstdint>
#include <string>

void RenderNoticeLine(int32_t ATop = 4);
// One line of text (code page 1251) with its top-left at (AX, AY) in screen units, on the
// notice's dark band; AFade scales both.
void RenderTextBand(const std::string& AText, int32_t AX, int32_t AY, float AFade);
