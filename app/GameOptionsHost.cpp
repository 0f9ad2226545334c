#include "app/GameOptionsHost.h"

#include "app/MainForm.h"
#include "engine/Notice.h"
#include "engine/Settings.h"
#include "engine/Sound.h"
#include "game/FixedTexts.h"
#include "game/Game.h"
#include "platform/Window.h"

bool SetFullScreenMode(bool AFullScreen) {
  if (AFullScreen == FullScreen) return true;
  if (!platform::SetFullScreenForm(AFullScreen)) {
    ShowNotice(cFullScreenFailedNotice.Text());
    return false;
  }
  FullScreen = AFullScreen;
  return true;
}

TLanguage TGameOptionsHost::Language() const { return CurrentLanguage(); }

void TGameOptionsHost::SetLanguage(TLanguage ALanguage) {
  if (ALanguage != CurrentLanguage()) TheGame.ToggleLanguage();
}

int32_t TGameOptionsHost::Volume() const { return Sound ? Sound->VolumePercent() : 100; }

void TGameOptionsHost::SetVolume(int32_t APercent) {
  if (Sound) Sound->SetVolumePercent(APercent);
}

bool TGameOptionsHost::Muted() const { return Sound && Sound->Muted(); }

void TGameOptionsHost::SetMuted(bool AMuted) {
  if (Sound) Sound->SetMuted(AMuted);
}

bool TGameOptionsHost::FullScreen() const { return ::FullScreen; }

bool TGameOptionsHost::SetFullScreen(bool AFullScreen) { return SetFullScreenMode(AFullScreen); }

// The renderer presents through OpenGL; the stored choice is read at the next start.
bool TGameOptionsHost::OffersDrawing(TDrawingChoice AChoice) const { return AChoice != dcSoftware; }

TDrawingChoice TGameOptionsHost::Drawing() const { return DrawingAtStart; }

bool TGameOptionsHost::SetDrawing(TDrawingChoice) { return false; }
