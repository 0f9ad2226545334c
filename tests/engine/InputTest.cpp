/*
 * Drives TInput with a fake key source and checks the state of its controls tick by tick. A test
 * sets the held keys, calls Tick, which polls them once through Update, and then asks the controls
 * for presses, releases and delays. The order in which keys are polled is checked as well.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/Input.h"
#include "platform/Keys.h"

namespace {

// The key source answers from Held and notes each question in Asked. Asked is emptied at the start
// of a tick, so it describes the latest one.
class InputTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::SetKeySource([this](int Vk) {
      Asked.push_back(Vk);
      return Held.count(Vk) > 0;
    });
  }
  // The source captures this fixture, so it must be gone before the fixture is destroyed.
  void TearDown() override { platform::SetKeySource(nullptr); }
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

}  // namespace
