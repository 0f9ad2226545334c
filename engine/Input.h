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

struct TInput {
  TInputElement Jump, Down, Left, Right, Reload, Fire1, MouseX, MouseY, Pause, PrintScreen;
  // Q on the pause screen: leave the level for the menu.
  TInputElement ToMenu;
  TInputElement Language;  // L: switches the language of the texts
  int32_t MouseWheelDelta = 0;

  void Update(TPoint AMouseCoord, int32_t AMouseWheelDelta);
};

extern TInput Input;
