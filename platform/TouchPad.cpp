/*
 * Places the on-screen buttons for a window and turns the fingers on them into held controller
 * keys, a mouse button and a pointer. TouchLayout computes the buttons, and SetLayout installs
 * them together with the mode. Down then fixes a finger's role by what it landed on, Move updates
 * its place, and Up marks it lifted. Holds, Pressed and ClickHeld work their answers out from the
 * finger list at each call, so no key state is stored that could get out of step. A short tap
 * outlives Up and goes only when Expire is called after its hold time.
 */
#include "platform/TouchPad.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/Keys.h"

namespace platform {

namespace {

// Rounds to the nearest pixel: 44 CSS pixels at a density of 1.25 are 55.
int32_t Px(double ACss, double ADensity) { return static_cast<int32_t>(std::lround(ACss * ADensity)); }

// The controller key each button stands for; the diagonal pad cells hold two.
struct TButtonKeys {
  int First, Second;
};

// Indexed by TouchButton, so the rows must keep that enum's order. A 0 means no second key, and
// Holds refuses to be asked about 0.
constexpr TButtonKeys kKeys[tbCount] = {
    {vkA, 0}, {vkD, 0}, {vkS, 0}, {vkSpace, 0}, {vkA, vkSpace}, {vkD, vkSpace},
    {vkR, 0}, {vkEscape, 0}, {vkQ, 0}, {vkEscape, 0}, {vkO, 0}, {vkE, 0},
    {vkControl, vkS}, {vkF5, 0},
};

}  // namespace

std::vector<TouchControl> TouchLayout(TouchMode AMode, int32_t AClientW, int32_t AClientH, TouchRect APicture,
                                      double ADensity, bool ACanLeave, bool ACanEdit) {
  std::vector<TouchControl> out;
  if (AClientW <= 0 || AClientH <= 0 || AMode == tmSkip || AMode == tmPointer) return out;
  const double density = ADensity > 0 ? ADensity : 1.0;
  const int32_t margin = Px(8, density);
  const int32_t smallest = Px(44, density);
  // A button a thumb finds without looking, but no more than a fifth of the height.
  const int32_t side = std::max(Px(24, density), std::min(Px(72, density), AClientH / 5));
  const int32_t leftBar = APicture.X;
  const int32_t rightBar = AClientW - (APicture.X + APicture.W);
  const int32_t pictureBottom = APicture.Y + APicture.H;
  const int32_t pictureRight = APicture.X + APicture.W;
  auto add = [&out](TouchButton AButton, int32_t AX, int32_t AY, int32_t ASide) {
    out.push_back(TouchControl{AButton, TouchRect{AX, AY, ASide, ASide}});
  };

  // The right-hand column: in the bar when a smallest button fits there, else over the picture.
  const int32_t barSide = std::min(side, rightBar - 2 * margin);
  const bool inRightBar = barSide >= smallest;
  const int32_t rightSide = inRightBar ? barSide : side;
  const int32_t rightX = inRightBar ? pictureRight + (rightBar - rightSide) / 2 : pictureRight - margin - rightSide;

  if (AMode == tmPause) {
    std::vector<TouchButton> buttons{tbContinue};
    if (ACanLeave) buttons.push_back(tbMenu);
    buttons.push_back(tbOptions);
    if (ACanEdit) buttons.push_back(tbEdit);
    const int32_t count = static_cast<int32_t>(buttons.size());
    // Counts a margin above, below and between the buttons: four of them in a height of 140 get
    // (140 - 40) / 4 = 25 each. The floor of 1 keeps the size positive in a tiny window.
    const int32_t s = std::max(1, std::min(rightSide, (AClientH - (count + 1) * margin) / count));
    // Worked out again from s, which may be smaller than the rightSide that rightX was centred
    // for.
    const int32_t x = inRightBar ? pictureRight + (rightBar - s) / 2 : pictureRight - margin - s;
    int32_t y = (AClientH - count * s - (count - 1) * margin) / 2;
    for (TouchButton b : buttons) {
      add(b, x, y, s);
      y += s + margin;
    }
    return out;
  }

  const int32_t bottom = inRightBar ? AClientH : pictureBottom;
  // Over the picture the top button shrinks to three quarters, 72 to 54, and so covers less of it.
  const int32_t topSide = inRightBar ? rightSide : rightSide * 3 / 4;
  const int32_t topX = inRightBar ? rightX : pictureRight - margin - topSide;
  const int32_t top = (inRightBar ? 0 : APicture.Y) + margin;
  if (AMode == tmEditor) {
    add(tbPlay, topX, top, topSide);
    add(tbSave, rightX, bottom - margin - rightSide, rightSide);
    return out;
  }

  // The walking pad, three buttons across: the upper row jumps (to the left, up, to the
  // right), the middle walks, the lower drops.
  const int32_t barPad = std::min(side, (leftBar - 2 * margin) / 3);
  const bool inLeftBar = barPad >= smallest;
  const int32_t pad = inLeftBar ? barPad : side;
  const int32_t padX = inLeftBar ? (leftBar - 3 * pad) / 2 : APicture.X + margin;
  const int32_t padY = (inLeftBar ? AClientH : pictureBottom) - margin - 3 * pad;
  add(tbJumpLeft, padX, padY, pad);
  add(tbJump, padX + pad, padY, pad);
  add(tbJumpRight, padX + 2 * pad, padY, pad);
  // The cell between left and right gets no control, so a pad finger crossing the centre holds
  // nothing there.
  add(tbLeft, padX, padY + pad, pad);
  add(tbRight, padX + 2 * pad, padY + pad, pad);
  add(tbDown, padX + pad, padY + 2 * pad, pad);

  add(tbReload, rightX, bottom - margin - rightSide, rightSide);
  add(tbPause, topX, top, topSide);
  return out;
}

// Fingers still on the glass are forgotten and must come down again to count, since Move looks
// only at listed ones. The last pointer position survives.
void TTouchPad::SetLayout(TouchMode AMode, std::vector<TouchControl> AControls, int32_t AClientW) {
  FMode = AMode;
  FControls = std::move(AControls);
  FClientW = AClientW;
  ReleaseAll();
}

// The result points into FControls and is good only until the next SetLayout. Where controls
// overlap, the first added wins.
const TouchControl* TTouchPad::ControlAt(int32_t AX, int32_t AY) const {
  for (const TouchControl& c : FControls)
    if (c.Rect.Contains(AX, AY)) return &c;
  return nullptr;
}

// Relies on the walking pad's buttons standing first in TouchButton, with tbJumpRight the last of
// them.
bool TTouchPad::PadButton(TouchButton AButton) { return AButton <= tbJumpRight; }

void TTouchPad::KeepPointer(const TFinger& AFinger) {
  if (AFinger.Role != trAim && AFinger.Role != trPoint) return;
  FHasPointer = true;
  FPointerX = AFinger.X;
  FPointerY = AFinger.Y;
}

// A repeated Down for a finger still down is ignored, but an id whose earlier tap is only waiting
// out its hold may start a new entry. Such waiting taps count towards cMaxTouches too.
void TTouchPad::Down(int64_t AId, int32_t AX, int32_t AY, uint32_t ANowMs) {
  for (const TFinger& f : FFingers)
    if (f.Id == AId && !f.Lifted) return;
  if (FFingers.size() >= cMaxTouches) return;
  TFinger f;
  f.Id = AId;
  f.X = AX;
  f.Y = AY;
  f.HoldUntil = ANowMs + cMinHoldMs;
  const TouchControl* on = ControlAt(AX, AY);
  if (on) {
    f.Role = PadButton(on->Button) ? trPad : trButton;
    f.Button = on->Button;
  } else if (FMode == tmSkip) {
    f.Role = trSkip;
  } else if (FMode == tmPointer || FMode == tmPause || FMode == tmEditor) {
    f.Role = trPoint;
  } else if (AX >= FClientW / 2) {
    // In play mode a finger on the left half, off the buttons, stays trNone: it is followed but
    // holds nothing.
    f.Role = trAim;
  }
  KeepPointer(f);
  FFingers.push_back(f);
}

// The role stays as Down chose it, so an aiming finger that slides over a button goes on aiming.
void TTouchPad::Move(int64_t AId, int32_t AX, int32_t AY) {
  for (TFinger& f : FFingers) {
    if (f.Id != AId || f.Lifted) continue;
    f.X = AX;
    f.Y = AY;
    KeepPointer(f);
  }
}

// After a Down at 1000, an Up at 1200 removes the finger at once, while an Up at 1020 leaves it
// held until an Expire at 1050 or later.
void TTouchPad::Up(int64_t AId, uint32_t ANowMs) {
  for (TFinger& f : FFingers)
    if (f.Id == AId && !f.Lifted) f.Lifted = true;
  Expire(ANowMs);
}

void TTouchPad::Expire(uint32_t ANowMs) {
  // The clock may wrap: a hold is over once ANowMs has passed HoldUntil.
  FFingers.erase(std::remove_if(FFingers.begin(), FFingers.end(),
                                [ANowMs](const TFinger& f) {
                                  // The signed difference survives the wrap: with HoldUntil at 34,
                                  // just past it, a clock 6 short of wrapping gives -40 and the
                                  // tap stays; at 40 it gives 6 and the tap goes.
                                  return f.Lifted && static_cast<int32_t>(ANowMs - f.HoldUntil) >= 0;
                                }),
                 FFingers.end());
}

void TTouchPad::ReleaseAll() { FFingers.clear(); }

bool TTouchPad::FingerHolds(const TFinger& AFinger, TouchButton& AButton) const {
  if (AFinger.Role != trPad && AFinger.Role != trButton) return false;
  // A lifted tap holds what it started on; a finger down holds what it is on now.
  if (AFinger.Lifted) {
    AButton = AFinger.Button;
    return true;
  }
  const TouchControl* on = ControlAt(AFinger.X, AFinger.Y);
  if (!on) return false;
  // A pad finger may slide from one pad button to another. A button finger counts only on its own
  // button, and holds it again if it slides back.
  if (AFinger.Role == trPad ? !PadButton(on->Button) : on->Button != AFinger.Button) return false;
  AButton = on->Button;
  return true;
}

bool TTouchPad::Holds(int AVk) const {
  if (AVk == 0) return false;
  for (const TFinger& f : FFingers) {
    if (f.Role == trAim && AVk == vkLButton) return true;
    if (f.Role == trSkip && AVk == vkEscape) return true;
    TouchButton b;
    // FingerHolds sets b only when it answers true, so it must come first. A finger on tbJumpLeft
    // answers for both vkA and vkSpace.
    if (FingerHolds(f, b) && (kKeys[b].First == AVk || kKeys[b].Second == AVk)) return true;
  }
  return false;
}

// Lifted fingers count until they expire, so a quick tap still clicks. Aiming fingers are reported
// by Holds as vkLButton instead.
bool TTouchPad::ClickHeld() const {
  return std::any_of(FFingers.begin(), FFingers.end(), [](const TFinger& f) { return f.Role == trPoint; });
}

bool TTouchPad::Pointer(int32_t& AX, int32_t& AY) const {
  if (!FHasPointer) return false;
  AX = FPointerX;
  AY = FPointerY;
  return true;
}

// Compares buttons, not keys: tbPause and tbContinue share vkEscape, yet only the touched one
// shows as pressed.
bool TTouchPad::Pressed(TouchButton AButton) const {
  for (const TFinger& f : FFingers) {
    TouchButton b;
    if (FingerHolds(f, b) && b == AButton) return true;
  }
  return false;
}

}  // namespace platform
