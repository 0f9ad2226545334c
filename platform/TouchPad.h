#pragma once
// The controls a touch screen plays with: where they lie in the window and what the fingers
// on them hold down. Pure logic on client pixels (Y from the top) and a clock the caller
// gives, tested without SDL; platform/Touch.h feeds it the fingers.
//
// The fingers speak the game controller's vocabulary (Gamepad.h): vkA and vkD walk, vkS
// drops, vkSpace jumps, vkLButton fires, vkR reloads, vkEscape pauses and continues, on the
// pause screen vkQ, vkO and vkE stand for its keys and in the editor vkControl with vkS and
// vkF5 for saving and playing, so the input snapshot takes touch as one more controller and
// the game logic does not change.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Keys.h"

namespace platform {

// What the fingers do, chosen by the game for the screen it shows.
enum TouchMode : uint8_t {
  tmPlay,     // the walking pad, aim-and-fire on the right half, reload and pause
  tmSkip,     // any tap moves on (the intro and its about screen): a tap is Esc
  tmPointer,  // a finger is the mouse: the pointer where it touches, the left button held
  tmPause,    // the pause screen's buttons, and the mouse elsewhere
  tmEditor,   // the editor's Save (Ctrl+S) and Play (F5), and the mouse elsewhere
};

enum TouchButton : uint8_t {
  tbLeft, tbRight, tbDown, tbJump, tbJumpLeft, tbJumpRight,  // the walking pad
  tbReload, tbPause,
  tbMenu, tbContinue, tbOptions, tbEdit,  // the pause screen's Q, Esc, O and E
  tbSave, tbPlay,                          // the editor's Ctrl+S and F5
  tbCount
};

// Every key a finger can hold, for those who ask for all held keys at once.
inline constexpr int cTouchKeys[] = {vkA, vkD, vkS, vkSpace, vkLButton, vkR, vkEscape, vkQ, vkO, vkE, vkControl, vkF5};

struct TouchRect {
  int32_t X = 0, Y = 0, W = 0, H = 0;
  bool Contains(int32_t AX, int32_t AY) const { return AX >= X && AY >= Y && AX < X + W && AY < Y + H; }
};

struct TouchControl {
  TouchButton Button = tbLeft;
  TouchRect Rect;
};

// The controls of AMode in a client area of AClientW x AClientH pixels showing the picture
// at APicture, with ADensity pixels to a CSS pixel (a finger's size is in CSS pixels). The
// walking pad and the right-hand buttons go over the letterbox bars where those are wide
// enough, else over the picture's lower corners. On the pause screen ACanLeave adds its Q
// (back to the menu) and ACanEdit its E.
std::vector<TouchControl> TouchLayout(TouchMode AMode, int32_t AClientW, int32_t AClientH, TouchRect APicture,
                                      double ADensity, bool ACanLeave, bool ACanEdit);

class TTouchPad {
 public:
  // More fingers than this at once are not followed (a palm, a pocket).
  static constexpr size_t cMaxTouches = 10;
  // A tap shorter than this still holds its control this long, so that the game's next
  // snapshot sees it.
  static constexpr uint32_t cMinHoldMs = 50;

  // The screen changed: every finger lets go (a control held across it would stay stuck).
  void SetLayout(TouchMode AMode, std::vector<TouchControl> AControls, int32_t AClientW);
  void Down(int64_t AId, int32_t AX, int32_t AY, uint32_t ANowMs);
  void Move(int64_t AId, int32_t AX, int32_t AY);
  void Up(int64_t AId, uint32_t ANowMs);
  // Drops taps whose shortest hold has passed.
  void Expire(uint32_t ANowMs);
  void ReleaseAll();

  // Whether a finger holds the controller key AVk.
  bool Holds(int AVk) const;
  // Whether a finger is the mouse's left button (tmPointer, tmPause off the buttons).
  bool ClickHeld() const;
  // Where the last finger that aims or points is (or was): false before any did.
  bool Pointer(int32_t& AX, int32_t& AY) const;
  // Whether a finger holds AButton down, for drawing it pressed.
  bool Pressed(TouchButton AButton) const;
  TouchMode Mode() const { return FMode; }
  const std::vector<TouchControl>& Controls() const { return FControls; }

 private:
  enum TRole : uint8_t { trNone, trPad, trButton, trAim, trSkip, trPoint };
  struct TFinger {
    int64_t Id = 0;
    int32_t X = 0, Y = 0;
    TRole Role = trNone;
    TouchButton Button = tbLeft;  // trButton: the button it started on
    bool Lifted = false;          // let go, held on until HoldUntil
    uint32_t HoldUntil = 0;
  };

  const TouchControl* ControlAt(int32_t AX, int32_t AY) const;
  static bool PadButton(TouchButton AButton);
  // The button a finger holds now: a pad finger follows the pad; a button finger holds its
  // button while it stays on it.
  bool FingerHolds(const TFinger& AFinger, TouchButton& AButton) const;
  void KeepPointer(const TFinger& AFinger);

  TouchMode FMode = tmPlay;
  std::vector<TouchControl> FControls;
  int32_t FClientW = 0;
  std::vector<TFinger> FFingers;
  bool FHasPointer = false;
  int32_t FPointerX = 0, FPointerY = 0;
};

}  // namespace platform
