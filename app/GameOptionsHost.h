#pragma once
// What the options screen changes outside the game: the sound, the window's form, the way
// frames are presented and the best run's ghost, for the running game.
#include "game/Options.h"

class TGameOptionsHost : public TOptionsHost {
 public:
  TLanguage Language() const override;
  void SetLanguage(TLanguage ALanguage) override;
  int32_t Volume() const override;
  void SetVolume(int32_t APercent) override;
  int32_t MusicVolume() const override;
  void SetMusicVolume(int32_t APercent) override;
  bool Muted() const override;
  void SetMuted(bool AMuted) override;
  bool FullScreen() const override;
  bool SetFullScreen(bool AFullScreen) override;
  bool OffersDrawing(TPresentChoice AChoice) const override;
  TPresentChoice Drawing() const override;
  bool SetDrawing(TPresentChoice AChoice) override;
  bool Ghost() const override;
  void SetGhost(bool AOn) override;

  // [Window] Present as the renderer read it at the start.
  TPresentChoice DrawingAtStart = pcAuto;
};

// Enters or leaves the full-screen form; false, with the notice on screen, when the window
// cannot. Alt+Enter, the options and the start in full screen all come here.
bool SetFullScreenMode(bool AFullScreen);
// The flag, the options and Settings.ini take the form the window has now: after a change
// the game asked for, and when the window took or left it by itself (a browser's own Esc or
// F11), so that they follow what the player sees.
void FullScreenFollowed(bool AFullScreen);
