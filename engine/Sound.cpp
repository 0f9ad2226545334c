/*
 * Loads the pack's ".wav" resources into a table of samples, plays them by index and passes volume
 * and mute settings to the audio layer. FNames maps a name to its index in Items, and that index
 * is the id callers hold, so entries keep their places. The constructor starts the audio layer
 * before loading samples and applies the volumes last; it reads Storage and Settings, which must
 * be set by then for stored sounds and volumes to take effect. The volume and mute setters update
 * a field and then call ApplyVolume.
 */
#include "engine/Sound.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Settings.h"
#include "engine/Storage.h"
#include "engine/Text.h"
#include "platform/Audio.h"
#include "platform/Paths.h"

TSound* Sound = nullptr;

namespace {

float ClampPan(float APan) {
  // NaN fails both comparisons, so it is tested by name and takes the lower limit; 1.0 becomes
  // 0.9.
  if (std::isnan(APan) || APan < -0.9f) return -0.9f;
  if (APan > 0.9f) return 0.9f;
  return APan;
}

// The sample handle of a whole sound file read from the stream's position; 0 when the
// stream is empty or the layer refuses the data.
uint32_t LoadSample(TMemoryStream& AStream, bool Looped, const std::string& AName) {
  if (AStream.Position >= AStream.Size()) return 0;
  const uint8_t* data = AStream.Data.data() + AStream.Position;
  const size_t length = AStream.Size() - AStream.Position;
  // The rest of the stream counts as one sound and is marked as read, so a second load from it
  // finds nothing.
  AStream.Position = AStream.Size();
  return platform::audio::SampleLoad(data, length, Looped, EscapeForMessage(AName));
}

}  // namespace

bool TSoundItem::LoadFromStream(TMemoryStream& AStream, bool Looped) {
  if (AStream.Position >= AStream.Size()) return false;
  SampleID = LoadSample(AStream, Looped, Name);
  // A channel is asked for only when there is a sample; a refused load leaves SampleID at 0.
  if (SampleID != 0) Channel = platform::audio::SampleGetChannel(SampleID);
  return SampleID != 0;
}

void TSoundItem::Play(float APan, float AVolume) {
  // Pan and volume are set before the start, so the sound begins with them.
  platform::audio::SetPan(Channel, APan);
  platform::audio::SetVolume(Channel, AVolume);
  platform::audio::ChannelPlay(Channel);
}

void TSoundItem::Pan(float APan) { platform::audio::SetPan(SampleID, ClampPan(APan)); }

void TSoundItem::Volume(float AVolume) { platform::audio::SetVolume(SampleID, AVolume); }

TSound::TSound(uintptr_t AHandle) : FHandle(AHandle) {
  if (!platform::audio::Init(platform::audio::MixRate)) {
    // Error prints nothing once FAudioReady is false, so it has to come first. Construction goes
    // on without audio, and names still resolve to ids.
    Error("Error initializing audio!");
    FAudioReady = false;
  }
  Items.clear();
  LoadFromStorage();
  LoadVolumeSettings();
}

TSound::~TSound() {
  platform::audio::Free();
  Items.clear();
}

void TSound::LoadFromStorage() {
  // Slot 0 holds an empty item, so real ids start at 1; Play and AddLevelSound rely on this.
  Items.assign(1, TSoundItem{});
  FNames.Clear();
  if (!Storage) return;
  const int32_t count = Storage->GetResList(".wav");
  // A copy, so the loop does not depend on ResList staying unchanged while GetRes runs.
  const std::vector<std::string> names = Storage->ResList;
  for (int32_t i = 0; i < count && i < static_cast<int32_t>(names.size()); ++i) {
    TMemoryStream stream;
    Storage->GetRes(names[i], stream);
    TSoundItem item;
    item.Name = names[i];
    item.LoadFromStream(stream, ContainsText(names[i], "(Loop)"));
    // The id is the size before the push, so these two lines must keep their order. A sound that
    // failed to load still takes its slot and name.
    FNames.Add(item.Name, static_cast<int32_t>(Items.size()));
    Items.push_back(item);
  }
}

void TSound::AddLevelSound(const std::string& AName, TMemoryStream& AStream) {
  const int32_t known = FNames.Find(AName);
  // A name loaded from the pack keeps its sound; only names added by an earlier call here may be
  // replaced.
  if (known > 0 && !FLevelSounds.count(AName)) return;
  TSoundItem item;
  item.Name = AName;
  item.LoadFromStream(AStream, ContainsText(AName, "(Loop)"));
  if (known > 0) {
    // Reusing the slot keeps ids already handed out pointing at this name.
    Items[static_cast<size_t>(known)] = item;
    return;
  }
  FLevelSounds.emplace(AName, true);
  FNames.Add(AName, static_cast<int32_t>(Items.size()));
  Items.push_back(item);
}

int32_t TSound::GetIdByName(const std::string& AName) const {
  const std::string name = Trim(AName);
  // A blank name answers -1, an id that Play ignores.
  return name.empty() ? -1 : FNames.Find(name);
}

void TSound::Play(int32_t AId, float APan, float AVolume) {
  // Ids outside the table are silently skipped, so callers can pass on a failed lookup unchecked.
  if (Hushed || AId < 1 || AId >= static_cast<int32_t>(Items.size())) return;
  Items[AId].Play(APan, AVolume);
}

uint32_t TSound::LoadSampleFromStream(TMemoryStream& AStream, bool isLooped, const std::string& AName) {
  // Tested here too, so that an empty stream gives 0 without the error message a refused one gets.
  if (AStream.Position >= AStream.Size()) return 0;
  const uint32_t sample = LoadSample(AStream, isLooped, AName);
  if (sample == 0) Error("Error loading sample!");
  return sample;
}

bool TSound::PlaySample(uint32_t ASampleID, float APan, float AVolume) {
  if (Hushed || ASampleID == 0) return false;
  const uint32_t channel = platform::audio::SampleGetChannel(ASampleID);
  platform::audio::SetPan(channel, APan);
  platform::audio::SetVolume(channel, AVolume);
  if (platform::audio::ChannelPlay(channel)) return true;
  Error("Error playing sample!");
  return false;
}

void TSound::SetPan(uint32_t ASampleID, float APan) {
  if (!platform::audio::SetPan(ASampleID, ClampPan(APan))) Error("Pan error!");
}

void TSound::SetVolume(uint32_t ASampleID, float AVolume) {
  if (!platform::audio::SetVolume(ASampleID, AVolume)) Error("Volume error!");
}

void TSound::LoadVolumeSettings() {
  // These defaults stand when there is no settings store. Stored percents are clamped, so 250 is
  // taken as 100.
  FVolumePercent = 100;
  FMusicPercent = csDefaultMusicPercent;
  FMuted = false;
  if (Settings) {
    FVolumePercent = std::clamp(Settings->GetValue("Sound", "Volume", int32_t{100}), int32_t{0}, int32_t{100});
    FMusicPercent =
        std::clamp(Settings->GetValue("Sound", "Music", csDefaultMusicPercent), int32_t{0}, int32_t{100});
    FMuted = Settings->GetValue("Sound", "Muted", false);
  }
  ApplyVolume();
}

void TSound::ToggleMute() {
  FMuted = !FMuted;
  // Only the toggle stores its result; SetMuted and the percent setters leave Settings alone.
  if (Settings) Settings->SetValue("Sound", "Muted", FMuted);
  ApplyVolume();
}

void TSound::SetVolumePercent(int32_t APercent) {
  FVolumePercent = std::clamp(APercent, int32_t{0}, int32_t{100});
  ApplyVolume();
}

void TSound::SetMusicPercent(int32_t APercent) {
  FMusicPercent = std::clamp(APercent, int32_t{0}, int32_t{100});
  ApplyVolume();
}

void TSound::SetMuted(bool AMuted) {
  FMuted = AMuted;
  ApplyVolume();
}

void TSound::ApplyVolume() {
  // Muting zeroes the master volume and leaves FVolumePercent as it was, so unmuting brings the
  // old level back; 40 percent is passed as 0.4.
  platform::audio::SetMasterVolume(FMuted ? 0.0f : FVolumePercent / 100.0f);
  platform::audio::SetMusicVolume(FMusicPercent / 100.0f);
}

void TSound::PauseAll() { platform::audio::Pause(); }

void TSound::StartAll() { platform::audio::Start(); }

void TSound::Error(const std::string& msg) {
  // Without a working audio layer each call could fail, so messages stop after the one from the
  // constructor.
  if (!FAudioReady) return;
  platform::DebugOutput(msg + "\r\n(Error code: " + std::to_string(platform::audio::LastError()) + ")");
}
