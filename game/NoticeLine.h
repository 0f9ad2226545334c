#pragma once
// Draws the notice (engine/Notice.h) at the top of the screen over whatever shows (below the
// list while the options show), fading out in its last half second.
void RenderNoticeLine();
