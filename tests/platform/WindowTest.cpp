#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "platform/Window.h"

namespace {

// The main window on a real display (Xvfb in the test run), hidden until a test shows it.
class DrawingWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!platform::InitApplication()) GTEST_SKIP() << "no display";
    ASSERT_NE(platform::CreateMainWindow("Grimhollow", 1280, 960, 680, 500), 0u);
  }
  void TearDown() override { platform::ShutdownApplication(); }
};

TEST_F(DrawingWindow, OpensWithTheAskedClientArea) {
  int32_t w, h;
  platform::GetClientSize(w, h);
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 960);
  const platform::WindowRect r = platform::GetWindowOuterRect();
  EXPECT_GE(r.Width, 1280);
  EXPECT_GE(r.Height, 960);
}

TEST_F(DrawingWindow, CloseWaitsForTheCloseQueryAndHappensOutsideNestedPumps) {
  std::vector<std::string> log;
  int idles = 0;
  bool allow = false;
  platform::WindowHandlers h;
  h.CloseQuery = [&] {
    log.push_back(allow ? "query: yes" : "query: no");
    return allow;
  };
  h.Close = [&] { log.push_back("close"); };
  h.Idle = [&] {
    ++idles;
    if (idles == 1) {
      // SIGTERM is a close request; here the close query still refuses.
      std::raise(SIGTERM);
      platform::PumpMessages();
      EXPECT_TRUE(platform::MainWindowExists());
      allow = true;
      std::raise(SIGTERM);
      platform::PumpMessages();
      // Allowed, but the window outlives the nested pump that saw the request.
      EXPECT_TRUE(platform::MainWindowExists());
      log.push_back("pump returned");
    }
  };
  platform::SetWindowHandlers(h);
  platform::RunMessageLoop();
  EXPECT_FALSE(platform::MainWindowExists());
  EXPECT_EQ(idles, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"query: no", "query: yes", "pump returned", "close"}));
}

TEST_F(DrawingWindow, FullScreenFormCoversTheDisplayAndReturnsToTheSamePlace) {
  // The window stays hidden: a shown one could take the keyboard from an end-to-end test
  // running on the same display.
  platform::SetWindowPosition(100, 150);
  platform::PumpMessages();
  const platform::WindowRect normal = platform::GetWindowOuterRect();
  std::vector<std::pair<int32_t, int32_t>> sizes;
  platform::WindowHandlers h;
  h.Resize = [&](int32_t W, int32_t H) { sizes.emplace_back(W, H); };
  platform::SetWindowHandlers(h);

  platform::SetFullScreenForm(true);
  const platform::WindowRect display = platform::DisplayRect();
  int32_t w, h2;
  platform::GetClientSize(w, h2);
  EXPECT_EQ(w, display.Width);
  EXPECT_EQ(h2, display.Height);
  ASSERT_FALSE(sizes.empty());
  EXPECT_EQ(sizes.back(), std::make_pair(display.Width, display.Height));

  platform::SetFullScreenForm(false);
  platform::GetClientSize(w, h2);
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h2, 960);
  const platform::WindowRect back = platform::GetWindowOuterRect();
  EXPECT_EQ(back.Left, normal.Left);
  EXPECT_EQ(back.Top, normal.Top);
}

}  // namespace
