#include "platform/Gamepad.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "platform/Keys.h"
#include "platform/Paths.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// SDL gives every browser gamepad its "Standard Gamepad" layout, even one whose buttons the
// browser itself could not place (a mapping other than "standard"); that one is ignored here as
// an unknown controller is on the desktop. SDL names a pad by the browser's id, trimmed.
EM_JS(int, BrowserPadIsStandard, (const char* Name), {
  const name = UTF8ToString(Name);
  const pads = navigator.getGamepads ? Array.from(navigator.getGamepads()) : [];
  return pads.some(function (pad) {
    if (!pad || pad.mapping !== 'standard') return false;
    const id = pad.id.trim();
    return id === name || id.endsWith(name);
  }) ? 1 : 0;
});
#endif

namespace platform {

namespace {

bool HasKnownMapping(int DeviceIndex) {
  if (!SDL_IsGameController(DeviceIndex)) return false;
#ifdef __EMSCRIPTEN__
  const char* name = SDL_JoystickNameForIndex(DeviceIndex);
  return name && BrowserPadIsStandard(name);
#else
  return true;
#endif
}

// Stick and trigger positions run from -32768 to 32767 (triggers 0 to 32767).
constexpr int WalkThreshold = 16000;
// Further than walking, so that a stick pushed a little down while walking does not drop.
constexpr int DropThreshold = 24000;
constexpr int TriggerThreshold = 16000;
// A right stick resting slightly off centre must not creep the pointer.
constexpr int AimDeadZone = 8000;
// At full tilt the pointer crosses half the screen width in this many ticks (half a second).
constexpr double TicksToHalfWidth = 30.0;

// PointerX and PointerY count only while PadHasPointer is true; they are doubles so that the
// fractions of a pixel a small tilt adds each tick are not rounded away. MouseX and MouseY hold
// the mouse position of the previous tick once MouseSeen is set.
struct PadState {
  bool Started = false;
  std::vector<SDL_GameController*> Open;
  std::set<SDL_JoystickID> Ignored;  // reported once: no known mapping, or could not open
  bool PadHasPointer = false;
  double PointerX = 0.0, PointerY = 0.0;
  bool MouseSeen = false;
  int32_t MouseX = 0, MouseY = 0;
};

PadState& State() {
  static PadState state;
  return state;
}

SDL_JoystickID InstanceOf(SDL_GameController* Pad) {
  return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(Pad));
}

void Ignore(PadState& S, SDL_JoystickID Id, int DeviceIndex, const std::string& Why) {
  const char* name = SDL_JoystickNameForIndex(DeviceIndex);
  DebugOutput(std::string("Grimhollow: the game controller \"") + (name ? name : "unnamed") + "\" " + Why +
              "; it is ignored");
  // SDL gives a device a new instance id each time it is plugged in, so a replugged controller
  // gets another try and another report.
  S.Ignored.insert(Id);
}

void SyncDevices(PadState& S) {
  std::erase_if(S.Open, [](SDL_GameController* Pad) {
    if (SDL_GameControllerGetAttached(Pad)) return false;
    SDL_GameControllerClose(Pad);
    return true;
  });
  const int count = SDL_NumJoysticks();
  for (int i = 0; i < count; ++i) {
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
    if (id < 0 || S.Ignored.count(id)) continue;
    if (std::any_of(S.Open.begin(), S.Open.end(), [id](SDL_GameController* Pad) { return InstanceOf(Pad) == id; }))
      continue;
    if (!HasKnownMapping(i)) {
      Ignore(S, id, i, "has no known button mapping");
      continue;
    }
    if (SDL_GameController* pad = SDL_GameControllerOpen(i)) S.Open.push_back(pad);
    else Ignore(S, id, i, std::string("cannot be opened (") + SDL_GetError() + ")");
  }
}

bool Button(SDL_GameController* Pad, SDL_GameControllerButton B) { return SDL_GameControllerGetButton(Pad, B) != 0; }

int Axis(SDL_GameController* Pad, SDL_GameControllerAxis A) { return SDL_GameControllerGetAxis(Pad, A); }

// SDL's Y axes grow downwards, so dropping tests for a large positive value and up for a large
// negative one. One button may answer to two codes: A is both Space and Return.
bool PadHolds(SDL_GameController* Pad, int Vk) {
  switch (Vk) {
    case vkA:  // walk left
      return Button(Pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT) || Axis(Pad, SDL_CONTROLLER_AXIS_LEFTX) <= -WalkThreshold;
    case vkD:  // walk right
      return Button(Pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT) || Axis(Pad, SDL_CONTROLLER_AXIS_LEFTX) >= WalkThreshold;
    case vkS:  // drop
      return Button(Pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN) || Axis(Pad, SDL_CONTROLLER_AXIS_LEFTY) >= DropThreshold;
    case vkSpace:  // jump
      return Button(Pad, SDL_CONTROLLER_BUTTON_A);
    case vkLButton:  // fire
      return Button(Pad, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER) ||
             Axis(Pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) >= TriggerThreshold;
    case vkR:  // reload
      return Button(Pad, SDL_CONTROLLER_BUTTON_X) || Axis(Pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT) >= TriggerThreshold;
    case vkEscape:  // pause
      return Button(Pad, SDL_CONTROLLER_BUTTON_START);
    case vkF1:  // help
      return Button(Pad, SDL_CONTROLLER_BUTTON_BACK);
    // Lists such as the options: the D-pad or the left stick moves, A chooses, B goes back.
    case vkUp:
      return Button(Pad, SDL_CONTROLLER_BUTTON_DPAD_UP) || Axis(Pad, SDL_CONTROLLER_AXIS_LEFTY) <= -DropThreshold;
    // The arrows reuse the walking and dropping tests, thresholds included: a stick pushed down to
    // 20000 is not yet a down arrow, as DropThreshold is 24000.
    case vkDown: return PadHolds(Pad, vkS);
    case vkLeft: return PadHolds(Pad, vkA);
    case vkRight: return PadHolds(Pad, vkD);
    case vkReturn: return Button(Pad, SDL_CONTROLLER_BUTTON_A);
    case vkBack: return Button(Pad, SDL_CONTROLLER_BUTTON_B);
    default: return false;
  }
}

// A stick position as -1 .. 1, 0 inside the dead zone, rising from there to full tilt.
double AimOf(int Value) {
  const int magnitude = std::abs(Value);
  if (magnitude <= AimDeadZone) return 0.0;
  // Measuring from the edge of the dead zone avoids a jump there: 20000 gives 12000 / 24767, about
  // 0.48. The limit of 1.0 is for -32768, whose magnitude is one more than 32767.
  const double v = std::min(1.0, static_cast<double>(magnitude - AimDeadZone) / (32767 - AimDeadZone));
  return Value < 0 ? -v : v;
}

// A mouse that moved since the last tick takes the pointer back first, then a tilted stick may
// claim it. When both move in one tick the stick therefore wins, but starts from the mouse's new
// position.
void SteerPointer(PadState& S, int32_t& X, int32_t& Y, int32_t Width, int32_t Height) {
  if (S.MouseSeen && (X != S.MouseX || Y != S.MouseY)) S.PadHasPointer = false;
  S.MouseSeen = true;
  // The mouse's own position is kept, before X and Y are overwritten below; storing the stick's
  // pointer here would look like a mouse movement on the next tick.
  S.MouseX = X;
  S.MouseY = Y;
  double dx = 0.0, dy = 0.0;
  for (SDL_GameController* pad : S.Open) {
    dx += AimOf(Axis(pad, SDL_CONTROLLER_AXIS_RIGHTX));
    dy += AimOf(Axis(pad, SDL_CONTROLLER_AXIS_RIGHTY));
  }
  if (dx != 0.0 || dy != 0.0) {
    if (!S.PadHasPointer) {
      S.PadHasPointer = true;
      S.PointerX = X;
      S.PointerY = Y;
    }
    // On a screen 1280 wide this is 640 / 30, about 21.3 pixels a tick. The vertical step uses it
    // too, so equal tilts move equally far both ways, and the sum over several controllers is held
    // to one full tilt.
    const double speed = Width / 2.0 / TicksToHalfWidth;
    S.PointerX = std::clamp(S.PointerX + std::clamp(dx, -1.0, 1.0) * speed, 0.0, static_cast<double>(Width));
    S.PointerY = std::clamp(S.PointerY + std::clamp(dy, -1.0, 1.0) * speed, 0.0, static_cast<double>(Height));
  }
  // Letting go of the stick does not give the pointer up: it stays where it was left until the
  // mouse moves.
  if (S.PadHasPointer) {
    X = static_cast<int32_t>(std::lround(S.PointerX));
    Y = static_cast<int32_t>(std::lround(S.PointerY));
  }
}

}  // namespace

bool StartGamepads() {
  PadState& s = State();
  // SDL counts subsystem starts, so a repeated call must not start it again: StopGamepads quits it
  // just once.
  if (s.Started) return true;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    DebugOutput(std::string("Grimhollow: game controllers are not available: ") + SDL_GetError());
    return false;
  }
  s.Started = true;
  return true;
}

void StopGamepads() {
  PadState& s = State();
  for (SDL_GameController* pad : s.Open) SDL_GameControllerClose(pad);
  // Read before the reset below clears it; the controllers are closed while the subsystem is still
  // running.
  const bool started = s.Started;
  s = PadState{};
  if (started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void UpdateGamepads(int32_t& X, int32_t& Y, int32_t Width, int32_t Height) {
  PadState& s = State();
  if (!s.Started) return;
  SyncDevices(s);
  SteerPointer(s, X, Y, Width, Height);
}

void NotePadButton(int Button, bool Down) {
  struct ButtonCodes {
    SDL_GameControllerButton Button;
    int Codes[2];
  };
  // The buttons of PadHolds; the sticks and triggers are positions, read at the snapshot.
  static constexpr ButtonCodes kButtons[] = {
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, {vkA, vkLeft}},   {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, {vkD, vkRight}},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, {vkS, vkDown}},   {SDL_CONTROLLER_BUTTON_DPAD_UP, {vkUp, 0}},
      {SDL_CONTROLLER_BUTTON_A, {vkSpace, vkReturn}},     {SDL_CONTROLLER_BUTTON_B, {vkBack, 0}},
      {SDL_CONTROLLER_BUTTON_X, {vkR, 0}},                {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, {vkLButton, 0}},
      {SDL_CONTROLLER_BUTTON_START, {vkEscape, 0}},       {SDL_CONTROLLER_BUTTON_BACK, {vkF1, 0}}};
  for (const ButtonCodes& b : kButtons)
    if (b.Button == Button)
      for (int code : b.Codes)
        if (code) NotePadEvent(code, Down);
}

bool GamepadKeyDown(int Vk) {
  for (SDL_GameController* pad : State().Open)
    if (PadHolds(pad, Vk)) return true;
  return false;
}

}  // namespace platform
