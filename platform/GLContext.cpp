#include "platform/GLContext.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#include <link.h>
#endif

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/Paths.h"
#include "platform/WindowSurface.h"

namespace platform {

namespace {

struct ContextState {
  SDL_Window* Window = nullptr;
  SDL_GLContext Context = nullptr;
  SDL_Window* Hidden = nullptr;  // holds the context while Window shows a CPU surface
};

ContextState& State() {
  static ContextState state;
  return state;
}

// Mesa's driver (the "*_dri.so" its loader opened for the context) stays loaded until the
// process ends instead of going when the display closes: what it keeps for the life of the
// process is then still its own at exit, where a leak checker can tell it from ours.
// A browser has no driver to keep.
void KeepGLDriverLoaded() {
#ifndef __EMSCRIPTEN__
  dl_iterate_phdr(
      [](dl_phdr_info* Info, size_t, void*) {
        if (Info->dlpi_name && std::strstr(Info->dlpi_name, "_dri.so"))
          dlopen(Info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
#endif
}

}  // namespace

bool CreateGLContext(uintptr_t Window) {
  ContextState& s = State();
  auto* window = reinterpret_cast<SDL_Window*>(Window);
  if (!window) return false;
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) {
    DebugOutput(std::string("Cannot create the OpenGL context: ") + SDL_GetError());
    return false;
  }
  if (SDL_GL_MakeCurrent(window, context) != 0) {
    DebugOutput(std::string("Cannot make the OpenGL context current: ") + SDL_GetError());
    SDL_GL_DeleteContext(context);
    return false;
  }
  KeepGLDriverLoaded();
  s.Window = window;
  s.Context = context;
  // Whether the swap really waits for the display is measured by the loop, not trusted here.
  SDL_GL_SetSwapInterval(1);
  return true;
}

bool HasGLContext() { return State().Context != nullptr; }

void SwapGLBuffers() {
  ContextState& s = State();
  if (s.Context) SDL_GL_SwapWindow(s.Window);
}

int DisplayRefreshRate() {
  const ContextState& s = State();
  if (!s.Window) return 0;
  SDL_DisplayMode mode;
  if (SDL_GetWindowDisplayMode(s.Window, &mode) != 0) return 0;
  return mode.refresh_rate > 0 ? mode.refresh_rate : 0;
}

void* GLProcAddress(const char* Name) { return SDL_GL_GetCurrentContext() ? SDL_GL_GetProcAddress(Name) : nullptr; }

bool GLExtensionSupported(const char* Name) {
  return SDL_GL_GetCurrentContext() && SDL_GL_ExtensionSupported(Name) == SDL_TRUE;
}

#ifdef __EMSCRIPTEN__
EM_JS(void, UnmaskedRendererOfPage, (char* Out, int Size), {
  const gl = typeof GLctx !== 'undefined' ? GLctx : null;
  const info = gl && gl.getExtension('WEBGL_debug_renderer_info');
  stringToUTF8(info ? String(gl.getParameter(info.UNMASKED_RENDERER_WEBGL) || '') : '', Out, Size);
});
#endif

#ifdef __EMSCRIPTEN__
// Emscripten's GL layer names WebGL objects by number in tables of its own, and its 1.x
// emulation keeps buffers, generated shader programs and caches of them, all of the lost
// context: the tables are emptied (the numbers the game still holds then name nothing), the
// extensions are enabled again on the new context, and the emulation starts over as it did
// when the context was made.
EM_JS(int, RestoredContextOfPage, (), {
  const page = Module['page'];
  if (!page || !page['contextRestored'] || !page['contextRestored']()) return 0;
  for (const table of [GL.textures, GL.buffers, GL.framebuffers, GL.renderbuffers, GL.programs, GL.shaders,
                       GL.vaos, GL.queries])
    if (table) table.fill(null);
  GL.currProgram = 0;
  GL.unpackAlignment = 4;
  const context = GL.currentContext;
  if (!context) return 1;
  context.initExtensionsDone = false;
  GL.initExtensions(context);
  context.GLctx.currentArrayBufferBinding = 0;
  context.GLctx.currentElementArrayBufferBinding = 0;
  if (typeof GLEmulation !== 'undefined') {
    GLEmulation.fogEnabled = false;
    GLEmulation.lightingEnabled = false;
    GLEmulation.alphaTestEnabled = false;
    GLEmulation.lightEnabled.fill(false);
    GLEmulation.clipPlaneEnabled.fill(false);
    GLEmulation.enabledVertexAttribArrays = {};
    GLEmulation.vaos = [];
    GLEmulation.currentVao = null;
  }
  if (typeof GLImmediate !== 'undefined') {
    GLImmediate.currentRenderer = null;
    GLImmediate.lastRenderer = null;
    GLImmediate.lastArrayBuffer = null;
    GLImmediate.lastProgram = null;
    GLImmediate.lastStride = -1;
    GLImmediate.fixedFunctionProgram = 0;
    GLImmediate.currentMatrix = 0;
    GLImmediate.rendererComponents = [];
    GLImmediate.rendererComponentPointer = 0;
    GLImmediate.enabledClientAttributes = [0, 0];
    GLImmediate.totalEnabledClientAttributes = 0;
    GLImmediate.clientActiveTexture = 0;
    GLImmediate.modifiedClientAttributes = true;
    GLImmediate.init();
  }
  return 1;
});
#endif

bool TakeRestoredGLContext() {
#ifdef __EMSCRIPTEN__
  return State().Context && RestoredContextOfPage() != 0;
#else
  return false;
#endif
}

std::string UnmaskedGLRenderer() {
#ifdef __EMSCRIPTEN__
  if (!SDL_GL_GetCurrentContext()) return "";
  char name[256] = {};
  UnmaskedRendererOfPage(name, sizeof name);
  return name;
#else
  return "";
#endif
}

void LimitSoftwareRendererThreads(int32_t Threads) {
#ifndef __EMSCRIPTEN__
  if (Threads >= 0) setenv("LP_NUM_THREADS", std::to_string(Threads).c_str(), 0);
#else
  static_cast<void>(Threads);
#endif
}

std::string MoveGLContextOffscreen() {
  ContextState& s = State();
  if (!s.Context) return "there is no GL context";
  if (!s.Hidden) {
    // Made with the GL attributes the main window was made with, so the context fits it.
    s.Hidden = SDL_CreateWindow("GL offscreen", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 64, 64,
                                SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!s.Hidden) return std::string("no hidden window (") + SDL_GetError() + ")";
  }
  if (SDL_GL_MakeCurrent(s.Hidden, s.Context) != 0) {
    const std::string why = std::string("the context does not fit a hidden window (") + SDL_GetError() + ")";
    SDL_GL_MakeCurrent(s.Window, s.Context);
    return why;
  }
  return "";
}

bool MoveGLContextOnscreen() {
  ContextState& s = State();
  return s.Context && SDL_GL_MakeCurrent(s.Window, s.Context) == 0;
}

void DestroyGLContext() {
  ContextState& s = State();
  CloseWindowSurface();
  if (s.Context) SDL_GL_DeleteContext(s.Context);
  if (s.Hidden) SDL_DestroyWindow(s.Hidden);
  s = ContextState{};
}

}  // namespace platform
