/*
 * Checks the arithmetic that sizes and places the main window, using plain rectangles, so no
 * display is needed. FitClientSize picks the client area, ChooseWindowPlace turns a stored or
 * created position into an outer rectangle, and RectReachable judges whether a position is still
 * usable. Outer rectangles include the frame; client sizes do not.
 */
#include "platform/WindowPlace.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

namespace {

using platform::DisplayArea;
using platform::WindowRect;

DisplayArea Display(int32_t X, int32_t Y, int32_t W, int32_t H, int32_t PanelHeight = 0) {
  return DisplayArea{{X, Y, W, H}, {X, Y, W, H - PanelHeight}};
}

// The window as it is created: a 1280 x 960 client area centred on the display.
WindowRect Created(const DisplayArea& D, int32_t FrameW, int32_t FrameH) {
  // FrameW / 2 is the border at one side and at the bottom, and the rest of FrameH lies above the
  // client area. On 1920 x 1200 with a 10 x 40 frame, Left is 320 - 5 = 315 and Top is 120 - 40 +
  // 5 = 85.
  const WindowRect& b = D.Bounds;
  return WindowRect{b.Left + (b.Width - 1280) / 2 - FrameW / 2, b.Top + (b.Height - 960) / 2 - FrameH + FrameW / 2,
                    1280 + FrameW, 960 + FrameH};
}

struct FitCase {
  WindowRect Usable;
  int32_t FrameW, FrameH;
  int32_t Width, Height;
};

struct PlaceCase {
  const char* What;
  std::vector<DisplayArea> Displays;
  int32_t FrameW, FrameH;
  std::optional<std::pair<int32_t, int32_t>> Stored;
  WindowRect Outer;  // Left/Top -1 = where the window was created
  int32_t ClientW, ClientH;
};

}  // namespace

TEST(WindowPlace, ClientSizeIsTheLargestFourByThreeStepOfEightThatFits) {
  // The frame is subtracted first, then the smaller count of 8-pixel width steps and 6-pixel
  // height steps wins, held between 80 and 160. 1366 x 740 leaves 1356 x 700, which gives 169 and
  // 116 steps, so 928 x 696. 800 x 480 leaves only 75 steps and is raised to 80.
  const FitCase cases[] = {
      {{0, 0, 1920, 1080}, 10, 40, 1280, 960},   // room to spare: the full size, no larger
      {{0, 0, 1290, 1000}, 10, 40, 1280, 960},   // exactly enough
      {{0, 0, 1366, 740}, 10, 40, 928, 696},     // a laptop with a panel: 700 / 6 = 116 steps
      {{0, 0, 1024, 768}, 0, 0, 1024, 768},      // no frame (no window manager)
      {{0, 0, 1289, 1000}, 10, 40, 1272, 954},   // one pixel short of the width: one step less
      {{0, 0, 800, 480}, 0, 30, 640, 480},       // too small even for 640 x 480: 640 x 480
      {{0, 0, 320, 200}, 0, 0, 640, 480},
  };
  for (const FitCase& c : cases) {
    int32_t w, h;
    platform::FitClientSize(c.Usable, c.FrameW, c.FrameH, 1280, 960, w, h);
    EXPECT_EQ(w, c.Width) << c.Usable.Width << "x" << c.Usable.Height;
    EXPECT_EQ(h, c.Height) << c.Usable.Width << "x" << c.Usable.Height;
  }
}

TEST(WindowPlace, FullSizeStaysCentredOrStoredAndASmallDisplayShrinksAndCentres) {
  const DisplayArea big = Display(0, 0, 1920, 1200, 40);
  const DisplayArea laptop = Display(0, 0, 1366, 768, 28);
  const DisplayArea right = Display(1920, 0, 1366, 768);
  // A full-size window may hang off the screen while it stays reachable, but a shrunk one keeps a
  // stored place only if it fits entirely. On the second display 2500 + 1024 passes the edge at
  // 3286, so Left becomes 1920 + (1366 - 1024) / 2 = 2091. On the tiny display centring would give
  // -20, and 0 is used instead.
  const PlaceCase cases[] = {
      {"big display, first start", {big}, 10, 40, std::nullopt, {-1, -1, 1290, 1000}, 1280, 960},
      {"big display, stored place", {big}, 10, 40, std::make_pair(100, 150), {100, 150, 1290, 1000}, 1280, 960},
      {"big display, stored partly off the right edge", {big}, 10, 40, std::make_pair(1800, 10), {1800, 10, 1290, 1000}, 1280, 960},
      {"big display, stored on a display that is gone", {big}, 10, 40, std::make_pair(5000, -3000), {-1, -1, 1290, 1000}, 1280, 960},
      // 740 - 40 = 700 high: 116 steps of 8 x 6; centred in the usable area.
      {"laptop, first start", {laptop}, 10, 40, std::nullopt, {214, 2, 938, 736}, 928, 696},
      {"laptop, stored place that fits", {laptop}, 10, 40, std::make_pair(20, 0), {20, 0, 938, 736}, 928, 696},
      {"laptop, stored place hanging off the bottom", {laptop}, 10, 40, std::make_pair(20, 300), {214, 2, 938, 736}, 928, 696},
      {"laptop, the old place above the screen", {laptop}, 10, 40, std::make_pair(43, -96), {214, 2, 938, 736}, 928, 696},
      {"tiny display", {Display(0, 0, 600, 400)}, 0, 0, std::nullopt, {0, 0, 640, 480}, 640, 480},
      {"stored on the small second display", {big, right}, 0, 0, std::make_pair(2000, 0), {2000, 0, 1024, 768}, 1024, 768},
      {"stored on the second display where it no longer fits", {big, right}, 0, 0, std::make_pair(2500, 100), {2091, 0, 1024, 768}, 1024, 768},
  };
  for (const PlaceCase& c : cases) {
    const WindowRect created = Created(c.Displays[0], c.FrameW, c.FrameH);
    const platform::WindowPlace p = platform::ChooseWindowPlace(c.Displays, 0, created, 1280, 960, c.FrameW, c.FrameH, c.Stored);
    WindowRect expected = c.Outer;
    // The marker is replaced per coordinate by the created position, so a case cannot expect a
    // real coordinate of -1.
    if (expected.Left == -1) expected.Left = created.Left;
    if (expected.Top == -1) expected.Top = created.Top;
    EXPECT_EQ(p.Outer.Left, expected.Left) << c.What;
    EXPECT_EQ(p.Outer.Top, expected.Top) << c.What;
    EXPECT_EQ(p.Outer.Width, expected.Width) << c.What;
    EXPECT_EQ(p.Outer.Height, expected.Height) << c.What;
    EXPECT_EQ(p.ClientWidth, c.ClientW) << c.What;
    EXPECT_EQ(p.ClientHeight, c.ClientH) << c.What;
  }
}

TEST(WindowPlace, OnlyPlacesOnADisplayAreReachable) {
  const std::vector<DisplayArea> displays{Display(0, 0, 1920, 1200), Display(1920, 0, 1024, 768)};
  // An overlap alone is not enough. At -1200 there are 80 columns on the display, at -1270 only
  // 10; 0, -500 shows 460 rows but has its top edge above the display, and 2000, 750 leaves just
  // 18 rows.
  const WindowRect reachable[] = {{0, 0, 1280, 960}, {1820, 10, 1280, 960}, {-1200, 10, 1280, 960}, {2800, 700, 1280, 960}};
  const WindowRect unreachable[] = {{2950, 0, 1280, 960}, {-1270, 0, 1280, 960}, {0, -500, 1280, 960},
                                    {0, 1205, 1280, 960}, {2000, 750, 1280, 960}};
  for (const WindowRect& r : reachable) EXPECT_TRUE(platform::RectReachable(r, displays)) << r.Left << "," << r.Top;
  for (const WindowRect& r : unreachable) EXPECT_FALSE(platform::RectReachable(r, displays)) << r.Left << "," << r.Top;
}

TEST(WindowPlace, TheSecondLookWithTheRealFrameRefitsAndKeepsTheFittedPlace) {
  // Before the window shows its frame is unknown (0); the second look sees the real one.
  const std::vector<DisplayArea> laptop{Display(0, 0, 1366, 768, 28)};
  // Without a frame 740 / 6 gives 123 steps, so 984 x 738. With 40 pixels of frame that no longer
  // fits in 740, and the second call drops to 116 steps and centres again.
  const platform::WindowPlace first = platform::ChooseWindowPlace(laptop, 0, {43, -96, 1280, 960}, 1280, 960, 0, 0, std::nullopt);
  EXPECT_EQ(first.ClientWidth, 984);
  const platform::WindowPlace second = platform::ChooseWindowPlace(
      laptop, 0, {first.Outer.Left, first.Outer.Top, first.ClientWidth + 10, first.ClientHeight + 40}, 1280, 960, 10, 40,
      std::nullopt);
  EXPECT_EQ(second.ClientWidth, 928);
  EXPECT_EQ(second.Outer.Left, 214);
  EXPECT_EQ(second.Outer.Top, 2);

  // A stored place the fitted window does not fit at stays refused on the second look.
  const std::vector<DisplayArea> tiny{Display(0, 0, 600, 400)};
  // The window already has its fitted place here, and the stored 40, 0 must not move it: 40 + 640
  // is past the 600-pixel width.
  const platform::WindowPlace again =
      platform::ChooseWindowPlace(tiny, 0, {0, 0, 640, 480}, 1280, 960, 0, 0, std::make_pair(40, 0));
  EXPECT_EQ(again.Outer.Left, 0);
  EXPECT_EQ(again.Outer.Top, 0);
}
