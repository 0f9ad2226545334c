#include "platform/TouchPad.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Keys.h"

namespace {

using platform::TouchButton;
using platform::TouchControl;
using platform::TouchRect;
using platform::TTouchPad;

const TouchControl* Find(const std::vector<TouchControl>& AControls, TouchButton AButton) {
  for (const TouchControl& c : AControls)
    if (c.Button == AButton) return &c;
  return nullptr;
}

bool Inside(const TouchRect& AInner, const TouchRect& AOuter) {
  return AInner.X >= AOuter.X && AInner.Y >= AOuter.Y && AInner.X + AInner.W <= AOuter.X + AOuter.W &&
         AInner.Y + AInner.H <= AOuter.Y + AOuter.H;
}

bool Overlap(const TouchRect& A, const TouchRect& B) {
  return A.X < B.X + B.W && B.X < A.X + A.W && A.Y < B.Y + B.H && B.Y < A.Y + A.H;
}

int32_t CentreX(const TouchRect& R) { return R.X + R.W / 2; }
int32_t CentreY(const TouchRect& R) { return R.Y + R.H / 2; }

// A phone held sideways at density 2 (844 x 390 CSS pixels): bars of 162 CSS pixels beside
// a 4:3 picture, room for the pad in the left bar and the buttons in the right.
constexpr int32_t cPhoneW = 1688, cPhoneH = 780;
constexpr TouchRect cPhonePicture{324, 0, 1040, 780};

struct TPadFixture {
  TTouchPad Pad;
  std::vector<TouchControl> Controls;
  explicit TPadFixture(platform::TouchMode AMode = platform::tmPlay) {
    Controls = platform::TouchLayout(AMode, cPhoneW, cPhoneH, cPhonePicture, 2.0, true, true);
    Pad.SetLayout(AMode, Controls, cPhoneW);
  }
  const TouchRect& At(TouchButton AButton) { return Find(Controls, AButton)->Rect; }
};

}  // namespace

// Where the controls go: in the bars when a finger-sized button fits there, over the
// picture's lower corners when not; always on the client area and never on each other.
TEST(TouchPad, LayoutUsesTheBarsWhereTheyAreWideEnough) {
  struct Case {
    const char* Name;
    int32_t W, H;
    TouchRect Picture;
    double Density;
    bool PadInBar, ButtonsInBar;
  };
  const Case cases[] = {
      {"phone sideways", cPhoneW, cPhoneH, cPhonePicture, 2.0, true, true},
      {"a tablet's 4:3 screen, no bars", 1024, 768, {0, 0, 1024, 768}, 1.0, false, false},
      {"narrow bars", 1100, 768, {38, 0, 1024, 768}, 1.0, false, false},
      {"a wide desktop page", 1920, 1000, {293, 0, 1333, 1000}, 1.0, true, true},
      {"a small phone at density 3", 1704, 960, {212, 0, 1280, 960}, 3.0, false, true},
  };
  for (const Case& c : cases) {
    const std::vector<TouchControl> controls =
        platform::TouchLayout(platform::tmPlay, c.W, c.H, c.Picture, c.Density, true, true);
    ASSERT_EQ(controls.size(), 8u) << c.Name;
    const TouchRect client{0, 0, c.W, c.H};
    const TouchRect leftBar{0, 0, c.Picture.X, c.H};
    const TouchRect rightBar{c.Picture.X + c.Picture.W, 0, c.W - c.Picture.X - c.Picture.W, c.H};
    for (size_t i = 0; i < controls.size(); ++i) {
      EXPECT_TRUE(Inside(controls[i].Rect, client)) << c.Name << ": control " << i;
      EXPECT_GE(controls[i].Rect.W, static_cast<int32_t>(24 * c.Density)) << c.Name << ": control " << i;
      for (size_t j = i + 1; j < controls.size(); ++j)
        EXPECT_FALSE(Overlap(controls[i].Rect, controls[j].Rect)) << c.Name << ": " << i << " and " << j;
    }
    for (TouchButton b : {platform::tbLeft, platform::tbJump, platform::tbDown}) {
      const TouchRect& r = Find(controls, b)->Rect;
      EXPECT_EQ(Inside(r, leftBar), c.PadInBar) << c.Name;
      if (!c.PadInBar) EXPECT_TRUE(Inside(r, c.Picture)) << c.Name;
    }
    for (TouchButton b : {platform::tbReload, platform::tbPause}) {
      const TouchRect& r = Find(controls, b)->Rect;
      EXPECT_EQ(Inside(r, rightBar), c.ButtonsInBar) << c.Name;
      if (!c.ButtonsInBar) EXPECT_TRUE(Inside(r, c.Picture)) << c.Name;
    }
    // Walking and jumping sit low, under the thumb; pause high, reload low.
    EXPECT_GT(CentreY(Find(controls, platform::tbDown)->Rect), c.H / 2) << c.Name;
    EXPECT_LT(CentreY(Find(controls, platform::tbPause)->Rect), c.H / 2) << c.Name;
    EXPECT_GT(CentreY(Find(controls, platform::tbReload)->Rect), c.H / 2) << c.Name;
  }
}

TEST(TouchPad, ThePauseScreenAndTheEditorHaveTheirButtonsAndOtherScreensNone) {
  using platform::TouchLayout;
  auto buttons = [](bool ACanLeave, bool ACanEdit) {
    std::string out;
    for (const TouchControl& c : TouchLayout(platform::tmPause, cPhoneW, cPhoneH, cPhonePicture, 2.0, ACanLeave, ACanEdit))
      out += std::to_string(c.Button) + " ";
    return out;
  };
  const std::string menu = std::to_string(platform::tbMenu), edit = std::to_string(platform::tbEdit);
  EXPECT_NE(buttons(true, true).find(menu), std::string::npos);
  EXPECT_NE(buttons(true, true).find(edit), std::string::npos);
  EXPECT_EQ(buttons(false, false).find(menu), std::string::npos);
  EXPECT_EQ(buttons(false, false).find(edit), std::string::npos);
  EXPECT_NE(buttons(false, false).find(std::to_string(platform::tbContinue)), std::string::npos);
  const std::vector<TouchControl> editor =
      TouchLayout(platform::tmEditor, cPhoneW, cPhoneH, cPhonePicture, 2.0, true, true);
  ASSERT_EQ(editor.size(), 2u);
  EXPECT_TRUE(Find(editor, platform::tbSave) && Find(editor, platform::tbPlay));
  for (platform::TouchMode mode : {platform::tmSkip, platform::tmPointer})
    EXPECT_TRUE(TouchLayout(mode, cPhoneW, cPhoneH, cPhonePicture, 2.0, true, true).empty());
  EXPECT_TRUE(TouchLayout(platform::tmPlay, 0, 0, TouchRect{}, 1.0, true, true).empty());
}

// Walking left and aiming at once; a thumb sliding over the pad follows it; what a finger
// holds is the game controller's key for it.
TEST(TouchPad, FingersHoldTheControllerKeysOfWhatTheyTouch) {
  TPadFixture f;
  TTouchPad& pad = f.Pad;
  const TouchRect left = f.At(platform::tbLeft);
  pad.Down(1, CentreX(left), CentreY(left), 0);
  pad.Down(2, 1200, 200, 0);
  EXPECT_TRUE(pad.Holds(vkA));
  EXPECT_TRUE(pad.Holds(vkLButton));
  EXPECT_FALSE(pad.Holds(vkD));
  int32_t x = 0, y = 0;
  ASSERT_TRUE(pad.Pointer(x, y));
  EXPECT_EQ(x, 1200);
  EXPECT_EQ(y, 200);
  pad.Move(2, 1300, 400);
  ASSERT_TRUE(pad.Pointer(x, y));
  EXPECT_EQ(x, 1300);

  const TouchRect jumpRight = f.At(platform::tbJumpRight);
  pad.Move(1, CentreX(jumpRight), CentreY(jumpRight));
  EXPECT_FALSE(pad.Holds(vkA));
  EXPECT_TRUE(pad.Holds(vkD));
  EXPECT_TRUE(pad.Holds(vkSpace));
  EXPECT_TRUE(pad.Pressed(platform::tbJumpRight));
  EXPECT_FALSE(pad.Pressed(platform::tbLeft));

  pad.Up(2, 1000);
  EXPECT_FALSE(pad.Holds(vkLButton));
  // The sight stays where the finger left it.
  ASSERT_TRUE(pad.Pointer(x, y));
  EXPECT_EQ(x, 1300);
  const TouchRect reload = f.At(platform::tbReload);
  pad.Down(3, CentreX(reload), CentreY(reload), 1000);
  EXPECT_TRUE(pad.Holds(vkR));
  EXPECT_FALSE(pad.Holds(vkLButton));
  // A touch on the left half off the pad does nothing.
  pad.Down(4, 330, 100, 1000);
  EXPECT_FALSE(pad.Holds(vkLButton));
}

// A quick tap holds its control long enough for the next snapshot, then lets go.
TEST(TouchPad, AQuickTapHoldsItsShortestTime) {
  TPadFixture f;
  f.Pad.Down(1, 1200, 300, 5000);
  f.Pad.Up(1, 5010);
  EXPECT_TRUE(f.Pad.Holds(vkLButton));
  f.Pad.Expire(5000 + TTouchPad::cMinHoldMs - 1);
  EXPECT_TRUE(f.Pad.Holds(vkLButton));
  f.Pad.Expire(5000 + TTouchPad::cMinHoldMs);
  EXPECT_FALSE(f.Pad.Holds(vkLButton));
  // Across the clock's wrap too.
  f.Pad.Down(2, 1200, 300, 0xFFFFFFF0u);
  f.Pad.Up(2, 0xFFFFFFF8u);
  f.Pad.Expire(10);
  EXPECT_TRUE(f.Pad.Holds(vkLButton));
  f.Pad.Expire(0xFFFFFFF0u + TTouchPad::cMinHoldMs);
  EXPECT_FALSE(f.Pad.Holds(vkLButton));
}

// Nothing stays down: a finger that slides off its control, eleven fingers, a finger lost
// outside the window, a turned device (a new layout).
TEST(TouchPad, NoControlStaysStuck) {
  auto nothingHeld = [&](const TTouchPad& APad) {
    for (int vk : platform::cTouchKeys)
      if (APad.Holds(vk)) return false;
    return !APad.ClickHeld();
  };
  {
    TPadFixture f;
    const TouchRect pause = f.At(platform::tbPause);
    f.Pad.Down(1, CentreX(pause), CentreY(pause), 0);
    EXPECT_TRUE(f.Pad.Holds(vkEscape));
    f.Pad.Move(1, 900, 400);  // off the button, onto the picture: neither pause nor fire
    EXPECT_TRUE(nothingHeld(f.Pad));
    f.Pad.Up(1, 1000);
    f.Pad.Expire(2000);
    EXPECT_TRUE(nothingHeld(f.Pad));
  }
  {
    TPadFixture f;
    const TouchRect right = f.At(platform::tbRight);
    f.Pad.Down(1, CentreX(right), CentreY(right), 0);
    f.Pad.Move(1, -50, 5000);  // dragged out of the window
    EXPECT_TRUE(nothingHeld(f.Pad));
  }
  {
    TPadFixture f;
    for (int64_t id = 0; id < 11; ++id) f.Pad.Down(id, 1200, 300, 0);
    for (int64_t id = 0; id < 11; ++id) f.Pad.Up(id, 1000);
    f.Pad.Expire(1000);
    EXPECT_TRUE(nothingHeld(f.Pad));
  }
  {
    TPadFixture f;
    const TouchRect left = f.At(platform::tbLeft);
    f.Pad.Down(1, CentreX(left), CentreY(left), 0);
    f.Pad.Down(2, 1200, 300, 0);
    // Turned upright mid-touch: the new layout lets every finger go, and the lifts that
    // follow find nothing to release.
    f.Pad.SetLayout(platform::tmPlay,
                    platform::TouchLayout(platform::tmPlay, 780, 1688, TouchRect{0, 552, 780, 585}, 2.0, true, true),
                    780);
    EXPECT_TRUE(nothingHeld(f.Pad));
    f.Pad.Move(1, CentreX(left), CentreY(left));
    f.Pad.Up(1, 100);
    f.Pad.Up(2, 100);
    EXPECT_TRUE(nothingHeld(f.Pad));
  }
}

// On screens of lists a finger is the mouse; in the intro any tap is Esc; on the pause
// screen its buttons stand for their keys and the rest is the mouse.
TEST(TouchPad, EachScreenTakesTapsItsOwnWay) {
  {
    TPadFixture f(platform::tmPointer);
    f.Pad.Down(1, 700, 300, 0);
    EXPECT_TRUE(f.Pad.ClickHeld());
    EXPECT_FALSE(f.Pad.Holds(vkLButton));
    int32_t x = 0, y = 0;
    ASSERT_TRUE(f.Pad.Pointer(x, y));
    EXPECT_EQ(x, 700);
  }
  {
    TPadFixture f(platform::tmSkip);
    f.Pad.Down(1, 100, 100, 0);
    EXPECT_TRUE(f.Pad.Holds(vkEscape));
    EXPECT_FALSE(f.Pad.ClickHeld());
    f.Pad.Up(1, 200);
    EXPECT_FALSE(f.Pad.Holds(vkEscape));
  }
  {
    TPadFixture f(platform::tmPause);
    const struct {
      TouchButton Button;
      int Vk;
    } keys[] = {{platform::tbContinue, vkEscape}, {platform::tbMenu, vkQ}, {platform::tbOptions, vkO},
                {platform::tbEdit, vkE}};
    for (const auto& k : keys) {
      const TouchRect r = f.At(k.Button);
      f.Pad.Down(1, CentreX(r), CentreY(r), 0);
      EXPECT_TRUE(f.Pad.Holds(k.Vk)) << k.Button;
      EXPECT_FALSE(f.Pad.ClickHeld()) << k.Button;
      f.Pad.ReleaseAll();
    }
    f.Pad.Down(2, 700, 300, 0);
    EXPECT_TRUE(f.Pad.ClickHeld());
  }
  {
    // Saving is Ctrl and S together; off the buttons a finger paints as the mouse does.
    TPadFixture f(platform::tmEditor);
    const TouchRect save = f.At(platform::tbSave);
    f.Pad.Down(1, CentreX(save), CentreY(save), 0);
    EXPECT_TRUE(f.Pad.Holds(vkControl) && f.Pad.Holds(vkS));
    EXPECT_FALSE(f.Pad.ClickHeld());
    const TouchRect play = f.At(platform::tbPlay);
    f.Pad.Down(2, CentreX(play), CentreY(play), 0);
    EXPECT_TRUE(f.Pad.Holds(vkF5));
    f.Pad.Down(3, 700, 300, 0);
    EXPECT_TRUE(f.Pad.ClickHeld());
  }
}
