#pragma once
// The soundtrack: tracker modules (.xm, .it, .mod, .s3m) of the pack or the mod folder,
// played as the mixer's music voice. A module is read when it is asked for, one at a time.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class TStorage;

// The cross-fade between two tracks, seconds.
inline constexpr float csMusicFade = 1.0f;

// True for a resource name the music may play: ending in .xm, .it, .mod or .s3m.
bool IsMusicResName(const std::string& AName);
// Every track GetRes answers for (the pack's, then the mod folder's additions).
std::vector<std::string> MusicTrackNames(TStorage& AStorage);

// Starts the module in Bytes under the name AName, cross-fading from the music playing.
// Bytes that are no module the game can play give one line on stderr naming AName, and
// the music fades to silence; false then.
bool StartMusicModule(const std::string& AName, const uint8_t* ABytes, size_t ASize);

class TMusic {
 public:
  // Plays track AResName unless it is the one asked for last: AFallback when the pack and
  // the mod folder have no AResName (said on stderr), silence when the module is refused.
  // An empty name fades the music out.
  void Play(TStorage* AStorage, const std::string& AResName, const std::string& AFallback = std::string());
  // The name last asked for (after the fallback), empty in silence.
  const std::string& Track() const { return FTrack; }
  // Ducked (while the game is paused), the music plays about 10 dB softer.
  void Duck(bool ADucked);

 private:
  std::string FAsked, FFallback, FTrack;
  bool FStarted = false;
};
