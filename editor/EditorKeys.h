#pragma once
// The keys and buttons the editor reads, with their presses: a key counts as pressed on the
// tick it goes down. A key still held from before (the E that opened the editor, the keys of a
// play test, the letter of a Ctrl chord) does nothing until it is let go.
#include <array>
#include <cstddef>
#include <cstdint>

class TEditorKeys {
 public:
  // Reads every key once for this tick.
  void Poll();
  bool Down(int AKey) const {
    const size_t k = Index(AKey);
    return FNow[k] && !FStale[k];
  }
  bool Pressed(int AKey) const { return Down(AKey) && !FOld[Index(AKey)]; }
  // Every key held now is stale until let go.
  void HoldAllStale() { FStale = FNow; }
  void HoldStale(int AKey) {
    if (FNow[Index(AKey)]) FStale[Index(AKey)] = true;
  }
  // After Poll at opening: keys held then are no presses.
  void Settle() { FOld = FNow; }
  static int LeftBracket();
  static int RightBracket();

 private:
  static size_t Index(int AKey) { return static_cast<size_t>(AKey) & 511; }
  std::array<bool, 512> FNow{}, FOld{}, FStale{};
};
