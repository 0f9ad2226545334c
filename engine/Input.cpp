#include "engine/Input.h"

#include "platform/Keys.h"

TInput Input;

void TInputElement::UpdateState(bool ANewState) {
  bStateOld = bState;
  bState = ANewState;
}

void TInputElement::UpdateState(int32_t ANewState) {
  iStateOld = iState;
  iState = ANewState;
}

void TInputElement::CoolDown() {
  if (Delay > 0) --Delay;
}

bool TInputElement::isKeyUp() const { return bStateOld && !bState; }

bool TInputElement::isMoved() const { return iState != iStateOld; }

bool TInputElement::isPressed(int32_t ADelay) {
  if (!bState || Delay != 0) return false;
  Delay = ADelay;
  return true;
}

bool TInputElement::isPressedUp(int32_t ADelay) {
  if (!isKeyUp() || Delay != 0) return false;
  Delay = ADelay;
  return true;
}

void TInput::Update(TPoint AMouseCoord, int32_t AMouseWheelDelta) {
  using platform::KeyDown;
  // The second key of a control is asked only while the first is up.
  Fire1.UpdateState(KeyDown(vkLButton));
  Jump.UpdateState(KeyDown(vkW) || KeyDown(vkSpace));
  Right.UpdateState(KeyDown(vkD));
  Down.UpdateState(KeyDown(vkS));
  Left.UpdateState(KeyDown(vkA));
  Reload.UpdateState(KeyDown(vkR) || KeyDown(vkRButton));
  Pause.UpdateState(KeyDown(vkF1) || KeyDown(vkEscape));
  PrintScreen.UpdateState(KeyDown(vkSnapshot));
  ToMenu.UpdateState(KeyDown(vkQ));
  Language.UpdateState(KeyDown(vkL));

  MouseX.UpdateState(AMouseCoord.X);
  MouseY.UpdateState(AMouseCoord.Y);
  MouseWheelDelta = AMouseWheelDelta;

  for (TInputElement* e : {&Fire1, &Jump, &Right, &Down, &Left, &Reload, &Pause, &PrintScreen, &ToMenu, &Language})
    e->CoolDown();
}
