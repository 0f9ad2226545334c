#pragma once
// Game controllers, seen by the game only as the keys and the pointer of the keyboard and
// mouse: the left stick or the D-pad walks (A, D) and drops (S), the south button jumps
// (Space), the right trigger or shoulder fires (left mouse button), the west button or the
// left trigger reloads (R), Start is Esc and Back is F1; the right stick steers the pointer.
// In lists the D-pad is also the arrow keys, A is Enter and B is Backspace.
#include <cstdint>

namespace platform {

// Starts SDL's game-controller support (false, with a line on stderr, when it cannot).
bool StartGamepads();
// Closes every open controller; before SDL shuts down.
void StopGamepads();

// Call once per update tick: opens controllers plugged in since the last call (a controller
// without a known mapping is reported once and ignored), drops those unplugged, and lets the
// right stick steer the pointer. X, Y come in as the mouse's position on a Width x Height
// screen and go out as the pointer the game should see: the stick takes the pointer from
// where it is and moves it up to half the screen width in 30 ticks; as soon as the mouse
// moves, the mouse has it again.
void UpdateGamepads(int32_t& X, int32_t& Y, int32_t Width, int32_t Height);

// True while a controller holds the key or mouse button with virtual-key code Vk.
bool GamepadKeyDown(int Vk);
// A controller's button (an SDL_GameControllerButton) went down or up: noted as the codes it
// stands for, so that a press between two snapshots counts (see NotePadEvent).
void NotePadButton(int Button, bool Down);

}  // namespace platform
