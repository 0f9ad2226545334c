// Every level of the real pack drawn as the game draws it, on each way of presenting: no
// frame leaves a GL error behind.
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
    testing_support::StartServices(entries);
    platform::OffscreenGL window;
    ASSERT_TRUE(window.Open(1280, 960, false)) << "drawing tests need a display: " << window.Error();
    Settings->SetValue("Window", "Present", way.Present);
    Settings->SetValue("Window", "RenderScale", way.RenderScale);
    Settings->SetValue("Game", "ShowIntro", false);
    delete OGL;
    OGL = new TOGL(window.WindowHandle());
    OGL->Init(RenderProc, nullptr);
    ASSERT_TRUE(OGL->HasContext());
    OGL->Resize(1280, 960);
    OGL->Active = true;
    TheGame = TGame{};
    TheGame.Create();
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

}  // namespace
