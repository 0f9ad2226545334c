// The baseline that bench/frame_rate.sh measures the game against: a window with one GL
// context that clears, draws one quad, swaps and waits 16 ms, with the frame rate in its
// caption the way the game shows it.
#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/Clock.h"
#include "platform/GLContext.h"
#include "platform/Window.h"

int main(int argc, char** argv) {
  const int width = argc > 1 ? std::atoi(argv[1]) : 1280;
  const int height = argc > 2 ? std::atoi(argv[2]) : 960;
  const bool fullScreen = argc > 3 && std::string(argv[3]) == "fullscreen";
  if (!platform::InitApplication()) return 1;
  const uintptr_t window = platform::CreateMainWindow("Bare window", width, height, 100, 100);
  if (!window || !platform::CreateGLContext(window)) return 1;
  bool running = true;
  platform::WindowHandlers handlers;
  handlers.CloseQuery = [&running] {
    running = false;
    return true;
  };
  platform::SetWindowHandlers(std::move(handlers));
  platform::ShowWindowNormal();
  if (fullScreen) platform::SetFullScreenForm(true);

  const int64_t frequency = platform::PerformanceFrequency();
  int64_t windowEnd = platform::PerformanceCounter() + frequency;
  int frames = 0;
  while (running && platform::MainWindowExists()) {
    platform::PumpMessages();
    int32_t w = 0, h = 0;
    platform::GetClientSize(w, h);
    glViewport(0, 0, w, h);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor3f(0.4f, 0.5f, 0.7f);
    glBegin(GL_QUADS);
    glVertex2f(-0.5f, -0.5f);
    glVertex2f(0.5f, -0.5f);
    glVertex2f(0.5f, 0.5f);
    glVertex2f(-0.5f, 0.5f);
    glEnd();
    platform::SwapGLBuffers();
    ++frames;
    if (platform::PerformanceCounter() >= windowEnd) {
      char caption[64];
      std::snprintf(caption, sizeof caption, "Bare window - [FPS: %2.2d]", frames);
      platform::SetCaption(caption);
      frames = 0;
      windowEnd = platform::PerformanceCounter() + frequency;
    }
    platform::SleepMs(16);
  }
  platform::DestroyGLContext();
  platform::ShutdownApplication();
  return 0;
}
