/*
 * Keeps one chosen number that typing and stepping both change; FTyping holds a value only while
 * digits are being edited.
 */
#include "editor/OpenPrompt.h"

#include <algorithm>

#include "editor/EditorKeys.h"
#include "engine/Text.h"
#include "platform/Keys.h"

namespace {

constexpr size_t cMaxDigits = 5;

}  // namespace

void TOpenPrompt::Open(int32_t ACurrent) {
  FChoice = ACurrent;
  FTyping.reset();
}

TOpenPrompt::TAnswer TOpenPrompt::Update(const TEditorKeys& AKeys, int32_t ALast) {
  std::string typed = FTyping.value_or(std::string());
  // Digits go first, so an Enter in the same tick opens the number just typed.
  if (TypeDigits(AKeys, typed, cMaxDigits)) {
    FTyping = typed;
    if (!typed.empty()) FChoice = static_cast<int32_t>(StrToIntDef(typed, FChoice));
  }
  if (AKeys.Pressed(vkEscape)) {
    FTyping.reset();
    return oaCancel;
  }
  const int32_t step =
      (AKeys.Pressed(vkD) || AKeys.Pressed(vkRight)) - (AKeys.Pressed(vkA) || AKeys.Pressed(vkLeft));
  if (step != 0) {
    FTyping.reset();
    // A typed number may lie past ALast: from 500 with ALast 12, either step lands on 12.
    FChoice = std::clamp(FChoice + step, 0, std::max(0, ALast));
  }
  if (!AKeys.Pressed(vkReturn)) return oaWaiting;
  FTyping.reset();
  return oaOpen;
}
