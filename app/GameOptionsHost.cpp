/*
 * Connects the options screen to the running game by passing each question or change on to the
 * service that owns the value. The host stores only DrawingAtStart itself, so the screen shows the
 * live state. Sound, the renderer and, for the full-screen form, the settings may be absent;
 * getters then answer with a default and setters do nothing or return false.
 */
#include "app/GameOptionsHost.h"

#include "app/MainForm.h"
#include "engine/Notice.h"
#include "engine/Settings.h"
#include "engine/Sound.h"
#include "game/FixedTexts.h"
#include "game/Game.h"
#include "game/TimeTrial.h"
#include "platform/Window.h"
#include "render/uOGL.h"

// Only records the form and never asks the window to change, so it can also serve as the handler
// for changes the window made by itself.
void FullScreenFollowed(bool AFullScreen) {
  FullScreen = AFullScreen;
  if (Settings) Settings->SetValue("Window", "FullScreen", AFullScreen);
}

bool SetFullScreenMode(bool AFullScreen) {
  if (AFullScreen == FullScreen) return true;
  // The window is asked first: if it refuses, the flag and the stored setting still match what is
  // on screen.
  if (!platform::SetFullScreenForm(AFullScreen)) {
    ShowNotice(cFullScreenFailedNotice.Text());
    return false;
  }
  FullScreenFollowed(AFullScreen);
  return true;
}

TLanguage TGameOptionsHost::Language() const { return CurrentLanguage(); }

void TGameOptionsHost::SetLanguage(TLanguage ALanguage) {
  // The toggle takes no target, so calling it when the language is already right would switch away
  // from it.
  if (ALanguage != CurrentLanguage()) TheGame.ToggleLanguage();
}

int32_t TGameOptionsHost::Volume() const { return Sound ? Sound->VolumePercent() : 100; }

void TGameOptionsHost::SetVolume(int32_t APercent) {
  if (Sound) Sound->SetVolumePercent(APercent);
}

int32_t TGameOptionsHost::MusicVolume() const { return Sound ? Sound->MusicPercent() : csDefaultMusicPercent; }

void TGameOptionsHost::SetMusicVolume(int32_t APercent) {
  if (Sound) Sound->SetMusicPercent(APercent);
}

bool TGameOptionsHost::Muted() const { return Sound && Sound->Muted(); }

void TGameOptionsHost::SetMuted(bool AMuted) {
  if (Sound) Sound->SetMuted(AMuted);
}

// The member hides the global flag of the same name; the :: reaches the flag.
bool TGameOptionsHost::FullScreen() const { return ::FullScreen; }

bool TGameOptionsHost::SetFullScreen(bool AFullScreen) { return SetFullScreenMode(AFullScreen); }

bool TGameOptionsHost::OffersDrawing(TPresentChoice AChoice) const {
  // Automatic is offered even without a renderer; any choice but pcCPU is checked as GL.
  return AChoice == pcAuto || (OGL && OGL->OffersPresent(AChoice == pcCPU ? ppCPU : ppGL));
}

TPresentChoice TGameOptionsHost::Drawing() const {
  // Until the renderer has a context, the choice read from the settings at the start stands in.
  return OGL && OGL->HasContext() ? OGL->PresentChoice() : DrawingAtStart;
}

// The renderer switches from the next frame on.
bool TGameOptionsHost::SetDrawing(TPresentChoice AChoice) { return OGL && OGL->ChoosePresent(AChoice); }

bool TGameOptionsHost::Ghost() const { return TimeTrial.GhostOn; }

void TGameOptionsHost::SetGhost(bool AOn) { TimeTrial.GhostOn = AOn; }
