#include "platform/FrameLoop.h"

#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "platform/Page.h"
#include "platform/Window.h"
#endif

namespace platform {

#ifdef __EMSCRIPTEN__

namespace {

std::function<bool()>& PageStep() {
  static std::function<bool()> step;
  return step;
}

void PageFrame() {
  if (PageStep()()) return;
  emscripten_cancel_main_loop();
  PageStep() = nullptr;
  CloseMainWindow();
  RunMessageLoop();
  ShutdownApplication();
  ShowPageEnded();
}

}  // namespace

void RunFrames(std::function<bool()> Step) {
  PageStep() = std::move(Step);
  // Frames at the page's own rate; the call unwinds the stack and never returns.
  emscripten_set_main_loop(PageFrame, 0, 1);
}

#else

void RunFrames(std::function<bool()> Step) {
  while (Step()) {
  }
}

#endif

}  // namespace platform
