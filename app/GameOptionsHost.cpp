#include "app/GameOptionsHost.h"

#include "app/MainForm.h"
#include "engine/Notice.h"
#include "engine/Settings.h"
#include "engine/Sound.h"
#include "game/FixedTexts.h"
#include "game/Game.h"
#include "platform/Window.h"
#include "render/uOGL.h"

void FullScreenFollowed(bool AFullScreen) {
  FullScreen = AFullScreen;
  if (Settings) Settings->SetValue("Window", "FullScreen", AFullScreen);
}

bool SetFullScreenMode(bool AFullScreen) {
  if (AFullScreen == FullScreen) return true;
  if (!platform::SetFullScreenForm(AFullScreen)) {
    ShowNotice(cFullScreenFailedNotice.Text());
    return false;
  }
  FullScreenFollowed(AFullScreen);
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

int32_t TGameOptionsHost::MusicVolume() const { return Sound ? Sound->MusicPercent() : csDefaultMusicPercent; }

void TGameOptionsHost::SetMusicVolume(int32_t APercent) {
  if (Sound) Sound->SetMusicPercent(APercent);
}

bool TGameOptionsHost::Muted() const { return Sound && Sound->Muted(); }

void TGameOptionsHost::SetMuted(bool AMuted) {
  if (Sound) Sound->SetMuted(AMuted);
}

bool TGameOptionsHost::FullScreen() const { return ::FullScreen; }

bool TGameOptionsHost::SetFullScreen(bool AFullScreen) { return SetFullScreenMode(AFullScreen); }

namespace {

TPresentChoice PresentOf(TDrawingChoice AChoice) {
  switch (AChoice) {
    case dcGL: return pcGL;
    case dcSoftware: return pcCPU;
    default: return pcAuto;
  }
}

}  // namespace

bool TGameOptionsHost::OffersDrawing(TDrawingChoice AChoice) const {
  return AChoice == dcAuto || (OGL && OGL->OffersPresent(AChoice == dcSoftware ? ppCPU : ppGL));
}

TDrawingChoice TGameOptionsHost::Drawing() const {
  if (!OGL || !OGL->HasContext()) return DrawingAtStart;
  for (const TDrawingChoice c : {dcAuto, dcGL, dcSoftware})
    if (PresentOf(c) == OGL->PresentChoice()) return c;
  return dcAuto;
}

// The renderer switches from the next frame on.
bool TGameOptionsHost::SetDrawing(TDrawingChoice AChoice) { return OGL && OGL->ChoosePresent(PresentOf(AChoice)); }
