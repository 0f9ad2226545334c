/*
 * Turns a choice or a step on the selected option into a call on the host and a write to the
 * settings. Choose and Change hand value entries to Step, which sets the new value, stores it and
 * ends in Save; its early returns leave the file unwritten. The drawing choice and the focus pause
 * are kept in the model, while the other values are read from the host when asked. Open must run
 * before SelectedItem, because the list is empty until then. Without settings, changes still act
 * but are not stored.
 */
#include "game/Options.h"

#include <algorithm>

#include "engine/Settings.h"
#include "engine/Text.h"

namespace {

constexpr int32_t cVolumeStep = 10;

}  // namespace

bool PauseOnFocusLossSetting(const TSettings* ASettings) {
  return ASettings ? ASettings->GetValue("Game", "PauseOnFocusLoss", true) : true;
}

void TOptionsModel::Open(TOptionsHost& AHost, TSettings* ASettings) {
  FHost = &AHost;
  FSettings = ASettings;
  FItems = {oiLanguage, oiVolume, oiMusic, oiSound, oiFullScreen, oiDrawing, oiFocusPause, oiGhost, oiControls, oiBack};
  FSelected = 0;
  // A stored choice wins over the one in effect, since it may still be waiting for the next start;
  // that difference is what DrawingAtNextStart reports.
  FDrawing = ASettings && ASettings->HasValue("Window", "Present")
                 ? ParsePresentChoice(ASettings->GetValue("Window", "Present", ""))
                 : AHost.Drawing();
  FPauseOnFocusLoss = PauseOnFocusLossSetting(ASettings);
  FFullScreenRefused = false;
}

bool TOptionsModel::Ghost() const { return FHost && FHost->Ghost(); }

void TOptionsModel::Move(int ADirection) {
  if (FItems.empty()) return;
  const size_t n = FItems.size();
  // Going up adds n - 1 instead of subtracting 1, which keeps the unsigned sum from wrapping below
  // zero: with ten entries, up from 0 gives (0 + 10 + 9) % 10 = 9.
  FSelected = (FSelected + n + (ADirection < 0 ? n - 1 : 1)) % n;
}

void TOptionsModel::Select(size_t AIndex) {
  if (AIndex < FItems.size()) FSelected = AIndex;
}

TOptionsModel::TResult TOptionsModel::Choose() {
  if (FItems.empty()) return orClose;
  switch (SelectedItem()) {
    case oiControls: return orControls;
    case oiBack: return orClose;
    default: Step(SelectedItem(), 1); return orStay;
  }
}

void TOptionsModel::Change(int ADirection) {
  if (FItems.empty()) return;
  const TOptionItem item = SelectedItem();
  if (item == oiControls || item == oiBack) return;
  Step(item, ADirection < 0 ? -1 : 1);
}

// The direction matters only for the two volumes and the drawing choice; the other values flip
// either way. An old full-screen refusal is forgotten first, whichever entry is stepped.
void TOptionsModel::Step(TOptionItem AItem, int ADirection) {
  if (!FHost) return;
  FFullScreenRefused = false;
  switch (AItem) {
    case oiLanguage: {
      const TLanguage next = FHost->Language() == lnEnglish ? lnRussian : lnEnglish;
      FHost->SetLanguage(next);
      Store("Game", "Language", LanguageSetting(next));
      break;
    }
    case oiVolume:
    case oiMusic: {
      // To the next multiple of the step on that side, so that a hand-set 73 goes to 80 or 70.
      const int32_t now = std::clamp(Percent(AItem), int32_t{0}, int32_t{100});
      // Upwards 73 gives (7 + 1) * 10 = 80. Downwards the division rounds up first, so 73 gives (8
      // - 1) * 10 = 70 and an exact 80 also gives 70, not 80.
      const int32_t next = ADirection > 0 ? std::min(100, (now / cVolumeStep + 1) * cVolumeStep)
                                          : std::max(0, ((now + cVolumeStep - 1) / cVolumeStep - 1) * cVolumeStep);
      if (next == now) return;
      SetPercent(AItem, next);
      break;
    }
    case oiSound: {
      const bool muted = !FHost->Muted();
      FHost->SetMuted(muted);
      if (FSettings) FSettings->SetValue("Sound", "Muted", muted);
      break;
    }
    case oiFullScreen: {
      const bool full = !FHost->FullScreen();
      // A refusal returns before the setting is written, so the stored form stays the last one
      // that worked.
      if (!FHost->SetFullScreen(full)) {
        FFullScreenRefused = true;
        return;
      }
      if (FSettings) FSettings->SetValue("Window", "FullScreen", full);
      break;
    }
    case oiDrawing: {
      // The next choice the renderer offers, round the list; auto is always offered.
      uint8_t c = FDrawing;
      // Adding pcCount - 1 steps backwards. At most pcCount steps lead once round the list, so
      // with nothing else on offer the search ends where it began and nothing is stored.
      for (int i = 0; i < pcCount; ++i) {
        c = static_cast<uint8_t>((c + (ADirection > 0 ? 1 : pcCount - 1)) % pcCount);
        if (c == pcAuto || FHost->OffersDrawing(static_cast<TPresentChoice>(c))) break;
      }
      if (c == FDrawing) return;
      FDrawing = static_cast<TPresentChoice>(c);
      FHost->SetDrawing(FDrawing);
      Store("Window", "Present", PresentChoiceName(FDrawing));
      break;
    }
    case oiFocusPause:
      FPauseOnFocusLoss = !FPauseOnFocusLoss;
      if (FSettings) FSettings->SetValue("Game", "PauseOnFocusLoss", FPauseOnFocusLoss);
      break;
    case oiGhost: {
      const bool on = !FHost->Ghost();
      FHost->SetGhost(on);
      if (FSettings) FSettings->SetValue("Game", "Ghost", on);
      break;
    }
    default: return;
  }
  Save();
}

int32_t TOptionsModel::Percent(TOptionItem AItem) const {
  return AItem == oiMusic ? FHost->MusicVolume() : FHost->Volume();
}

void TOptionsModel::SetPercent(TOptionItem AItem, int32_t APercent) {
  if (AItem == oiMusic) FHost->SetMusicVolume(APercent);
  else FHost->SetVolume(APercent);
  if (FSettings) FSettings->SetValue("Sound", AItem == oiMusic ? "Music" : "Volume", APercent);
}

void TOptionsModel::Store(const char* ASection, const char* AKey, const char* AValue) {
  if (FSettings) FSettings->SetValue(ASection, AKey, AValue);
}

void TOptionsModel::Save() {
  if (FSettings) FSettings->Save();
}
