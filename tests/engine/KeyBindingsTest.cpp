#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include "engine/Input.h"
#include "engine/KeyBindings.h"
#include "engine/Settings.h"
#include "platform/Keys.h"
#include "support/TestSupport.h"

namespace {

class KeyBindingsTest : public testing::Test {
 protected:
  void SetUp() override {
    AppData = testing_support::MakeTempDir();
    setenv("APPDATA", AppData.c_str(), 1);
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(AppData, ignored);
  }
  // A settings store whose file holds the [Keys] lines given.
  std::unique_ptr<TSettings> WithKeys(const std::string& Lines) {
    std::filesystem::create_directories(AppData + "/Grimhollow");
    testing_support::WriteTextFile(AppData + "/Grimhollow/Settings.ini", "[Keys]\r\n" + Lines);
    return std::make_unique<TSettings>("/opt/game");
  }

  std::string AppData;
};

TEST(KeyNames, SdlNamesBothWaysInAnyCase) {
  const struct {
    int Key;
    const char* Name;
  } cases[] = {{vkA, "A"},           {vkSpace, "Space"},      {vkLeft, "Left"},           {vkF12, "F12"},
               {vkSnapshot, "PrintScreen"}, {vkReturn, "Return"}, {vkLButton, "Mouse Left"}, {vkRButton, "Mouse Right"},
               {0x10, "Shift"},     {vkEscape, "Escape"}};
  for (const auto& c : cases) {
    EXPECT_EQ(platform::KeyName(c.Key), c.Name);
    EXPECT_EQ(platform::KeyOfName(c.Name), c.Key) << c.Name;
  }
  EXPECT_EQ(platform::KeyOfName("space"), vkSpace);
  EXPECT_EQ(platform::KeyOfName("mouse right"), vkRButton);
  // Keys without a Win32 code keep a code of their own, and the comma keys a name without a comma.
  for (const char* name : {"Keypad 5", "Comma", "Keypad Comma", ";", "Right Shift"}) {
    const int key = platform::KeyOfName(name);
    EXPECT_NE(key, 0) << name;
    EXPECT_EQ(platform::KeyOfName(platform::KeyName(key)), key) << name;
    EXPECT_EQ(platform::KeyName(key).find(','), std::string::npos) << name;
  }
  EXPECT_EQ(platform::KeyOfName("Foo"), 0);
  EXPECT_EQ(platform::KeyOfName(""), 0);
  EXPECT_EQ(platform::KeyName(0), "");
}

TEST(KeyBindings, DefaultsAreTodaysKeysPlusArrowsAndF12) {
  const TKeyBindings b;
  const struct {
    TControl Control;
    const char* Names;
  } cases[] = {{ctLeft, "A, Left"},         {ctRight, "D, Right"},   {ctJump, "W, Space, Up"},
               {ctDown, "S, Down"},         {ctFire, "Mouse Left"},  {ctReload, "R, Mouse Right"},
               {ctPause, "F1, Escape"},     {ctToMenu, "Q"},         {ctLanguage, "L"},
               {ctSound, "M"},              {ctScreenshot, "PrintScreen, F12"}, {ctFullScreen, "Return"}};
  for (const auto& c : cases) EXPECT_EQ(b.Names(c.Control), c.Names) << ControlSettingName(c.Control);
}

TEST(KeyBindings, ClashesAreRefusedUnlessSwappedAndNoControlIsLeftWithoutAKey) {
  TKeyBindings b;
  const int k = platform::KeyOfName("K");

  // A free key simply takes the slot; the old key in it is free again.
  EXPECT_FALSE(b.ClashOf(ctJump, 0, k).Exists);
  EXPECT_TRUE(b.Assign(ctJump, 0, k));
  EXPECT_EQ(b.Names(ctJump), "K, Space, Up");

  // Another control's key: shown first, refused without the swap, swapped with it.
  const TKeyBindings::TClash clash = b.ClashOf(ctJump, 1, vkA);
  EXPECT_TRUE(clash.Exists);
  EXPECT_EQ(clash.Other, ctLeft);
  EXPECT_EQ(clash.OtherSlot, 0u);
  EXPECT_TRUE(clash.CanSwap);
  EXPECT_FALSE(b.Assign(ctJump, 1, vkA));
  EXPECT_EQ(b.Names(ctJump), "K, Space, Up");
  EXPECT_TRUE(b.Assign(ctJump, 1, vkA, true));
  EXPECT_EQ(b.Names(ctJump), "K, A, Up");
  EXPECT_EQ(b.Names(ctLeft), "Space, Left");

  // Taking Q, the menu's only key, into an empty slot would leave the menu without one.
  const TKeyBindings::TClash only = b.ClashOf(ctFire, 1, vkQ);
  EXPECT_TRUE(only.Exists);
  EXPECT_FALSE(only.CanSwap);
  EXPECT_FALSE(b.Assign(ctFire, 1, vkQ, true));
  EXPECT_TRUE(b.Has(ctToMenu, vkQ));
  // Into a slot with a key it is a fair swap.
  EXPECT_TRUE(b.Assign(ctFire, 0, vkQ, true));
  EXPECT_EQ(b.Names(ctToMenu), "Mouse Left");
  EXPECT_EQ(b.Names(ctFire), "Q");

  // The control's own key in another slot changes places; clearing keeps the last key.
  EXPECT_TRUE(b.Assign(ctJump, 0, vkUp));
  EXPECT_EQ(b.Names(ctJump), "Up, A, K");
  EXPECT_TRUE(b.Assign(ctJump, 2, 0));
  EXPECT_TRUE(b.Assign(ctJump, 1, 0));
  EXPECT_EQ(b.Names(ctJump), "Up");
  EXPECT_FALSE(b.Assign(ctJump, 0, 0));
  EXPECT_EQ(b.Names(ctJump), "Up");

  b.ResetDefaults();
  for (uint8_t c = 0; c < ctCount; ++c)
    EXPECT_EQ(b.Keys(static_cast<TControl>(c)), TKeyBindings::Defaults(static_cast<TControl>(c)));
}

TEST_F(KeyBindingsTest, FileRoundTripAndBadEntriesFallBackWithOneLineEach) {
  {
    auto s = WithKeys("");
    TKeyBindings b;
    b.Load(*s);
    ASSERT_TRUE(b.Assign(ctJump, 0, platform::KeyOfName("Keypad 8")));
    ASSERT_TRUE(b.Assign(ctLeft, 1, platform::KeyOfName("Comma")));
    ASSERT_TRUE(b.Assign(ctFire, 1, vkMButton));
    b.Save(*s);
    ASSERT_TRUE(s->Save());
    TSettings again("/opt/game");
    TKeyBindings read;
    testing::internal::CaptureStderr();
    read.Load(again);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    for (uint8_t c = 0; c < ctCount; ++c) EXPECT_EQ(read.Keys(static_cast<TControl>(c)), b.Keys(static_cast<TControl>(c)));
    EXPECT_EQ(again.GetValue("Keys", "Left", ""), "A, Comma");
  }

  const struct {
    const char* Lines;
    TControl Control;
    const char* Expected;
    int StderrLines;
  } cases[] = {
      {"Jump=Foo\r\n", ctJump, "W, Space, Up", 1},
      {"Jump=W, w\r\n", ctJump, "W, Space, Up", 1},
      {"Jump=\r\n", ctJump, "W, Space, Up", 1},
      {"Jump= , \r\n", ctJump, "W, Space, Up", 1},
      {"Jump=A, B, C, E\r\n", ctJump, "W, Space, Up", 1},
      {"Left=K\r\nRight=k\r\n", ctRight, "D, Right", 1},
      // An entry takes a key from a control that only has its defaults.
      {"Jump=A\r\n", ctLeft, "Left", 0},
      {"jump=  space ,Keypad 0\r\n", ctJump, "Space, Keypad 0", 0},
      // Q is the menu's only key.
      {"Fire=Q\r\n", ctFire, "Mouse Left", 1},
      // Empty names between commas do not count, however many there are.
      {"Jump=,,Space,,,,W,,\r\n", ctJump, "Space, W", 0},
      {"Jump=A,,,,,,,,,,,,,,,,,,,,,,,,,,,,,B,,,,,,,,,,,,,,,,,C,,,,,,,,,,,,,E,,\r\n", ctJump, "W, Space, Up", 1},
      // The terminal sees the file's control characters escaped.
      {"Jump=\x1b[2J\x07, W\r\n", ctJump, "W, Space, Up", 1},
      // Walking left falls back to its defaults, which walking right has taken: both go back
      // to their defaults, and a line names them both.
      {"Left=Bogus\r\nRight=A, Left\r\n", ctLeft, "A, Left", 2},
      {"Left=Bogus\r\nRight=A, Left\r\n", ctRight, "D, Right", 2},
      // Walking right's defaults meet jumping's D in turn.
      {"Left=Bogus\r\nRight=A, Left\r\nJump=D\r\n", ctJump, "W, Space, Up", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Lines);
    auto s = WithKeys(c.Lines);
    TKeyBindings b;
    testing::internal::CaptureStderr();
    b.Load(*s);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(b.Names(c.Control), c.Expected);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), c.StderrLines) << err;
    // Whatever the file says, no key ends up on two controls.
    for (uint8_t x = 0; x < ctCount; ++x)
      for (uint8_t y = x + 1; y < ctCount; ++y)
        for (int k : b.Keys(static_cast<TControl>(x)))
          EXPECT_FALSE(k != 0 && b.Has(static_cast<TControl>(y), k))
              << ControlSettingName(static_cast<TControl>(x)) << " and "
              << ControlSettingName(static_cast<TControl>(y));
    const std::string bothNamed = "[Keys] would leave A on both Left and Right; the defaults of both are used";
    if (std::string(c.Lines).rfind("Left=Bogus", 0) == 0) EXPECT_NE(err.find(bothNamed), std::string::npos) << err;
    const auto control = [](char ch) { return static_cast<uint8_t>(ch) < 0x20 && ch != '\n'; };
    EXPECT_EQ(std::count_if(err.begin(), err.end(), control), 0) << err;
  }
}

// The controls follow the bindings they are given; a remapped key drives its new control only.
TEST(KeyBindings, InputPollsTheBoundKeys) {
  std::set<int> held;
  platform::SetKeySource([&held](int Vk) { return held.count(Vk) > 0; });
  TKeyBindings b;
  const int k = platform::KeyOfName("K");
  ASSERT_TRUE(b.Assign(ctLeft, 0, k));
  TInput in;
  held = {k};
  in.Update({}, 0, b);
  EXPECT_TRUE(in.Left.bState);
  held = {vkA};
  in.Update({}, 0, b);
  EXPECT_FALSE(in.Left.bState);
  // A scripted source always works with the default keys.
  in.Update({}, 0);
  EXPECT_TRUE(in.Left.bState);
  platform::SetKeySource(nullptr);
}

}  // namespace
