#pragma once
// The touch screen as one more controller: the fingers SDL reports go to one TTouchPad
// (TouchPad.h), whose controls show from the first touch until the next key or mouse move.
#include <cstdint>
#include <vector>

#include "platform/TouchPad.h"

namespace platform {

// A finger went down (AKind 0), moved (1) or up (2) at AX, AY in 0..1 of the client area.
void TouchFinger(int AKind, int64_t AId, float AX, float AY);
// A key or the real mouse was used: the touch controls hide and let go.
void TouchOtherInput();
// The client area and the picture in it (both in client pixels, Y from the top).
void SetTouchArea(int32_t AClientW, int32_t AClientH, TouchRect APicture);
// What the fingers do on the screen the game shows now; cheap to call every tick.
void SetTouchMode(TouchMode AMode, bool ACanLeave, bool ACanEdit);

// While the controls show: whether a finger holds the controller key AVk, whether a finger
// is the mouse's left button, and where the pointer is (false when touch does not point).
bool TouchKeyDown(int AVk);
bool TouchClickHeld();
bool TouchPointer(int32_t& AX, int32_t& AY);

struct TouchControlView {
  TouchButton Button;
  TouchRect Rect;
  bool Pressed;
};
// The controls to draw over the frame, in client pixels; empty while they are hidden.
std::vector<TouchControlView> TouchControlsToDraw();

}  // namespace platform
