/*
 * Answers which keys and buttons are held now and which went down or up since the last snapshot,
 * under one set of integer codes. Held state is polled from SDL and joined with what the gamepad
 * and touch code report, unless a scripted source is set, which then answers instead of them.
 * Edges are pushed in: the Note functions add to one shared latch, the SinceSnapshot functions
 * read it without clearing it, and ForgetKeyEdges empties it, so a snapshot must read what it
 * wants before it forgets. The conversions between codes and scancodes serve the polling, the held
 * sets and the names alike.
 */
#include "platform/Keys.h"

#include <SDL.h>

#include "platform/Gamepad.h"
#include "platform/Touch.h"

namespace platform {

namespace {

KeySource& Source() {
  static KeySource source;
  return source;
}

// The header writes 512 as a plain number because it does not include SDL. Were SDL's count
// larger, cFirstOtherKey + scancode could index past the end of a KeyCodeSet.
static_assert(cKeyCodeCount == cFirstOtherKey + SDL_NUM_SCANCODES);

// The sets keep one bit per code, so repeated presses merge; only Typed keeps order and repeats.
struct LatchedEdges {
  KeyCodeSet KeyPressed, KeyReleased, PadPressed, PadReleased;
  TypedKeys Typed;
};

LatchedEdges& Latched() {
  static LatchedEdges edges;
  return edges;
}

// Press and release have separate sets and neither clears the other, so a quick tap leaves both
// bits on. Code 0 means no key, and a code beyond the set would make bitset::set throw, so both
// are dropped here.
void Note(KeyCodeSet& Pressed, KeyCodeSet& Released, int Vk, bool Down) {
  if (Vk <= 0 || Vk >= cKeyCodeCount) return;
  (Down ? Pressed : Released).set(static_cast<size_t>(Vk));
}

KeyEdges EdgesOf(const KeyCodeSet& Pressed, const KeyCodeSet& Released, int Vk) {
  if (Vk <= 0 || Vk >= cKeyCodeCount) return KeyEdges{};
  return KeyEdges{Pressed.test(static_cast<size_t>(Vk)), Released.test(static_cast<size_t>(Vk))};
}

// The codes a game controller can hold.
constexpr int kPadCodes[] = {vkA,      vkD,  vkS,  vkSpace, vkLButton, vkR,      vkEscape,
                             vkF1,     vkUp, vkDown, vkLeft, vkRight,   vkReturn, vkBack};

// Win32 virtual-key code to the physical key in the US layout position.
SDL_Scancode ScancodeOf(int Vk) {
  if (Vk >= 0x41 && Vk <= 0x5A) return static_cast<SDL_Scancode>(SDL_SCANCODE_A + (Vk - 0x41));
  // SDL numbers the digit row 1 to 9 and then 0, so 0 cannot share the offset arithmetic of the
  // other digits.
  if (Vk == 0x30) return SDL_SCANCODE_0;
  if (Vk >= 0x31 && Vk <= 0x39) return static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (Vk - 0x31));
  if (Vk >= 0x70 && Vk <= 0x7B) return static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + (Vk - 0x70));
  switch (Vk) {
    case 0x08: return SDL_SCANCODE_BACKSPACE;
    case 0x09: return SDL_SCANCODE_TAB;
    case 0x0D: return SDL_SCANCODE_RETURN;
    case 0x13: return SDL_SCANCODE_PAUSE;
    case 0x1B: return SDL_SCANCODE_ESCAPE;
    case 0x20: return SDL_SCANCODE_SPACE;
    case 0x21: return SDL_SCANCODE_PAGEUP;
    case 0x22: return SDL_SCANCODE_PAGEDOWN;
    case 0x23: return SDL_SCANCODE_END;
    case 0x24: return SDL_SCANCODE_HOME;
    case 0x25: return SDL_SCANCODE_LEFT;
    case 0x26: return SDL_SCANCODE_UP;
    case 0x27: return SDL_SCANCODE_RIGHT;
    case 0x28: return SDL_SCANCODE_DOWN;
    case 0x2C: return SDL_SCANCODE_PRINTSCREEN;
    case 0x2D: return SDL_SCANCODE_INSERT;
    case 0x2E: return SDL_SCANCODE_DELETE;
    // Shift, Ctrl and Alt (0x10 to 0x12) also end here: each stands for two physical keys, so
    // callers must handle them before asking for a single scancode.
    default: return SDL_SCANCODE_UNKNOWN;
  }
}

bool ModifierDown(const Uint8* State, SDL_Scancode Left, SDL_Scancode Right) {
  return State[Left] || State[Right];
}

}  // namespace

int VirtualKeyOfScancode(int Scancode) {
  const auto sc = static_cast<SDL_Scancode>(Scancode);
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return 0x41 + (sc - SDL_SCANCODE_A);
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return 0x31 + (sc - SDL_SCANCODE_1);
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return 0x70 + (sc - SDL_SCANCODE_F1);
  switch (sc) {
    case SDL_SCANCODE_0: return 0x30;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return 0x0D;
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT: return 0x10;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL: return 0x11;
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT: return 0x12;
    default: break;
  }
  // Searches ScancodeOf instead of keeping a second table, so both directions agree: the left
  // arrow is found at 0x25. A new case there outside 0x08 to 0x2E would not be found by this loop.
  for (int vk = 0x08; vk <= 0x2E; ++vk)
    if (ScancodeOf(vk) == sc && sc != SDL_SCANCODE_UNKNOWN) return vk;
  // The comma key, scancode 54, has no code above and becomes 256 + 54 = 310.
  if (sc > SDL_SCANCODE_UNKNOWN && sc < SDL_NUM_SCANCODES) return cFirstOtherKey + sc;
  return 0;
}

namespace {

struct NamedCode {
  const char* Name;
  int Vk;
};
// Keys that SDL names by side, or not at all, under the one code the game polls; and the
// comma keys, whose SDL names would not survive a comma list.
constexpr NamedCode kOwnNames[] = {{"Mouse Left", vkLButton}, {"Mouse Right", vkRButton}, {"Mouse Middle", vkMButton},
                                   {"Shift", 0x10},            {"Ctrl", 0x11},             {"Alt", 0x12},
                                   {"Comma", cFirstOtherKey + SDL_SCANCODE_COMMA},
                                   {"Keypad Comma", cFirstOtherKey + SDL_SCANCODE_KP_COMMA}};

SDL_Scancode ScancodeOfCode(int Vk) {
  if (Vk >= cFirstOtherKey && Vk < cFirstOtherKey + SDL_NUM_SCANCODES)
    return static_cast<SDL_Scancode>(Vk - cFirstOtherKey);
  return ScancodeOf(Vk);
}

}  // namespace

std::string KeyName(int Vk) {
  // These come first because ScancodeOf has no answer for the mouse buttons or the modifiers,
  // which would otherwise get an empty name.
  for (const NamedCode& n : kOwnNames)
    if (n.Vk == Vk) return n.Name;
  const SDL_Scancode sc = ScancodeOfCode(Vk);
  if (sc == SDL_SCANCODE_UNKNOWN) return "";
  return SDL_GetScancodeName(sc);
}

int KeyOfName(const std::string& Name) {
  if (Name.empty()) return 0;
  for (const NamedCode& n : kOwnNames)
    if (SDL_strcasecmp(n.Name, Name.c_str()) == 0) return n.Vk;
  SDL_Scancode sc = SDL_GetScancodeFromName(Name.c_str());
  // Names of the key's meaning ("Escape" and the like) that are not scancode names.
  if (sc == SDL_SCANCODE_UNKNOWN) {
    const SDL_Keycode key = SDL_GetKeyFromName(Name.c_str());
    if (key != SDLK_UNKNOWN) sc = SDL_GetScancodeFromKey(key);
  }
  // An unknown scancode gives 0 here. Sided names fold together: "Left Shift" gives 0x10, which
  // KeyName then calls "Shift".
  return VirtualKeyOfScancode(sc);
}

namespace {

bool KeyboardOrMouseDown(int Vk) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
  if (Vk == 0x01 || Vk == 0x02 || Vk == 0x04) {
    const Uint32 buttons = SDL_GetMouseState(nullptr, nullptr);
    // A finger on a screen of lists and buttons is the left button.
    if (Vk == 0x01) return (buttons & SDL_BUTTON(SDL_BUTTON_LEFT)) || TouchClickHeld();
    if (Vk == 0x02) return buttons & SDL_BUTTON(SDL_BUTTON_RIGHT);
    return buttons & SDL_BUTTON(SDL_BUTTON_MIDDLE);
  }
  const Uint8* state = SDL_GetKeyboardState(nullptr);
  switch (Vk) {
    case 0x10: return ModifierDown(state, SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT);
    case 0x11: return ModifierDown(state, SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL);
    case 0x12: return ModifierDown(state, SDL_SCANCODE_LALT, SDL_SCANCODE_RALT);
    default: break;
  }
  const SDL_Scancode sc = ScancodeOfCode(Vk);
  if (sc == SDL_SCANCODE_UNKNOWN) return false;
  // VirtualKeyOfScancode folds the keypad's Enter into 0x0D, so polling that code has to look at
  // both keys.
  if (Vk == 0x0D) return state[SDL_SCANCODE_RETURN] || state[SDL_SCANCODE_KP_ENTER];
  return state[sc] != 0;
}

}  // namespace

bool KeyDown(int Vk) {
  if (Source()) return Source()(Vk);
  return KeyboardOrMouseDown(Vk) || GamepadKeyDown(Vk) || TouchKeyDown(Vk);
}

bool PhysicalKeyDown(int Vk) {
  if (Source()) return Source()(Vk);
  return KeyboardOrMouseDown(Vk);
}

// A scripted key is reported by PhysicalKeyDown alone, so it counts as coming from one device, not
// two.
bool PadKeyDown(int Vk) { return !Source() && (GamepadKeyDown(Vk) || TouchKeyDown(Vk)); }

namespace {

// The keyboard's and the mouse's own held codes.
KeyCodeSet KeyboardAndMouseHeld() {
  KeyCodeSet held;
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return held;
  for (int vk : {vkLButton, vkRButton, vkMButton})
    if (KeyboardOrMouseDown(vk)) held.set(static_cast<size_t>(vk));
  int numKeys = 0;
  const Uint8* state = SDL_GetKeyboardState(&numKeys);
  for (int sc = SDL_SCANCODE_A; sc < numKeys && sc < SDL_NUM_SCANCODES; ++sc)
    if (state[sc])
      if (const int code = VirtualKeyOfScancode(sc)) held.set(static_cast<size_t>(code));
  return held;
}

}  // namespace

int FirstHeldKey() {
  if (Source()) return 0;
  // The latch adds a key tapped and already let go; pad presses are left out.
  const KeyCodeSet held = KeyboardAndMouseHeld() | Latched().KeyPressed;
  for (int vk : {vkLButton, vkRButton, vkMButton})
    if (held.test(static_cast<size_t>(vk))) return vk;
  for (size_t code = 1; code < held.size(); ++code)
    if (held.test(code)) return static_cast<int>(code);
  return 0;
}

bool KeysScripted() { return static_cast<bool>(Source()); }

KeyCodeSet HeldKeys() {
  KeyCodeSet held;
  if (Source()) {
    for (int vk = 1; vk < cKeyCodeCount; ++vk)
      if (Source()(vk)) held.set(static_cast<size_t>(vk));
    return held;
  }
  held = KeyboardAndMouseHeld();
  // Only the listed codes are asked for. A code newly handled by PadHolds must join kPadCodes too,
  // or KeyDown would report it while this set lacks it.
  for (int vk : kPadCodes)
    if (GamepadKeyDown(vk)) held.set(static_cast<size_t>(vk));
  for (int vk : cTouchKeys)
    if (TouchKeyDown(vk)) held.set(static_cast<size_t>(vk));
  return held;
}

void NoteKeyEvent(int Vk, bool Down) { Note(Latched().KeyPressed, Latched().KeyReleased, Vk, Down); }

void NotePadEvent(int Vk, bool Down) { Note(Latched().PadPressed, Latched().PadReleased, Vk, Down); }

KeyEdges KeyEdgesSinceSnapshot(int Vk) { return EdgesOf(Latched().KeyPressed, Latched().KeyReleased, Vk); }

KeyEdges PadEdgesSinceSnapshot(int Vk) { return EdgesOf(Latched().PadPressed, Latched().PadReleased, Vk); }

KeyCodeSet PressedSinceSnapshot() { return Latched().KeyPressed | Latched().PadPressed; }

bool IsModifierKey(int Vk) { return Vk == vkShift || Vk == vkControl || Vk == vkAlt; }

KeyCodeSet DownSinceSnapshot() {
  KeyCodeSet down = PressedSinceSnapshot();
  // With Ctrl held from an earlier tick, then S pressed and both let go within this one, Ctrl
  // shows only as a release; without this step the chord would be read as a plain S.
  for (int vk : {vkShift, vkControl, vkAlt})
    if (Latched().KeyReleased.test(static_cast<size_t>(vk))) down.set(static_cast<size_t>(vk));
  return down;
}

void NoteTypedKey(int Vk, bool Shift) {
  if (Vk > 0 && Vk < cKeyCodeCount) Latched().Typed.Add(TypedKey{Vk, Shift});
}

// This refers to the latch itself, so ForgetKeyEdges empties it under the caller: copy it first if
// it is needed afterwards.
const TypedKeys& TypedSinceSnapshot() { return Latched().Typed; }

void ForgetKeyEdges() { Latched() = LatchedEdges{}; }

// Changes only where held state comes from; edges already latched stay until ForgetKeyEdges.
void SetKeySource(KeySource ASource) { Source() = std::move(ASource); }

}  // namespace platform
