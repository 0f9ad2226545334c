/*
 * Chooses a module and hands its bytes to the mixer. TMusic::Play settles the name, reads it
 * through the storage and calls StartMusicModule, which reports a refusal. TMusic remembers both
 * the request and the chosen track, so repeated calls leave the music running.
 */
#include "engine/Music.h"

#include <cstdio>

#include "engine/Storage.h"
#include "engine/Text.h"
#include "platform/Audio.h"
#include "platform/Paths.h"

bool IsMusicResName(const std::string& AName) {
  for (const char* ext : {".xm", ".it", ".mod", ".s3m"}) {
    const std::string suffix(ext);
    if (AName.size() > suffix.size() && SameText(std::string_view(AName).substr(AName.size() - suffix.size()), suffix))
      return true;
  }
  return false;
}

std::vector<std::string> MusicTrackNames(TStorage& AStorage) {
  std::vector<std::string> names;
  for (const std::string& name : AStorage.ResourceNames())
    if (IsMusicResName(name)) names.push_back(name);
  return names;
}

bool StartMusicModule(const std::string& AName, const uint8_t* ABytes, size_t ASize) {
  const std::string problem = platform::audio::MusicPlay(ABytes, ASize, csMusicFade);
  if (problem.empty()) return true;
  platform::DebugOutput(AName + ": " + problem + "; the music stays silent");
  return false;
}

void TMusic::Play(TStorage* AStorage, const std::string& AResName, const std::string& AFallback) {
  // Compares the request as made, before any fallback, so repeating a missing name does not repeat
  // its message.
  if (FStarted && AResName == FAsked && AFallback == FFallback) return;
  FAsked = AResName;
  FFallback = AFallback;
  std::string name = AResName;
  if (!name.empty() && AStorage && !AFallback.empty() && !SameText(name, AFallback) && !AStorage->HasRes(name)) {
    platform::DebugOutput("no music track \"" + name + "\"; playing " + AFallback + " instead");
    name = AFallback;
  }
  // Two missing names with one fallback end up on the same track, which plays on without a
  // restart.
  if (FStarted && SameText(name, FTrack)) return;
  FStarted = true;
  // Set before the read, so a track that fails is not tried again by the same request.
  FTrack = name;
  TMemoryStream stream;
  if (name.empty() || !AStorage || !AStorage->GetRes(name, stream)) {
    platform::audio::MusicStop(csMusicFade);
    return;
  }
  const std::string shown = AStorage->ModFileOf(name).empty() ? name : AStorage->ModFileOf(name);
  StartMusicModule(shown, stream.Data.data(), stream.Data.size());
}

void TMusic::Duck(bool ADucked) { platform::audio::SetMusicDucked(ADucked); }
