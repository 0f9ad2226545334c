#pragma once
// An options host for tests: the language is the game's own, the volumes are kept, and the
// rest (sound, full screen, drawing, the ghost) stays as it is whatever the screen asks.
#include <cstdint>

#include "game/Options.h"

namespace testing_support {

class FixedOptionsHost : public TOptionsHost {
 public:
  TLanguage Language() const override { return CurrentLanguage(); }
  void SetLanguage(TLanguage A) override { SetStartLanguage(A); }
  int32_t Volume() const override { return Vol; }
  void SetVolume(int32_t A) override { Vol = A; }
  int32_t MusicVolume() const override { return MusicVol; }
  void SetMusicVolume(int32_t A) override { MusicVol = A; }
  bool Muted() const override { return false; }
  void SetMuted(bool) override {}
  bool FullScreen() const override { return false; }
  bool SetFullScreen(bool) override { return true; }
  bool OffersDrawing(TPresentChoice) const override { return true; }
  TPresentChoice Drawing() const override { return pcAuto; }
  bool SetDrawing(TPresentChoice) override { return true; }
  bool Ghost() const override { return true; }
  void SetGhost(bool) override {}
  int32_t Vol = 70, MusicVol = 70;
};

}  // namespace testing_support
