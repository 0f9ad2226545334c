#include "editor/EditorKeys.h"

#include <vector>

#include "platform/Keys.h"

int TEditorKeys::LeftBracket() {
  static const int key = platform::KeyOfName("[");
  return key;
}

int TEditorKeys::RightBracket() {
  static const int key = platform::KeyOfName("]");
  return key;
}

namespace {

const std::vector<int>& WatchedKeys() {
  static const std::vector<int> keys = [] {
    std::vector<int> k = {vkLButton, vkRButton, vkMButton, vkBack, vkTab, vkReturn, vkShift, vkControl, vkEscape,
                          vkSpace, vkPrior, vkNext, vkLeft, vkUp, vkRight, vkDown, vkDelete};
    for (int c = vk0; c <= vk9; ++c) k.push_back(c);
    for (int c = vkA; c <= vkZ; ++c) k.push_back(c);
    for (int c = vkF1; c <= vkF12; ++c) k.push_back(c);
    for (int c : {TEditorKeys::LeftBracket(), TEditorKeys::RightBracket()})
      if (c > 0 && c < 512) k.push_back(c);
    return k;
  }();
  return keys;
}

}  // namespace

void TEditorKeys::Poll() {
  FOld = FNow;
  for (int key : WatchedKeys()) {
    const size_t k = Index(key);
    FNow[k] = platform::KeyDown(key);
    if (!FNow[k]) FStale[k] = false;
  }
}
