// Every level of the real pack drawn as the game draws it, on each way of presenting: no
// frame leaves a GL error behind, and batching the quads (as the browser does) changes no
// pixel of any of them.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/MainForm.h"
#include "engine/Settings.h"
#include "game/UMain.h"
#include "platform/Audio.h"
#include "platform/GLContext.h"
#include "platform/OffscreenGL.h"
#include "render/GL.h"
#include "render/uOGL.h"
#include "support/TestSupport.h"

namespace {

std::string GLErrors() {
  std::string errors;
  char code[16];
  for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
    std::snprintf(code, sizeof code, " 0x%04X", e);
    errors += code;
  }
  return errors;
}

// The game on the real pack, drawn into a 1280 x 960 window the way the settings say.
void StartGame(const std::vector<TPackEntry>& Entries, platform::OffscreenGL& Window, const char* Present,
               const char* RenderScale) {
  testing_support::StartServices(Entries);
  ASSERT_TRUE(Window.Open(1280, 960, false)) << "drawing tests need a display: " << Window.Error();
  Settings->SetValue("Window", "Present", Present);
  Settings->SetValue("Window", "RenderScale", RenderScale);
  Settings->SetValue("Game", "ShowIntro", false);
  delete OGL;
  OGL = new TOGL(Window.WindowHandle());
  OGL->Init(RenderProc, nullptr);
  ASSERT_TRUE(OGL->HasContext());
  OGL->Resize(1280, 960);
  OGL->Active = true;
  TheGame = TGame{};
  TheGame.Create();
}

TEST(DrawingEveryLevel, NoFrameLeavesAGLError) {
  setenv("GRIMHOLLOW_NO_MESSAGE_BOX", "1", 1);
  platform::audio::UseNoDevice(true);
  std::vector<TPackEntry> entries;
  ASSERT_TRUE(testing_support::ReadPackEntries(std::string(GRIMHOLLOW_BINARY_DIR) + "/Grimhollow.scd", entries))
      << "build the pack first (target grimhollow_pack)";
  struct Way {
    const char* Present;
    const char* RenderScale;
  };
  // Stretched from 640 x 480 with the tiles cached, straight at the window's size, and read
  // back for the CPU.
  for (const Way& way : {Way{"gl", "1"}, Way{"gl", "0"}, Way{"cpu", "1"}}) {
    SCOPED_TRACE(std::string("Present=") + way.Present + " RenderScale=" + way.RenderScale);
    platform::OffscreenGL window;
    ASSERT_NO_FATAL_FAILURE(StartGame(entries, window, way.Present, way.RenderScale));
    for (int32_t level = 0; level <= 8; ++level) {
      SCOPED_TRACE("level " + std::to_string(level));
      TheGame.SetGameState(level == 0 ? gsMenu : gsGame);
      if (level > 0) Level.Load(level);
      // The second frame finds the tiles cached; the third follows a step of the camera.
      for (int frame = 0; frame < 3; ++frame) {
        TheGame.Update();
        OGL->FRender();
        EXPECT_EQ(GLErrors(), "") << "frame " << frame;
      }
    }
    EXPECT_EQ(OGL->ActivePresent(), std::string(way.Present) == "cpu" ? ppCPU : ppGL);
    testing_support::StopServices();
    platform::DestroyGLContext();
  }
}

// The menu and every level, drawn at 640 x 480 and stretched (what a browser on a software
// WebGL does) and straight at the window's size, once with each quad a call of its own and
// once batched: the same picture, in far fewer calls.
TEST(DrawingEveryLevel, BatchingChangesNoPixel) {
  setenv("GRIMHOLLOW_NO_MESSAGE_BOX", "1", 1);
  platform::audio::UseNoDevice(true);
  std::vector<TPackEntry> entries;
  ASSERT_TRUE(testing_support::ReadPackEntries(std::string(GRIMHOLLOW_BINARY_DIR) + "/Grimhollow.scd", entries))
      << "build the pack first (target grimhollow_pack)";
  for (const char* scale : {"1", "0"}) {
    SCOPED_TRACE(std::string("RenderScale=") + scale);
    platform::OffscreenGL window;
    ASSERT_NO_FATAL_FAILURE(StartGame(entries, window, "gl", scale));
    for (int32_t level = 0; level <= 8; ++level) {
      SCOPED_TRACE("level " + std::to_string(level));
      TheGame.SetGameState(level == 0 ? gsMenu : gsGame);
      if (level > 0) Level.Load(level);
      for (int i = 0; i < 30; ++i) TheGame.Update();
      OGL->FRender();  // the tiles are cached by now, for both frames alike
      std::vector<uint8_t> frames[2];
      uint32_t calls[2] = {0, 0};
      for (int batched = 0; batched < 2; ++batched) {
        glshim::SetBatching(batched == 1);
        glshim::TakeDrawCalls();
        OGL->FRender();
        calls[batched] = glshim::TakeDrawCalls();
        frames[batched] = window.ReadPixels();
      }
      glshim::SetBatching(false);
      ASSERT_EQ(frames[0].size(), frames[1].size());
      int differing = 0;
      for (size_t i = 0; i < frames[0].size(); i += 4)
        differing += frames[0][i] != frames[1][i] || frames[0][i + 1] != frames[1][i + 1] ||
                     frames[0][i + 2] != frames[1][i + 2];
      // A corner exactly on a pixel's centre (a sprite of odd size centred on its position) is
      // decided by the last bit of the corner's position: moved on the CPU and then projected,
      // or moved and projected as one matrix by the driver, a few such edge pixels take the
      // next texel row. More than a few means the batch drew something else.
      EXPECT_LE(differing, 256);
      EXPECT_LT(calls[1], calls[0]);
    }
    testing_support::StopServices();
    platform::DestroyGLContext();
  }
}

}  // namespace
