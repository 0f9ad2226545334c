#pragma once
// The drawing tests' set-up: a hidden 640 x 480 window with the game's renderer on it, and
// the pixels read back from it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <vector>

#include "engine/PackWriter.h"
#include "engine/Settings.h"
#include "platform/Audio.h"
#include "platform/GLContext.h"
#include "platform/OffscreenGL.h"
#include "render/uOGL.h"
#include "support/TestSupport.h"

namespace testing_support {

struct Rgb {
  int R, G, B;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline std::ostream& operator<<(std::ostream& Out, const Rgb& C) {
  return Out << "(" << C.R << ", " << C.G << ", " << C.B << ")";
}

// Opens the window before every test (a failure without a display: run under xvfb-run) and
// closes the GL context, the services and the window after it.
class DrawingFixture : public ::testing::Test {
 protected:
  static constexpr int Width = 640, Height = 480;

  void SetUp() override {
    setenv("GRIMHOLLOW_NO_MESSAGE_BOX", "1", 1);
    platform::audio::UseNoDevice(true);
    ASSERT_TRUE(Window.Open(Width, Height, false)) << "drawing tests need a display (run under xvfb-run): "
                                                   << Window.Error();
  }

  void TearDown() override {
    platform::DestroyGLContext();
    StopServices();
    Window.Close();
  }

  // Replaces the windowless renderer of the running services with the game's start-up of one
  // on the window: context, projection, atlas from the pack; the drawn area covers the window.
  void AttachRenderer() {
    delete OGL;
    OGL = new TOGL(Window.WindowHandle());
    // The tests read the window's own GL buffer back.
    if (Settings) Settings->SetValue("Window", "Present", "gl");
    OGL->Init(nullptr, nullptr);
    ASSERT_TRUE(OGL->HasContext());
    OGL->Resize(Width, Height);
  }

  // The services on a pack of Entries, then the renderer on the window.
  void StartRenderer(const std::vector<TPackEntry>& Entries) {
    StartServices(Entries);
    AttachRenderer();
  }

  void Grab() { Pixels = Window.ReadPixels(); }

  // The pixel (X, Y) of the last Grab, Y from the top.
  Rgb At(int X, int Y) const {
    const uint8_t* p = &Pixels[(static_cast<size_t>(Y) * Width + X) * 4];
    return Rgb{p[0], p[1], p[2]};
  }

  platform::OffscreenGL Window;
  std::vector<uint8_t> Pixels;
};

}  // namespace testing_support
