#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "engine/Input.h"
#include "engine/KeyBindings.h"
#include "platform/Keys.h"

namespace {

class InputTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::SetKeySource([this](int Vk) {
      Asked.push_back(Vk);
      return Held.count(Vk) > 0;
    });
  }
  void TearDown() override {
    platform::SetKeySource(nullptr);
    platform::ForgetKeyEdges();
  }
  void Tick(TPoint Mouse = {}, int32_t Wheel = 0) {
    Asked.clear();
    In.Update(Mouse, Wheel);
  }

  TInput In;
  std::set<int> Held;
  std::vector<int> Asked;
};

TEST_F(InputTest, ControlMappingAndTheOrderKeysAreAsked) {
  struct Case {
    int vk;
    TInputElement TInput::*element;
  } cases[] = {{vkLButton, &TInput::Fire1}, {vkW, &TInput::Jump},     {vkSpace, &TInput::Jump},
               {vkD, &TInput::Right},       {vkS, &TInput::Down},     {vkA, &TInput::Left},
               {vkR, &TInput::Reload},      {vkRButton, &TInput::Reload}, {vkF1, &TInput::Pause},
               {vkEscape, &TInput::Pause},  {vkSnapshot, &TInput::PrintScreen}, {vkQ, &TInput::ToMenu},
               {vkL, &TInput::Language},    {vkUp, &TInput::Jump},    {vkLeft, &TInput::Left},
               {vkRight, &TInput::Right},   {vkDown, &TInput::Down},  {vkF12, &TInput::PrintScreen}};
  for (const Case& c : cases) {
    In = TInput{};
    Held = {c.vk};
    Tick();
    // Counting the controls that are down shows that a key drives its own control and none of the
    // other nine.
    int down = 0;
    for (TInputElement TInput::*e : {&TInput::Fire1, &TInput::Jump, &TInput::Right, &TInput::Down, &TInput::Left,
                                      &TInput::Reload, &TInput::Pause, &TInput::PrintScreen, &TInput::ToMenu,
                                      &TInput::Language})
      down += (In.*e).bState ? 1 : 0;
    EXPECT_TRUE((In.*c.element).bState) << "key " << c.vk;
    EXPECT_EQ(down, 1) << "key " << c.vk;
  }
  // The controls come first, each by its default keys (the arrows and F12 added to the old
  // mapping); the fixed keys of lists follow.
  const auto controlsAsked = [this](size_t N) { return std::vector<int>(Asked.begin(), Asked.begin() + N); };
  Held.clear();
  Tick();
  const std::vector<int> all{vkLButton, vkW, vkSpace,  vkUp,       vkD,   vkRight, vkS, vkDown, vkA, vkLeft,
                             vkR,       vkRButton, vkF1, vkEscape, vkSnapshot, vkF12, vkQ, vkL};
  // More keys than the 18 of the controls must have been asked; this also keeps the iterator range
  // of controlsAsked inside the vector.
  ASSERT_GT(Asked.size(), all.size());
  EXPECT_EQ(controlsAsked(all.size()), all);
  // The second key of a control is asked only while the first is up.
  Held = {vkW, vkR, vkF1};
  Tick();
  // W, R and F1 are down, so Space, Up, the right button and Escape are skipped, which leaves 14
  // of the 18.
  const std::vector<int> shortened{vkLButton, vkW, vkD, vkRight, vkS, vkDown, vkA, vkLeft, vkR, vkF1, vkSnapshot, vkF12,
                                   vkQ, vkL};
  EXPECT_EQ(controlsAsked(shortened.size()), shortened);
}

TEST_F(InputTest, HoldingAndReleasing) {
  Held = {vkSpace};
  for (int i = 0; i < 3; ++i) {
    Tick();
    EXPECT_TRUE(In.Jump.bState);
    EXPECT_FALSE(In.Jump.isKeyUp());
  }
  Held.clear();
  Tick();
  // A release is seen for exactly one tick: the next Tick makes it false again.
  EXPECT_TRUE(In.Jump.isKeyUp());
  Tick();
  EXPECT_FALSE(In.Jump.isKeyUp());

  // Letting go of F1 while Escape still holds Pause is no release, because the state belongs to
  // the control and not to the key.
  Held = {vkF1, vkEscape};
  Tick();
  Held = {vkEscape};
  Tick();
  EXPECT_TRUE(In.Pause.bState);
  EXPECT_FALSE(In.Pause.isKeyUp());
}

TEST_F(InputTest, IsPressedAnswersEveryDelayTicksWhileHeld) {
  for (int32_t delay : {60, 1, 0}) {
    In = TInput{};
    Held = {vkEscape};
    std::vector<int> answered;
    for (int tick = 1; tick <= 130; ++tick) {
      Tick();
      if (In.Pause.isPressed(delay)) answered.push_back(tick);
    }
    std::vector<int> expected;
    // With delay 60 the answers come at ticks 1, 61 and 121. Delay 0 behaves like 1, and the step
    // of 1 also keeps this loop moving.
    for (int tick = 1; tick <= 130; tick += (delay > 0 ? delay : 1)) expected.push_back(tick);
    EXPECT_EQ(answered, expected) << "delay " << delay;
  }
}

TEST_F(InputTest, IsPressedUpLosesReleasesDuringTheDelay) {
  auto releaseAt = [this](std::set<int> ReleaseTicks, int Ticks) {
    std::vector<int> answered;
    for (int tick = 1; tick <= Ticks; ++tick) {
      // Reload is held on all ticks but the listed ones. The release at 5 starts a delay of 60, so
      // the one at 30 is lost and the one at 70 counts.
      Held = ReleaseTicks.count(tick) ? std::set<int>{} : std::set<int>{vkR};
      Tick();
      if (In.Reload.isPressedUp(60)) answered.push_back(tick);
    }
    return answered;
  };
  // Released at ticks 5, 30 and 70 (pressed in between).
  EXPECT_EQ(releaseAt({5, 30, 70}, 80), (std::vector<int>{5, 70}));
  // The right mouse button releases Reload just the same.
  In = TInput{};
  // The input was reset just above because the release at tick 70 left a delay running, which
  // would swallow this one.
  Held = {vkRButton};
  Tick();
  Held.clear();
  Tick();
  EXPECT_TRUE(In.Reload.isPressedUp(60));
}

TEST_F(InputTest, IsPressedAndIsPressedUpShareTheDelay) {
  Held = {vkLButton};
  Tick();
  EXPECT_TRUE(In.Fire1.isPressed(10));
  Held.clear();
  Tick();
  EXPECT_TRUE(In.Fire1.isKeyUp());
  EXPECT_FALSE(In.Fire1.isPressedUp(10));
  // The press set the delay to 10 and one Tick took it to 9, so the release went unanswered
  // although isKeyUp saw it.
  EXPECT_EQ(In.Fire1.Delay, 9);
  // A false answer changes nothing.
  Held = {vkLButton};
  Tick();
  EXPECT_FALSE(In.Fire1.isPressed(3));
  // The count goes on from 9 to 8; the refused call did not restart it at 3.
  EXPECT_EQ(In.Fire1.Delay, 8);
}

TEST_F(InputTest, MouseAndWheel) {
  Tick(TPoint{5, 0}, 120);
  EXPECT_TRUE(In.MouseX.isMoved());
  EXPECT_FALSE(In.MouseY.isMoved());
  EXPECT_EQ(In.MouseX.iState, 5);
  EXPECT_EQ(In.MouseWheelDelta, 120);
  In.MouseX.Delay = 4;
  Tick(TPoint{5, 0}, 0);
  EXPECT_FALSE(In.MouseX.isMoved());
  EXPECT_EQ(In.MouseX.iStateOld, 5);
  // The wheel value belongs to a single tick and is replaced, not summed.
  EXPECT_EQ(In.MouseWheelDelta, 0);
  EXPECT_EQ(In.MouseX.Delay, 4);  // the mouse coordinates have no delay
  Tick(TPoint{5, -7}, -120);
  EXPECT_TRUE(In.MouseY.isMoved());
  EXPECT_EQ(In.MouseY.iState, -7);
  EXPECT_EQ(In.MouseWheelDelta, -120);
}

// What the snapshot makes of the window's events between two ticks. Each tick is written as
// the events before E ("d" down, "u" up) and whether it is still held at the snapshot ("H"),
// the same for Ctrl ("c", "x", "C"); each expected tick as E down ("D" or "."), then "P" for a
// press edge, "U" for a let-go edge, and "^" while Ctrl reads down.
TEST_F(InputTest, PressesBetweenSnapshotsAreLatched) {
  struct Case {
    const char* Name;
    std::vector<std::string> Ticks;
    std::vector<std::string> Expected;
  } cases[] = {
      {"press and release inside one tick", {"du", "", ""}, {"DP", ".U", "."}},
      {"two presses inside one tick", {"dudu", "", ""}, {"DP", ".U", "."}},
      {"held across ticks", {"dH", "H", "H", "u"}, {"DP", "D", "D", ".U"}},
      {"release and press inside one tick", {"dH", "udH", "H", "u"}, {"DP", "DPU", "D", ".U"}},
      {"press in one tick, release in the next", {"d", "u", ""}, {"DP", ".U", "."}},
      {"a press on each tick", {"du", "du", "du"}, {"DP", "DPU", "DPU"}},
      {"a release alone", {"u", ""}, {".", "."}},
      // A modifier counts as down in a tick when it was down at any moment since the last one.
      {"Ctrl held over a snapshot, then E tapped and Ctrl let go", {"C", "dux", ""}, {".^", "DP^", ".U"}},
      {"Ctrl and E tapped inside one tick", {"cdux", ""}, {"DP^", ".U"}},
      {"Ctrl held, let go alone", {"C", "C", "x", ""}, {".^", ".^", ".^", "."}},
      {"Ctrl let go and pressed again while held", {"C", "xcC", "x", ""}, {".^", ".^", ".^", "."}},
      {"E held over a snapshot and let go still reads up", {"dHC", "ux", ""}, {"DP^", ".U^", "."}},
  };
  for (const Case& c : cases) {
    In = TInput{};
    platform::ForgetKeyEdges();
    for (size_t t = 0; t < c.Ticks.size(); ++t) {
      Held.clear();
      for (char e : c.Ticks[t]) {
        if (e == 'd' || e == 'u') platform::NoteKeyEvent(vkE, e == 'd');
        if (e == 'H') Held.insert(vkE);
        if (e == 'c' || e == 'x') platform::NoteKeyEvent(vkControl, e == 'c');
        if (e == 'C') Held.insert(vkControl);
      }
      Tick();
      std::string seen = In.Edit.bState ? "D" : ".";
      if (In.Edit.Pressed()) seen += "P";
      if (In.Edit.isKeyUp()) seen += "U";
      if (In.KeyDown(vkControl)) seen += "^";
      EXPECT_EQ(seen, c.Expected[t]) << c.Name << ", tick " << t;
      // Any key by its code follows the same latch.
      EXPECT_EQ(In.KeyDown(vkE), In.Edit.bState) << c.Name << ", tick " << t;
      EXPECT_EQ(In.KeyPressed(vkE), In.Edit.Pressed()) << c.Name << ", tick " << t;
      EXPECT_EQ(In.KeyReleased(vkE), In.Edit.isKeyUp()) << c.Name << ", tick " << t;
    }
  }
}

TEST_F(InputTest, AQuickPressCountsOnceForEveryKindOfSource) {
  struct Case {
    const char* Name;
    int Vk;
    bool Pad;
    TInputElement TInput::*Element;
  } cases[] = {{"mouse click fires", vkLButton, false, &TInput::Fire1},
               {"mouse click in a list", vkLButton, false, &TInput::ListClick},
               {"W jumps", vkW, false, &TInput::Jump},
               {"Esc pauses", vkEscape, false, &TInput::Pause},
               {"O opens the options", vkO, false, &TInput::Options},
               {"Enter chooses", vkReturn, false, &TInput::ListChoose},
               {"pad A jumps", vkSpace, true, &TInput::Jump},
               {"pad A chooses", vkReturn, true, &TInput::ListChoose},
               {"pad Start pauses", vkEscape, true, &TInput::Pause}};
  for (const Case& c : cases) {
    In = TInput{};
    platform::ForgetKeyEdges();
    Held.clear();
    (c.Pad ? platform::NotePadEvent : platform::NoteKeyEvent)(c.Vk, true);
    (c.Pad ? platform::NotePadEvent : platform::NoteKeyEvent)(c.Vk, false);
    Tick();
    EXPECT_TRUE((In.*c.Element).Pressed()) << c.Name;
    Tick();
    EXPECT_TRUE((In.*c.Element).isKeyUp()) << c.Name;
    EXPECT_FALSE((In.*c.Element).bState) << c.Name;
  }
  // A quick reload: one reload when the key's release is seen, as for a long press.
  In = TInput{};
  platform::NoteKeyEvent(vkR, true);
  platform::NoteKeyEvent(vkR, false);
  int reloads = 0;
  for (int tick = 0; tick < 5; ++tick) {
    Tick();
    reloads += In.Reload.isPressedUp(60) ? 1 : 0;
  }
  EXPECT_EQ(reloads, 1);
  // A key pressed quickly while the Controls page waits for a new one is that key.
  platform::SetKeySource(nullptr);
  In = TInput{};
  platform::NoteKeyEvent(vkK, true);
  platform::NoteKeyEvent(vkK, false);
  In.Update(TPoint{}, 0, TKeyBindings{});
  EXPECT_EQ(In.HeldKey.iState, vkK);
  In.Update(TPoint{}, 0, TKeyBindings{});
  EXPECT_EQ(In.HeldKey.iState, 0);
}

TEST_F(InputTest, ListKeysRepeatWhileHeld) {
  const auto repeatsOver = [this](int Ticks) {
    std::vector<int> acted;
    for (int tick = 1; tick <= Ticks; ++tick) {
      Tick();
      if (In.ListDown.Repeats()) acted.push_back(tick);
    }
    return acted;
  };
  Held = {vkDown};
  EXPECT_EQ(repeatsOver(50), (std::vector<int>{1, 38, 46}));
  // Let go and pressed again inside one tick: a fresh press, the wait starts over.
  platform::NoteKeyEvent(vkDown, false);
  platform::NoteKeyEvent(vkDown, true);
  EXPECT_EQ(repeatsOver(40), (std::vector<int>{1, 38}));
  // A press shorter than a tick acts once.
  Held.clear();
  repeatsOver(1);
  platform::NoteKeyEvent(vkS, true);
  platform::NoteKeyEvent(vkS, false);
  EXPECT_EQ(repeatsOver(40), (std::vector<int>{1}));
}

TEST_F(InputTest, KeysHeldOverToTheNextScreenReadUpUntilLetGo) {
  Held = {vkEscape};
  Tick();
  ASSERT_TRUE(In.Pause.bState);
  In.HoldOver();
  std::string seen;
  for (int tick = 0; tick < 4; ++tick) {
    if (tick == 2) Held.clear();
    Tick();
    seen += In.Pause.bState || In.Pause.isKeyUp() || In.KeyDown(vkEscape) || In.KeyReleased(vkEscape) ? "D" : ".";
  }
  EXPECT_EQ(seen, "....");
  // Once let go, the next press is a press.
  Held = {vkEscape};
  Tick();
  EXPECT_TRUE(In.Pause.Pressed());
  EXPECT_TRUE(In.KeyPressed(vkEscape));
  // A key up at that moment is not held over.
  Held.clear();
  Tick();
  In.HoldOver();
  platform::NoteKeyEvent(vkR, true);
  platform::NoteKeyEvent(vkR, false);
  Tick();
  EXPECT_TRUE(In.Reload.Pressed());
}

TEST_F(InputTest, KeysNoControlUsesAndAFloodOfEvents) {
  const auto downControls = [this] {
    std::string down;
    for (TInputElement* e : {&In.Fire1, &In.Jump, &In.Right, &In.Down, &In.Left, &In.Reload, &In.Pause,
                             &In.PrintScreen, &In.ToMenu, &In.Language, &In.Options, &In.ListUp, &In.ListDown,
                             &In.ListLeft, &In.ListRight, &In.ListChoose, &In.ListBack, &In.ListClick, &In.Edit})
      down += e->bState || e->Pressed() || e->isKeyUp() ? "D" : ".";
    return down;
  };
  Tick();
  const std::string none = downControls();
  ASSERT_EQ(none.find('D'), std::string::npos);
  // Keys no control uses, and codes that name no key at all.
  for (int vk : std::initializer_list<int>{vkG, vkF6, cFirstOtherKey + 100, 0, -3, cKeyCodeCount, 1 << 30}) {
    platform::NoteKeyEvent(vk, true);
    platform::NotePadEvent(vk, true);
  }
  Tick();
  EXPECT_EQ(downControls(), none);
  EXPECT_TRUE(In.KeyPressed(vkG));
  EXPECT_FALSE(In.KeyDown(cKeyCodeCount));
  Tick();
  EXPECT_FALSE(In.KeyDown(vkG));

  // Thousands of presses between two ticks: one tick down, then up, and no memory kept.
#ifdef __GLIBC__
  const size_t before = mallinfo2().uordblks;
#endif
  for (int i = 0; i < 20000; ++i) {
    platform::NoteKeyEvent(vkLButton, true);
    platform::NoteKeyEvent(vkLButton, false);
    platform::NoteKeyEvent(cFirstOtherKey + i % 400, i % 2 == 0);
  }
#ifdef __GLIBC__
  EXPECT_LT(mallinfo2().uordblks, before + 1024);
#endif
  Tick();
  EXPECT_TRUE(In.Fire1.bState);
  Tick();
  EXPECT_FALSE(In.Fire1.bState);
  EXPECT_TRUE(In.Fire1.isKeyUp());
  Tick();
  EXPECT_FALSE(In.Fire1.isKeyUp());
}

}  // namespace
