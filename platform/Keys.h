#pragma once
// Key and mouse-button polling by Win32 virtual-key code, read from physical keys so that
// WASD stays in place on any keyboard layout.
#include <array>
#include <bitset>
#include <cstddef>
#include <functional>
#include <string>

// Virtual-key codes of the controls (Win32 numbering, mapped to physical keys). A physical
// key without a Win32 code has the code cFirstOtherKey + its SDL scancode number.
enum : int {
  vkLButton = 0x01, vkRButton = 0x02, vkMButton = 0x04, vkBack = 0x08, vkTab = 0x09, vkReturn = 0x0D,
  vkShift = 0x10, vkControl = 0x11, vkAlt = 0x12, vkEscape = 0x1B, vkSpace = 0x20, vkPrior = 0x21, vkNext = 0x22,
  vkEnd = 0x23, vkHome = 0x24, vkLeft = 0x25, vkUp = 0x26, vkRight = 0x27, vkDown = 0x28, vkSnapshot = 0x2C,
  vkDelete = 0x2E,
  vk0 = 0x30, vk1 = 0x31, vk9 = 0x39, vkA = 0x41, vkB = 0x42, vkC = 0x43, vkD = 0x44, vkE = 0x45, vkF = 0x46,
  vkG = 0x47, vkH = 0x48, vkI = 0x49, vkK = 0x4B, vkL = 0x4C, vkM = 0x4D, vkN = 0x4E, vkO = 0x4F, vkP = 0x50,
  vkQ = 0x51, vkR = 0x52, vkS = 0x53, vkV = 0x56, vkW = 0x57, vkX = 0x58, vkY = 0x59, vkZ = 0x5A, vkF1 = 0x70, vkF2 = 0x71, vkF3 = 0x72, vkF5 = 0x74, vkF6 = 0x75, vkF12 = 0x7B
};
inline constexpr int cFirstOtherKey = 0x100;
// Every key code there is: the Win32 ones and one past them for each SDL scancode.
inline constexpr int cKeyCodeCount = cFirstOtherKey + 512;
using KeyCodeSet = std::bitset<cKeyCodeCount>;

namespace platform {

// True while the key or mouse button with virtual-key code Vk is held down, on the keyboard
// and mouse or through a game controller's mapping.
bool KeyDown(int Vk);
// The same for the keyboard and mouse alone (or the scripted source), and for a game
// controller or the touch controls alone (never while a scripted source is set).
bool PhysicalKeyDown(int Vk);
bool PadKeyDown(int Vk);
// The code of a key or mouse button held down on the keyboard and mouse, or pressed there since
// the last snapshot (a mouse button first, else the lowest code); 0 when none is, or while a
// scripted source is set.
int FirstHeldKey();
// True while a scripted source replaces the real keys.
bool KeysScripted();
// Every code KeyDown answers true for (the scripted source's alone while one is set).
KeyCodeSet HeldKeys();

// Presses and releases the window's events brought since the last snapshot, so that a key or
// button pressed and let go between two snapshots still counts once. The keyboard and mouse
// apart from a game controller's buttons (under the codes they stand for). The event pump
// notes none while a scripted source is set; the codes are a fixed set, so a flood of events
// takes no memory.
struct KeyEdges {
  bool Pressed = false;
  bool Released = false;
};
void NoteKeyEvent(int Vk, bool Down);
void NotePadEvent(int Vk, bool Down);
KeyEdges KeyEdgesSinceSnapshot(int Vk);
KeyEdges PadEdgesSinceSnapshot(int Vk);
// The codes pressed since the last snapshot, on either.
KeyCodeSet PressedSinceSnapshot();
// Shift, Ctrl and Alt: down at any moment since the last snapshot counts as down, so that a
// chord let go all at once inside one tick still has its modifier.
bool IsModifierKey(int Vk);
// The codes that were down at some moment since the last snapshot: those pressed, and the
// modifiers let go.
KeyCodeSet DownSinceSnapshot();
// The keys pressed on the keyboard since the last snapshot in the order of their presses, a
// key pressed twice there twice, each with whether Shift was down with it: what a line of text
// is typed from, so that letters typed faster than the frames are drawn are neither lost nor
// reordered. Up to cMaxTypedKeys of them; more are dropped.
struct TypedKey {
  int Vk = 0;
  bool Shift = false;
};
inline constexpr size_t cMaxTypedKeys = 32;
struct TypedKeys {
  std::array<TypedKey, cMaxTypedKeys> Keys{};
  size_t Count = 0;
  void Add(TypedKey AKey) {
    if (Count < Keys.size()) Keys[Count++] = AKey;
  }
  const TypedKey* begin() const { return Keys.data(); }
  const TypedKey* end() const { return Keys.data() + Count; }
};
void NoteTypedKey(int Vk, bool Shift);
const TypedKeys& TypedSinceSnapshot();
// The snapshot took them: the next one starts afresh.
void ForgetKeyEdges();

// The name of a key code as SDL names the physical key ("A", "Space", "Left", "F12",
// "PrintScreen"), "Mouse Left", "Mouse Right", "Mouse Middle" for the buttons; empty for 0
// or a code that names no key.
std::string KeyName(int Vk);
// The key code of such a name, in any letter case; 0 when it names no key.
int KeyOfName(const std::string& Name);

// Replaces the source of key states (the headless runner and the tests feed scripted
// input this way); an empty function restores polling of the real keyboard and mouse.
using KeySource = std::function<bool(int Vk)>;
void SetKeySource(KeySource Source);

// The key code of a physical key (an SDL scancode number): its virtual-key code, or
// cFirstOtherKey + the scancode for a key without one; 0 for no key.
int VirtualKeyOfScancode(int Scancode);

}  // namespace platform
