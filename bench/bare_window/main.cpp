// The baseline that bench/frame_rate.sh measures the game against: a window with one GL
// context that clears, draws one quad, swaps and waits 16 ms, with the frame rate in its
// caption the way the game shows it. With "stretch" it also draws a 640 x 480 picture over
// the whole window with nearest filtering, as the game presents its logical screen: what that
// alone costs a renderer.
//   bare_window [WIDTH HEIGHT [fullscreen|window] [stretch]]
#include <GL/gl.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/GLContext.h"
#include "platform/Window.h"

int main(int argc, char** argv) {
  const int width = argc > 1 ? std::atoi(argv[1]) : 1280;
  const int height = argc > 2 ? std::atoi(argv[2]) : 960;
  const bool fullScreen = argc > 3 && std::string(argv[3]) == "fullscreen";
  const bool stretch = argc > 4 && std::string(argv[4]) == "stretch";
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

  // The picture: 640 x 480 in the corner of a power-of-two texture, every texel different.
  constexpr int PictureW = 640, PictureH = 480, TextureW = 1024, TextureH = 512;
  GLuint texture = 0;
  if (stretch) {
    std::vector<uint32_t> texels(TextureW * TextureH);
    for (size_t i = 0; i < texels.size(); ++i) texels[i] = static_cast<uint32_t>(i * 2654435761u) | 0xFF000000u;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, TextureW, TextureH, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  }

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
    if (stretch) {
      const float s1 = static_cast<float>(PictureW) / TextureW, t1 = static_cast<float>(PictureH) / TextureH;
      glEnable(GL_TEXTURE_2D);
      glBegin(GL_QUADS);
      glTexCoord2f(0, t1);
      glVertex2f(-1, -1);
      glTexCoord2f(s1, t1);
      glVertex2f(1, -1);
      glTexCoord2f(s1, 0);
      glVertex2f(1, 1);
      glTexCoord2f(0, 0);
      glVertex2f(-1, 1);
      glEnd();
      glDisable(GL_TEXTURE_2D);
    }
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
  if (texture != 0) glDeleteTextures(1, &texture);
  platform::DestroyGLContext();
  platform::ShutdownApplication();
  return 0;
}
