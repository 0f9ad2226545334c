#pragma once
// The per-tick snapshot of the player's controls. Keys are polled by virtual-key code
// through the platform layer at the moment of Update; a key pressed at any moment since the
// previous Update counts as down in this one, so a press shorter than a tick is never lost.
#include <cstdint>

#include "engine/Values.h"
#include "platform/Keys.h"

struct TInputElement {
  bool bState = false;
  bool bStateOld = false;
  // Down at this snapshot and the one before, but let go and pressed again in between: a new
  // press although the state never showed up.
  bool bRepressed = false;
  int32_t iState = 0;
  int32_t iStateOld = 0;
  int32_t Delay = 0;
  int32_t HeldTicks = 0;  // snapshots in a row it has been down since its last press, this one included
  bool HeldOver = false;  // reads up until it is let go (see TInput::HoldOver)

  void UpdateState(bool ANewState, bool ARepressed = false);
  void UpdateState(int32_t ANewState);
  void CoolDown();
  // Edges of this tick: pressed (down now, up before or pressed anew) and let go (up now after
  // down, or let go before a new press).
  bool Pressed() const { return (bState && !bStateOld) || bRepressed; }
  // Key repeat for lists: true at the press, again after half a second held, then every eighth
  // of a second.
  bool Repeats() const;
  bool isKeyUp() const;
  bool isMoved() const;
  bool isPressed(int32_t ADelay);
  bool isPressedUp(int32_t ADelay);
};

class TKeyBindings;

struct TInput {
  TInputElement Jump, Down, Left, Right, Reload, Fire1, MouseX, MouseY, Pause, PrintScreen;
  // Q on the pause screen: leave the level for the menu.
  TInputElement ToMenu;
  TInputElement Language;  // L: switches the language of the texts
  // Lists such as the options, on fixed keys: W/S or the arrows move, Enter or Space
  // chooses, Esc or Backspace goes back; O opens the options. A game controller's D-pad,
  // A and B do the same.
  TInputElement Options, ListUp, ListDown, ListLeft, ListRight, ListChoose, ListBack;
  TInputElement ListClick;  // the left mouse button, whatever fires
  TInputElement Edit;       // E on the pause screen: edit the level being played, where the game allows it
  // A key or mouse button held down, for "press the new key" (iState; 0: none).
  TInputElement HeldKey;
  int32_t MouseWheelDelta = 0;

  // Any key or mouse button by its code (platform/Keys.h), on the keyboard and mouse or through
  // a game controller, with the same latch: down in this snapshot, pressed this tick, let go
  // this tick.
  bool KeyDown(int Vk) const { return InRange(Vk) && FKeys.test(static_cast<size_t>(Vk)); }
  bool KeyPressed(int Vk) const { return InRange(Vk) && (Repressed(Vk) || (KeyDown(Vk) && !WasDown(Vk))); }
  bool KeyReleased(int Vk) const { return InRange(Vk) && (Repressed(Vk) || (!KeyDown(Vk) && WasDown(Vk))); }

  // The controls by the player's KeyBindings; by their defaults while a scripted source
  // feeds the keys (the runner and recorded demos name controls by their first default key).
  void Update(TPoint AMouseCoord, int32_t AMouseWheelDelta);
  void Update(TPoint AMouseCoord, int32_t AMouseWheelDelta, const TKeyBindings& ABindings);
  // Every key down now reads up until it is let go: the key that closed one screen must not
  // also act on the next (the Esc that leaves the editor would pause the level at once).
  void HoldOver();
  // The keys pressed since the last snapshot in the order they were pressed, for typing a line
  // (platform::TypedSinceSnapshot); from a scripted source, those pressed this tick by their codes.
  const platform::TypedKeys& Typed() const { return FTyped; }

 private:
  static bool InRange(int Vk) { return Vk > 0 && Vk < cKeyCodeCount; }
  bool WasDown(int Vk) const { return FKeysOld.test(static_cast<size_t>(Vk)); }
  bool Repressed(int Vk) const { return FKeysRepressed.test(static_cast<size_t>(Vk)); }
  KeyCodeSet FKeys, FKeysOld, FKeysRepressed, FKeysHeldOver;
  platform::TypedKeys FTyped;
};

extern TInput Input;

// Keys read as held while ASource says so, instead of the keyboard (a script playing the game);
// nullptr gives the keyboard back.
void SetScriptedKeys(platform::KeySource ASource);
