#include "engine/Input.h"

#include "engine/KeyBindings.h"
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

namespace {

bool ControlDown(const TKeyBindings& ABindings, TControl AControl) {
  // The second key of a control is asked only while the first is up.
  for (int key : ABindings.Keys(AControl))
    if (key != 0 && platform::PhysicalKeyDown(key)) return true;
  for (int key : ControlPadKeys(AControl))
    if (key != 0 && platform::PadKeyDown(key)) return true;
  return false;
}

bool FixedDown(std::initializer_list<int> AKeys, int APadKey) {
  for (int key : AKeys)
    if (platform::PhysicalKeyDown(key)) return true;
  return platform::PadKeyDown(APadKey);
}

}  // namespace

void TInput::Update(TPoint AMouseCoord, int32_t AMouseWheelDelta) {
  static const TKeyBindings defaults;
  Update(AMouseCoord, AMouseWheelDelta, platform::KeysScripted() ? defaults : KeyBindings);
}

void TInput::Update(TPoint AMouseCoord, int32_t AMouseWheelDelta, const TKeyBindings& ABindings) {
  Fire1.UpdateState(ControlDown(ABindings, ctFire));
  Jump.UpdateState(ControlDown(ABindings, ctJump));
  Right.UpdateState(ControlDown(ABindings, ctRight));
  Down.UpdateState(ControlDown(ABindings, ctDown));
  Left.UpdateState(ControlDown(ABindings, ctLeft));
  Reload.UpdateState(ControlDown(ABindings, ctReload));
  Pause.UpdateState(ControlDown(ABindings, ctPause));
  PrintScreen.UpdateState(ControlDown(ABindings, ctScreenshot));
  ToMenu.UpdateState(ControlDown(ABindings, ctToMenu));
  Language.UpdateState(ControlDown(ABindings, ctLanguage));
  Options.UpdateState(FixedDown({vkO}, 0));
  ListUp.UpdateState(FixedDown({vkW, vkUp}, vkUp));
  ListDown.UpdateState(FixedDown({vkS, vkDown}, vkDown));
  ListLeft.UpdateState(FixedDown({vkA, vkLeft}, vkLeft));
  ListRight.UpdateState(FixedDown({vkD, vkRight}, vkRight));
  ListChoose.UpdateState(FixedDown({vkReturn, vkSpace}, vkReturn));
  ListBack.UpdateState(FixedDown({vkEscape, vkBack}, vkBack));
  ListClick.UpdateState(FixedDown({vkLButton}, 0));
  Edit.UpdateState(FixedDown({vkE}, 0));
  HeldKey.UpdateState(static_cast<int32_t>(platform::FirstHeldKey()));

  MouseX.UpdateState(AMouseCoord.X);
  MouseY.UpdateState(AMouseCoord.Y);
  MouseWheelDelta = AMouseWheelDelta;

  for (TInputElement* e : {&Fire1, &Jump, &Right, &Down, &Left, &Reload, &Pause, &PrintScreen, &ToMenu, &Language,
                           &Options, &ListUp, &ListDown, &ListLeft, &ListRight, &ListChoose, &ListBack, &ListClick})
    e->CoolDown();
}
