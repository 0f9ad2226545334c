#pragma once
// Best times and the ghost around the levels: the timer, the best times and their file, the
// recording of the attempt being played and the ghost of the best one. The level tells it
// what happens (loads, timed ticks, exits); it never changes play.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/BestTimes.h"
#include "game/GhostTrack.h"
#include "game/RunTimer.h"

class TSettings;
struct TPlayer;

// Whether the run's records are the player's: best times and ghosts are read from and written
// to the settings folder, and the progress is written as it is made. Yes for the player's own
// games; a demo playback, a play test and a runner without a settings folder leave the files
// alone (they are timed all the same).
extern bool KeepTimes;

// How long a new best is announced: two seconds of ticks.
inline constexpr uint64_t cBannerTicks = 125;

struct TFinishedLevel {
  int32_t Level = 0;
  int64_t Ticks = 0;
};

// A new best to announce: a level's (Levels 0) or the whole game's.
struct TNewBest {
  int32_t Level = 0;
  int32_t Levels = 0;
  int64_t Ticks = 0;
  uint64_t Since = 0;  // TheGame.GameTicks when it was set
  std::string Title;   // a shared level's (UTF-8): the player knows it by that, not by its number
};

struct TTimeTrial {
  TRunTimer Timer;
  TBestTimes Best;
  bool GhostOn = true;  // [Game] Ghost; the options turn it on and off at once
  TGhostTrack Recording;
  bool RecordingKept = true;            // false once the attempt grew too long for a ghost
  std::map<int32_t, TGhostTrack> Ghosts;  // best runs read or made so far, by level
  const TGhostTrack* Ghost = nullptr;   // the one playing alongside this attempt
  std::vector<TFinishedLevel> Finished;  // every exit taken since the game was created
  TFinishedLevel FinishedGame;          // the last whole game (Level: how many levels it had)
  TNewBest NewBest;                     // Since 0 with Ticks 0: nothing to announce

  // At game creation, once the settings exist: forgets everything and reads Times.ini.
  void Create();
  void NewGame();
  // The hero's death animation has ended; the level is loaded again for the same attempt.
  void Respawning() { FRespawning = true; }
  void LevelLoaded(int32_t ANumber);
  // A tick of play: counted, and the hero's pose at its end is recorded.
  void PlayTick();
  void Sample(const TPlayer& AHero);
  // The exit of the level being played was taken in this tick.
  void LevelFinished();

  // A shared level is played: until LeaveShared its best time and ghost are the ones kept in
  // its folder (AFolder, with a trailing delimiter), level ANumber answers for it, and nothing
  // of the player's own levels is read or written. The ghost is the author's (AAuthorGhost, a
  // ghost file) until the player has beaten the author's time (AAuthorTicks) with his own.
  // Its new best is announced under ATitle (UTF-8).
  void EnterShared(const std::string& AFolder, int32_t ANumber, uint64_t ALevelHash, int64_t ABestTicks,
                   const std::string& AAuthorGhost, int64_t AAuthorTicks, const std::string& ATitle);
  void LeaveShared();
  bool PlayingShared() const { return !FSharedFolder.empty(); }

  // The ghost's pose for this moment of the attempt; null when none is shown.
  const TGhostPose* GhostPose() const;
  // Whether NewBest is announced at game tick ANow.
  bool Announcing(uint64_t ANow) const { return NewBest.Ticks > 0 && ANow - NewBest.Since < cBannerTicks; }

 private:
  bool FRespawning = false;
  uint64_t FLevelHash = 0;
  std::unique_ptr<TSettings> FFile;  // Times.ini
  std::string FSharedFolder;         // the shared level's folder while one is played
  std::string FSharedTitle;          // and its title
  int64_t FAuthorTicks = 0;
  TBestTimes FOwnBest;               // the player's own, kept aside while a shared level is played
  std::map<int32_t, TGhostTrack> FOwnGhosts;
  std::unique_ptr<TSettings> FOwnFile;
  void SaveBest();
  void SaveGhost(int32_t ALevel, const TGhostTrack& ATrack);
  const TGhostTrack* FindGhost(int32_t ALevel);
};

extern TTimeTrial TimeTrial;

// The pose of the hero that a ghost keeps.
TGhostPose PoseOf(const TPlayer& AHero);
// The settings-folder file of level ALevel's ghost.
std::string GhostFileName(const std::string& AFolder, int32_t ALevel);
