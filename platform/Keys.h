#pragma once
// Key and mouse-button polling by Win32 virtual-key code, read from physical keys so that
// WASD stays in place on any keyboard layout.
#include <functional>

// Virtual-key codes of the controls (Win32 numbering, mapped to physical keys).
enum : int {
  vkLButton = 0x01, vkRButton = 0x02, vkReturn = 0x0D, vkEscape = 0x1B, vkSpace = 0x20,
  vkSnapshot = 0x2C, vkA = 0x41, vkD = 0x44, vkL = 0x4C, vkM = 0x4D, vkQ = 0x51, vkR = 0x52, vkS = 0x53,
  vkW = 0x57, vkF1 = 0x70
};

namespace platform {

// True while the key or mouse button with virtual-key code Vk is held down, on the keyboard
// and mouse or through a game controller's mapping.
bool KeyDown(int Vk);

// Replaces the source of key states (the headless runner and the tests feed scripted
// input this way); an empty function restores polling of the real keyboard and mouse.
using KeySource = std::function<bool(int Vk)>;
void SetKeySource(KeySource Source);

// The virtual-key code of a physical key (an SDL scancode number); 0 when it has none.
int VirtualKeyOfScancode(int Scancode);

}  // namespace platform
