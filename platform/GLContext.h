#pragma once
// The OpenGL context of a window: double-buffered RGBA with at least 16 depth bits, a
// compatibility profile in which GL 1.x immediate mode works.
#include <cstdint>

namespace platform {

// Creates the context on the window, makes it current and asks for vsync.
bool CreateGLContext(uintptr_t Window);
bool HasGLContext();
void SwapGLBuffers();
// True when the buffer swap has been seen waiting for the display (vsync in effect);
// measured over the recent swaps, false until enough have been seen.
bool SwapBlocks();
void DestroyGLContext();

}  // namespace platform
