#pragma once
// The per-tick snapshot of the player's controls. Keys are polled by virtual-key code
// through the platform layer at the moment of Update.
#include <cstdint>

#include "engine/Values.h"
#include "platform/Keys.h"

struct TInputElement {
  bool bState = false;
  bool bStateOld = false;
  int32_t iState = 0;
  int32_t iStateOld = 0;
  int32_t Delay = 0;

  void UpdateState(bool ANewState);
  void UpdateState(int32_t ANewState);
  void CoolDown();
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

  // The controls by the player's KeyBindings; by their defaults while a scripted source
  // feeds the keys (the runner and recorded demos name controls by their first default key).
  void Update(TPoint AMouseCoord, int32_t AMouseWheelDelta);
  void Update(TPoint AMouseCoord, int32_t AMouseWheelDelta, const TKeyBindings& ABindings);
};

extern TInput Input;
