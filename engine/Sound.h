#pragma once
// The sound table: every ".wav" of the pack, in directory order, each with one channel of
// its own; id 0 is the empty slot. Plus loose samples that the intro loads itself.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/NameIndex.h"
#include "engine/Stream.h"

struct TSoundItem {
  std::string Name;
  uint32_t SampleID = 0;
  uint32_t Channel = 0;

  bool LoadFromStream(TMemoryStream& AStream, bool Looped);
  void Play(float APan, float AVolume);
  void Pan(float APan);
  void Volume(float AVolume);
};

inline constexpr int32_t csDefaultMusicPercent = 70;

class TSound {
 public:
  explicit TSound(uintptr_t AHandle);
  ~TSound();
  TSound(const TSound&) = delete;
  TSound& operator=(const TSound&) = delete;

  void LoadFromStorage();
  int32_t GetIdByName(const std::string& AName) const;
  // A sound a shared level brings that the table lacks: appended, so that its id stays for the
  // run (a frame naming it then has a sound, and a skeleton's attack frame throws its bone, as
  // in its maker's game). One that an earlier shared level added takes the new bytes; the
  // table's own sounds are left as they are.
  void AddLevelSound(const std::string& AName, TMemoryStream& AStream);
  // Plays table sound AId on its own channel; ids outside 1..N play nothing.
  void Play(int32_t AId, float APan, float AVolume);

  // AName, when given, names the sound in the message of a refused header.
  uint32_t LoadSampleFromStream(TMemoryStream& AStream, bool isLooped, const std::string& AName = std::string());
  bool PlaySample(uint32_t ASampleID) { return PlaySample(ASampleID, 0.0f, 1.0f); }
  bool PlaySample(uint32_t ASampleID, float APan, float AVolume);
  void SetPan(uint32_t ASampleID, float APan);
  void SetVolume(uint32_t ASampleID, float AVolume);
  void PauseAll();
  void StartAll();
  // The player's volume over every sound: Settings [Sound] Volume, 0..100 (default 100,
  // clamped), and Muted; read at creation.
  void LoadVolumeSettings();
  // M during play: mutes or unmutes everything and keeps the choice in the settings.
  void ToggleMute();
  // The options' volume (clamped to 0..100) and mute, heard at once; the caller stores them.
  void SetVolumePercent(int32_t APercent);
  void SetMuted(bool AMuted);
  int32_t VolumePercent() const { return FVolumePercent; }
  // The music's own volume under the master one: [Sound] Music, 0..100 (default 70,
  // clamped), read with the others; heard at once, the caller stores it.
  void SetMusicPercent(int32_t APercent);
  int32_t MusicPercent() const { return FMusicPercent; }
  bool Muted() const { return FMuted; }
  // Writes msg, CR LF, "(Error code: N)" to the debugger output.
  void Error(const std::string& msg);

  std::vector<TSoundItem> Items;
  // Nothing plays while set: the game runs unheard (a proof checked behind the screen).
  bool Hushed = false;

 private:
  uintptr_t FHandle = 0;
  TNameIndex FNames;  // GetIdByName's index of Items
  TNameMap<bool> FLevelSounds;  // the names AddLevelSound appended
  // False once the device failed to open: that one report stands for every later failure.
  bool FAudioReady = true;
  int32_t FVolumePercent = 100;
  int32_t FMusicPercent = csDefaultMusicPercent;
  bool FMuted = false;

  void ApplyVolume();
};

extern TSound* Sound;
