// Game controllers through SDL's virtual joysticks: which keys each button and stick holds,
// the pointer the right stick steers, and controllers plugged in and out while the game runs.
#include <SDL.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "platform/Gamepad.h"
#include "platform/Keys.h"

namespace {

class Gamepads : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(platform::StartGamepads()) << SDL_GetError(); }

  void TearDown() override {
    for (SDL_Joystick* j : Sticks) SDL_JoystickClose(j);
    for (int i = SDL_NumJoysticks() - 1; i >= 0; --i)
      if (SDL_JoystickIsVirtual(i)) SDL_JoystickDetachVirtual(i);
    platform::StopGamepads();
  }

  // Plugs in a virtual controller with every button and axis SDL maps; answers the handle
  // through which the test moves its sticks and presses its buttons.
  SDL_Joystick* Plug(const char* Name, SDL_JoystickType Type = SDL_JOYSTICK_TYPE_GAMECONTROLLER) {
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = static_cast<Uint16>(Type);
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MISC1;
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MISC1) - 1;
    desc.name = Name;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    EXPECT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* j = SDL_JoystickOpen(index);
    EXPECT_NE(j, nullptr) << SDL_GetError();
    Sticks.push_back(j);
    // At rest: SDL takes a joystick's first reading as its rest position, and a trigger's
    // raw axis runs from -32768 (released) to 32767.
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
    Tick();  // the game notices the new controller
    return j;
  }

  void Unplug(SDL_Joystick* J) {
    const SDL_JoystickID id = SDL_JoystickInstanceID(J);
    SDL_JoystickClose(J);
    std::erase(Sticks, J);
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
  }

  // One update tick: the game's event pump, then the controllers' turn. Answers the pointer.
  SDL_Point Tick(int X = 320, int Y = 240) {
    SDL_PumpEvents();
    platform::UpdateGamepads(X, Y, 640, 480);
    return SDL_Point{X, Y};
  }

  std::vector<SDL_Joystick*> Sticks;
};

// The keys the game polls, by name.
const struct {
  const char* Name;
  int Vk;
} kKeys[] = {{"A", vkA}, {"D", vkD}, {"S", vkS}, {"W", vkW}, {"Space", vkSpace}, {"LButton", vkLButton},
             {"RButton", vkRButton}, {"R", vkR}, {"Esc", vkEscape}, {"F1", vkF1}};

std::set<std::string> KeysHeld() {
  std::set<std::string> held;
  for (const auto& k : kKeys)
    if (platform::GamepadKeyDown(k.Vk)) held.insert(k.Name);
  return held;
}

TEST_F(Gamepads, ButtonsAndSticksHoldTheKeysOfTheirControls) {
  SDL_Joystick* pad = Plug("Test pad");
  const struct {
    const char* What;
    int Button;  // -1: none
    int Axis;    // -1: none; Value, then Rest, are its raw positions
    int Value, Rest;
    std::set<std::string> Held;
  } cases[] = {
      {"D-pad left", SDL_CONTROLLER_BUTTON_DPAD_LEFT, -1, 0, 0, {"A"}},
      {"left stick left", -1, SDL_CONTROLLER_AXIS_LEFTX, -32768, 0, {"A"}},
      {"left stick a little left", -1, SDL_CONTROLLER_AXIS_LEFTX, -10000, 0, {}},
      {"D-pad right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT, -1, 0, 0, {"D"}},
      {"left stick right", -1, SDL_CONTROLLER_AXIS_LEFTX, 20000, 0, {"D"}},
      {"D-pad down", SDL_CONTROLLER_BUTTON_DPAD_DOWN, -1, 0, 0, {"S"}},
      {"left stick down", -1, SDL_CONTROLLER_AXIS_LEFTY, 32767, 0, {"S"}},
      {"left stick half down", -1, SDL_CONTROLLER_AXIS_LEFTY, 20000, 0, {}},
      {"south button", SDL_CONTROLLER_BUTTON_A, -1, 0, 0, {"Space"}},
      {"right shoulder", SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, -1, 0, 0, {"LButton"}},
      {"right trigger", -1, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767, -32768, {"LButton"}},
      {"right trigger touched", -1, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -20000, -32768, {}},
      {"west button", SDL_CONTROLLER_BUTTON_X, -1, 0, 0, {"R"}},
      {"left trigger", -1, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767, -32768, {"R"}},
      {"Start", SDL_CONTROLLER_BUTTON_START, -1, 0, 0, {"Esc"}},
      {"Back", SDL_CONTROLLER_BUTTON_BACK, -1, 0, 0, {"F1"}},
      {"east button", SDL_CONTROLLER_BUTTON_B, -1, 0, 0, {}},
      {"north button", SDL_CONTROLLER_BUTTON_Y, -1, 0, 0, {}},
      {"left shoulder", SDL_CONTROLLER_BUTTON_LEFTSHOULDER, -1, 0, 0, {}},
      {"D-pad up", SDL_CONTROLLER_BUTTON_DPAD_UP, -1, 0, 0, {}},
      {"right stick", -1, SDL_CONTROLLER_AXIS_RIGHTX, 32767, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    if (c.Button >= 0) SDL_JoystickSetVirtualButton(pad, c.Button, 1);
    if (c.Axis >= 0) SDL_JoystickSetVirtualAxis(pad, c.Axis, static_cast<Sint16>(c.Value));
    Tick();
    EXPECT_EQ(KeysHeld(), c.Held);
    if (c.Button >= 0) SDL_JoystickSetVirtualButton(pad, c.Button, 0);
    if (c.Axis >= 0) SDL_JoystickSetVirtualAxis(pad, c.Axis, c.Rest);
    Tick();
    EXPECT_EQ(KeysHeld(), std::set<std::string>{});
  }
}

TEST_F(Gamepads, TheGameSeesThePadInItsInputSnapshot) {
  SDL_Joystick* pad = Plug("Test pad");
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX, 32767);
  const SDL_Point p = Tick();
  TInput input;
  input.Update(TPoint{p.x, p.y}, 0);
  EXPECT_TRUE(input.Jump.bState);
  EXPECT_TRUE(input.Fire1.bState);
  EXPECT_FALSE(input.Left.bState);
  EXPECT_GT(input.MouseX.iState, 320);
  EXPECT_EQ(input.MouseY.iState, 240);
}

TEST_F(Gamepads, TheRightStickSteersThePointerUntilTheMouseMoves) {
  SDL_Joystick* pad = Plug("Test pad");
  // Within the dead zone the mouse keeps the pointer.
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX, 6000);
  EXPECT_EQ(Tick(320, 240).x, 320);

  // Full tilt crosses half the width in 30 ticks and stops at the edge.
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX, 32767);
  SDL_Point p{};
  for (int i = 0; i < 15; ++i) p = Tick(320, 240);
  EXPECT_EQ(p.x, 480);
  EXPECT_EQ(p.y, 240);
  for (int i = 0; i < 15; ++i) p = Tick(320, 240);
  EXPECT_EQ(p.x, 640);
  EXPECT_EQ(Tick(320, 240).x, 640);

  // Let go, the pointer stays where the stick left it while the mouse rests.
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX, 0);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_RIGHTY, -32768);
  p = Tick(320, 240);
  EXPECT_EQ(p.x, 640);
  EXPECT_LT(p.y, 240);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_RIGHTY, 0);
  const SDL_Point rest = Tick(320, 240);
  EXPECT_EQ(Tick(320, 240).y, rest.y);

  // The mouse moves: it has the pointer again, and the stick next starts from there.
  p = Tick(100, 50);
  EXPECT_EQ(p.x, 100);
  EXPECT_EQ(p.y, 50);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX, -32768);
  p = Tick(100, 50);
  EXPECT_LT(p.x, 100);
  EXPECT_GT(p.x, 80);
}

TEST_F(Gamepads, ControllersPlugInAndOutWhileTheGameRuns) {
  SDL_Joystick* first = Plug("First pad");
  SDL_JoystickSetVirtualButton(first, SDL_CONTROLLER_BUTTON_A, 1);
  Tick();
  EXPECT_TRUE(platform::KeyDown(vkSpace));

  Unplug(first);
  Tick();
  EXPECT_FALSE(platform::KeyDown(vkSpace));

  SDL_Joystick* second = Plug("Second pad");
  SDL_JoystickSetVirtualButton(second, SDL_CONTROLLER_BUTTON_START, 1);
  Tick();
  EXPECT_TRUE(platform::KeyDown(vkEscape));
  EXPECT_FALSE(platform::KeyDown(vkSpace));
}

TEST_F(Gamepads, AControllerWithoutAMappingIsReportedOnceAndIgnored) {
  ::testing::internal::CaptureStderr();
  SDL_Joystick* odd = Plug("Odd stick", SDL_JOYSTICK_TYPE_FLIGHT_STICK);
  for (int b = 0; b < SDL_JoystickNumButtons(odd); ++b) SDL_JoystickSetVirtualButton(odd, b, 1);
  SDL_JoystickSetVirtualAxis(odd, 0, -32768);
  Tick();
  Tick();
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "Grimhollow: the game controller \"Odd stick\" has no known button mapping; it is ignored\n");
  EXPECT_EQ(KeysHeld(), std::set<std::string>{});

  // A mapped pad beside it works as usual.
  SDL_Joystick* pad = Plug("Test pad");
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_X, 1);
  Tick();
  EXPECT_EQ(KeysHeld(), std::set<std::string>{"R"});
}

}  // namespace
