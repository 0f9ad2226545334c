#pragma once
// The options as data: the list the options screen shows, the value of each entry and what
// choosing or changing one does. Every change is stored in the settings and saved at once.
// What lies outside the game (the sound device, the window, the renderer) is reached through
// a host, which the main window supplies and tests replace.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Language.h"
#include "render/Present.h"

class TSettings;

enum TOptionItem : uint8_t {
  oiLanguage, oiVolume, oiMusic, oiSound, oiFullScreen, oiDrawing, oiFocusPause, oiGhost, oiControls, oiBack, oiCount
};


class TOptionsHost {
 public:
  virtual ~TOptionsHost() = default;
  virtual TLanguage Language() const = 0;
  virtual void SetLanguage(TLanguage ALanguage) = 0;
  virtual int32_t Volume() const = 0;  // 0..100
  virtual void SetVolume(int32_t APercent) = 0;
  virtual int32_t MusicVolume() const = 0;  // 0..100, under the volume
  virtual void SetMusicVolume(int32_t APercent) = 0;
  virtual bool Muted() const = 0;
  virtual void SetMuted(bool AMuted) = 0;
  virtual bool FullScreen() const = 0;
  // False when the window cannot take that form.
  virtual bool SetFullScreen(bool AFullScreen) = 0;
  // Whether the renderer can present that way; the choice in effect.
  virtual bool OffersDrawing(TPresentChoice AChoice) const = 0;
  virtual TPresentChoice Drawing() const = 0;
  // False when the choice takes effect only at the next start.
  virtual bool SetDrawing(TPresentChoice AChoice) = 0;
  // The ghost of the best run shown alongside the hero, from the next frame on.
  virtual bool Ghost() const = 0;
  virtual void SetGhost(bool AOn) = 0;
};

class TOptionsModel {
 public:
  // Reads the values from the host and the settings; the first entry is selected.
  void Open(TOptionsHost& AHost, TSettings* ASettings);

  const std::vector<TOptionItem>& Items() const { return FItems; }
  size_t Selected() const { return FSelected; }
  TOptionItem SelectedItem() const { return FItems[FSelected]; }
  // Up (-1) or down (+1), wrapping round; or straight to entry AIndex (the mouse).
  void Move(int ADirection);
  void Select(size_t AIndex);

  enum TResult : uint8_t { orStay, orControls, orClose };
  // Enter, Space, A or a click: toggles, steps a value forward (the volume up to 100 and no
  // further), or opens or leaves.
  TResult Choose();
  // Left (-1) or right (+1): steps the value; the volume by 10 without wrapping.
  void Change(int ADirection);

  TLanguage Language() const { return FHost ? FHost->Language() : lnRussian; }
  int32_t Volume() const { return FHost ? FHost->Volume() : 0; }
  int32_t Music() const { return FHost ? FHost->MusicVolume() : 0; }
  bool SoundOn() const { return FHost && !FHost->Muted(); }
  bool FullScreen() const { return FHost && FHost->FullScreen(); }
  TPresentChoice Drawing() const { return FDrawing; }
  // The drawing choice stored differs from the one in effect until the next start.
  bool DrawingAtNextStart() const { return FHost && FDrawing != FHost->Drawing(); }
  bool PauseOnFocusLoss() const { return FPauseOnFocusLoss; }
  // The ghost of the best run ([Game] Ghost), shown or not from the next frame on.
  bool Ghost() const;
  // A full-screen change the window refused (reset by the next change).
  bool FullScreenRefused() const { return FFullScreenRefused; }

 private:
  void Step(TOptionItem AItem, int ADirection);
  // The volume or the music: its value now, and setting and storing one.
  int32_t Percent(TOptionItem AItem) const;
  void SetPercent(TOptionItem AItem, int32_t APercent);
  void Store(const char* ASection, const char* AKey, const char* AValue);
  void Save();

  TOptionsHost* FHost = nullptr;
  TSettings* FSettings = nullptr;
  std::vector<TOptionItem> FItems;
  size_t FSelected = 0;
  TPresentChoice FDrawing = pcAuto;
  bool FPauseOnFocusLoss = true;
  bool FFullScreenRefused = false;
};

// [Game] PauseOnFocusLoss, default on.
bool PauseOnFocusLossSetting(const TSettings* ASettings);
