#pragma once
// The Ctrl+O prompt: which level to open next. A/D (or the arrows) step through the levels of
// the chain and one past its last for a new level; digits type any number; Enter answers it,
// Esc gives up.
#include <cstdint>
#include <optional>
#include <string>

class TEditorKeys;

class TOpenPrompt {
 public:
  enum TAnswer : uint8_t { oaWaiting, oaCancel, oaOpen };

  // Starts on level ACurrent, nothing typed.
  void Open(int32_t ACurrent);
  // One tick; ALast: the number stepping stops at (the first one the chain lacks).
  TAnswer Update(const TEditorKeys& AKeys, int32_t ALast);
  int32_t Choice() const { return FChoice; }
  const std::optional<std::string>& Typing() const { return FTyping; }

 private:
  int32_t FChoice = 0;
  std::optional<std::string> FTyping;
};
