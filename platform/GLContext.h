#pragma once
// The OpenGL context of a window: double-buffered RGBA with at least 16 depth bits, a
// compatibility profile in which GL 1.x immediate mode works.
#include <cstdint>
#include <string>

namespace platform {

// Creates the context on the window, makes it current and asks for vsync.
bool CreateGLContext(uintptr_t Window);
bool HasGLContext();
void SwapGLBuffers();
// The refresh rate of the display the context's window is on, in Hz; 0 when unknown.
int DisplayRefreshRate();
// The address of a GL function of the current context (extensions, GL 3 entry points);
// null when the driver does not have it.
void* GLProcAddress(const char* Name);
bool GLExtensionSupported(const char* Name);
// The renderer behind a browser's WebGL where the browser names it (its debug extension);
// empty elsewhere, where GL_RENDERER names it.
std::string UnmaskedGLRenderer();
// Sets how many threads of its own a software rasteriser (Mesa's llvmpipe) draws with, for
// windows made from now on, 0 drawing in the calling thread; a negative count, or one the
// user set himself in LP_NUM_THREADS, changes nothing.
void LimitSoftwareRendererThreads(int32_t Threads);

// Makes the context current on a hidden window of its own, leaving the window it was made
// on free for a surface the CPU writes (WindowSurface.h); drawing must then go to framebuffer
// objects. Empty when done, otherwise why not (the context stays where it was).
std::string MoveGLContextOffscreen();
// Makes the context current on its window again.
bool MoveGLContextOnscreen();
// Also drops the hidden window and the window surface.
void DestroyGLContext();

// Whether the context was taken away and given back since the last call (a browser does
// that after a GPU reset or when a phone puts the tab away, and its page stops the frames
// meanwhile). Every GL object made before is gone then and the GL layer starts from its
// defaults: the renderer makes its objects again. A desktop context is never taken away.
bool TakeRestoredGLContext();

}  // namespace platform
