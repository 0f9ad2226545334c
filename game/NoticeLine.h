#pragma once
// Draws the notice (engine/Notice.h) at the top of the screen over whatever shows (below the
// list while the options show), fading out in its last half second. ATop: where the text's top
// goes instead, for a screen whose own line holds the top.
#include <cstdint>

void RenderNoticeLine(int32_t ATop = 4);
