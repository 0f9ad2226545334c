/*
 * Turns the platform's key state and key edges into one snapshot per Update. Poll merges all keys
 * of a control into one result, which UpdateState compares with the previous snapshot; the code
 * sets do the same for single keys. Both read the same platform edges, which are forgotten only
 * once everything has used them. HoldOver silences what is down now, in the elements and the code
 * sets alike, until it is let go.
 */
#include "engine/Input.h"

#include <utility>

#include "engine/KeyBindings.h"
#include "platform/Keys.h"

TInput Input;

void TInputElement::UpdateState(bool ANewState, bool ARepressed) {
  // The snapshot that finds the key up still reads as up with no old state, so letting go of a
  // held-over key reports no key-up either.
  if (HeldOver) {
    HeldOver = ANewState;
    bState = bStateOld = bRepressed = false;
    HeldTicks = 0;
    return;
  }
  bStateOld = bState;
  bState = ANewState;
  // Counts only when both snapshots read down; otherwise the plain change of state already shows
  // the press.
  bRepressed = ARepressed && bStateOld && bState;
  HeldTicks = !bState ? 0 : Pressed() ? 1 : HeldTicks + 1;
}

bool TInputElement::Repeats() const {
  constexpr int32_t cRepeatAfter = 30, cRepeatEvery = 8;
  // The press answers at HeldTicks 1, the repeats at 38, 46, 54 and so on.
  return Pressed() || (bState && HeldTicks > cRepeatAfter && (HeldTicks - cRepeatAfter) % cRepeatEvery == 0);
}

void TInputElement::UpdateState(int32_t ANewState) {
  iStateOld = iState;
  iState = ANewState;
}

void TInputElement::CoolDown() {
  if (Delay > 0) --Delay;
}

bool TInputElement::isKeyUp() const { return (bStateOld && !bState) || bRepressed; }

bool TInputElement::isMoved() const { return iState != iStateOld; }

// Asking has an effect: a true answer starts the delay, which isPressedUp shares. After
// isPressed(5), further asks get false until CoolDown has run five times.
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

struct TPolled {
  bool Down = false;
  bool Repressed = false;  // one of its keys let go and pressed again since the last snapshot

  void Latch(platform::KeyEdges AEdges, bool AModifier = false) {
    // A press counts as down even if the key is up again by now. A modifier counts as down on its
    // release edge too.
    Down = Down || AEdges.Pressed || (AModifier && AEdges.Released);
    // Both edges must come from the same key; one key let go while another is pressed is no new
    // press.
    Repressed = Repressed || (AEdges.Pressed && AEdges.Released);
  }
};

template <typename TKeys, typename TPadKeys>
TPolled Poll(const TKeys& AKeys, const TPadKeys& APadKeys) {
  TPolled p;
  // Edges are collected from all keys first, as Repressed may come from any of them; the present
  // state is asked only if no edge has set Down.
  for (int key : AKeys) p.Latch(platform::KeyEdgesSinceSnapshot(key), platform::IsModifierKey(key));
  for (int key : APadKeys) p.Latch(platform::PadEdgesSinceSnapshot(key));
  // The second key of a control is asked only while the first is up.
  for (int key : AKeys)
    if (!p.Down && key != 0) p.Down = platform::PhysicalKeyDown(key);
  for (int key : APadKeys)
    if (!p.Down && key != 0) p.Down = platform::PadKeyDown(key);
  return p;
}

void Set(TInputElement& AElement, TPolled APolled) { AElement.UpdateState(APolled.Down, APolled.Repressed); }

void SetControl(TInputElement& AElement, const TKeyBindings& ABindings, TControl AControl) {
  Set(AElement, Poll(ABindings.Keys(AControl), ControlPadKeys(AControl)));
}

void SetFixed(TInputElement& AElement, std::initializer_list<int> AKeys, int APadKey) {
  Set(AElement, Poll(AKeys, std::initializer_list<int>{APadKey}));
}

}  // namespace

void TInput::Update(TPoint AMouseCoord, int32_t AMouseWheelDelta) {
  static const TKeyBindings defaults;
  Update(AMouseCoord, AMouseWheelDelta, platform::KeysScripted() ? defaults : KeyBindings);
}

void TInput::Update(TPoint AMouseCoord, int32_t AMouseWheelDelta, const TKeyBindings& ABindings) {
  SetControl(Fire1, ABindings, ctFire);
  SetControl(Jump, ABindings, ctJump);
  SetControl(Right, ABindings, ctRight);
  SetControl(Down, ABindings, ctDown);
  SetControl(Left, ABindings, ctLeft);
  SetControl(Reload, ABindings, ctReload);
  SetControl(Pause, ABindings, ctPause);
  SetControl(PrintScreen, ABindings, ctScreenshot);
  SetControl(ToMenu, ABindings, ctToMenu);
  SetControl(Language, ABindings, ctLanguage);
  // The touch screen's pause buttons stand for O and E; no game controller has them.
  SetFixed(Options, {vkO}, vkO);
  SetFixed(ListUp, {vkW, vkUp}, vkUp);
  SetFixed(ListDown, {vkS, vkDown}, vkDown);
  SetFixed(ListLeft, {vkA, vkLeft}, vkLeft);
  SetFixed(ListRight, {vkD, vkRight}, vkRight);
  SetFixed(ListChoose, {vkReturn, vkSpace}, vkReturn);
  SetFixed(ListBack, {vkEscape, vkBack}, vkBack);
  SetFixed(ListClick, {vkLButton}, 0);
  SetFixed(Edit, {vkE}, vkE);
  HeldKey.UpdateState(static_cast<int32_t>(platform::FirstHeldKey()));

  FKeysOld = FKeys;
  FKeysRepressed.reset();
  const KeyCodeSet pressed = platform::PressedSinceSnapshot();
  // Joins the keys held now with those down at some time since the last snapshot, so a short tap
  // is in the set for one tick.
  FKeys = platform::HeldKeys() | platform::DownSinceSnapshot();
  for (size_t code = 0; pressed.any() && code < pressed.size(); ++code)
    if (pressed.test(code) && FKeys.test(code)) {
      // The sets alone can't show a key let go and pressed again between two snapshots, so the
      // edges are asked for keys that are down in both.
      const platform::KeyEdges k = platform::KeyEdgesSinceSnapshot(static_cast<int>(code));
      const platform::KeyEdges p = platform::PadEdgesSinceSnapshot(static_cast<int>(code));
      if (((k.Pressed && k.Released) || (p.Pressed && p.Released)) && FKeysOld.test(code)) FKeysRepressed.set(code);
    }
  // The order matters. The old mask first clears FKeysOld, so a held-over key let go now gives no
  // KeyReleased; then the mask shrinks to keys still down, and those are hidden from this
  // snapshot.
  FKeysOld &= ~FKeysHeldOver;
  FKeysHeldOver &= FKeys;
  FKeys &= ~FKeysHeldOver;
  FKeysRepressed &= ~FKeysHeldOver;
  FTyped = platform::TypedKeys{};
  if (platform::KeysScripted()) {
    // KeyPressed reads the sets masked above, so this must follow them. Keys pressed in the same
    // tick come in the order of their codes.
    for (int code = 1; code < cKeyCodeCount; ++code)
      if (KeyPressed(code)) FTyped.Add(platform::TypedKey{code, KeyDown(vkShift)});
  } else {
    for (const platform::TypedKey& key : platform::TypedSinceSnapshot())
      if (!FKeysHeldOver.test(static_cast<size_t>(key.Vk))) FTyped.Add(key);
  }
  // Must stay after the last reader of the edges, or short presses would be missing from whatever
  // reads later.
  platform::ForgetKeyEdges();

  MouseX.UpdateState(AMouseCoord.X);
  MouseY.UpdateState(AMouseCoord.Y);
  MouseWheelDelta = AMouseWheelDelta;

  // Delays run down here, once per Update, so one set after this Update first shrinks in the next.
  for (TInputElement* e : {&Fire1, &Jump, &Right, &Down, &Left, &Reload, &Pause, &PrintScreen, &ToMenu, &Language,
                           &Options, &ListUp, &ListDown, &ListLeft, &ListRight, &ListChoose, &ListBack, &ListClick})
    e->CoolDown();
}

void TInput::HoldOver() {
  for (TInputElement* e : {&Fire1, &Jump, &Right, &Down, &Left, &Reload, &Pause, &PrintScreen, &ToMenu, &Language,
                           &Options, &ListUp, &ListDown, &ListLeft, &ListRight, &ListChoose, &ListBack, &ListClick,
                           &Edit})
    e->HeldOver = e->bState;
  // The elements and the code sets are asked separately, so each needs its own mark.
  FKeysHeldOver = FKeys;
}

void SetScriptedKeys(platform::KeySource ASource) { platform::SetKeySource(std::move(ASource)); }
