#pragma once
// The keys and buttons the editor reads, taken from the game's input snapshot each tick. A key
// still held from before (the E that opened the editor, the keys of a play test, the letter
// of a Ctrl chord let go after Ctrl) does nothing until it is let go.
#include <bitset>
#include <cstddef>
#include <string>

#include "platform/Keys.h"

class TEditorKeys {
 public:
  // Takes this tick's keys from the snapshot.
  void Poll();
  bool Down(int AKey) const;
  bool Pressed(int AKey) const;
  // Let go this tick (and not held from before).
  bool Released(int AKey) const;
  // This tick's presses in the order they came, for typing (not held from before).
  platform::TypedKeys Typed() const;
  // Every key held now does nothing until let go.
  void HoldAllStale();
  void HoldStale(int AKey);
  static int LeftBracket();
  static int RightBracket();

 private:
  static bool InRange(int AKey) { return AKey > 0 && AKey < cKeyCodeCount; }
  KeyCodeSet FStale, FStaleBefore;
};

// Digits typed this tick go onto ATyped in their order (up to AMax of them), each Backspace
// takes the last one off; true when ATyped changed.
bool TypeDigits(const TEditorKeys& AKeys, std::string& ATyped, size_t AMax);
