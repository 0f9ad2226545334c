#pragma once
// The touch controls drawn over the finished frame, over the whole client area (the letterbox
// bars included), in the game's pixel style: dark panels with a gold rim and a blocky glyph.
#include <cstdint>

// Draws what platform::TouchControlsToDraw lists, over the whole client area; the viewport,
// the matrices, blending and colour are left as they were.
void DrawTouchOverlay(int32_t AClientW, int32_t AClientH);
