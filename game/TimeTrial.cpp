/*
 * Times levels and whole games, keeps the best times, and records the hero's poses as a ghost to
 * race against. LevelLoaded starts an attempt and picks its ghost, PlayTick and Sample feed the
 * clock and the recording, and LevelFinished offers the time and stores a better one with its
 * track. EnterShared swaps the player's own times and ghosts for those of a shared level until
 * LeaveShared brings them back. FFile is null when nothing may go to the player's own files.
 */
#include "game/TimeTrial.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/AtomicFile.h"
#include "engine/Files.h"
#include "engine/Settings.h"
#include "engine/Storage.h"
#include "engine/Text.h"
#include "game/Game.h"
#include "game/Player.h"
#include "game/SharedLevels.h"

bool KeepTimes = true;
TTimeTrial TimeTrial;

namespace {

// No ghost is near this size (a track at its longest packs to well under 1 MB): a larger file
// is not read at all.
constexpr uint64_t cMaxGhostFileSize = 4u << 20;

void Report(const std::string& AFile, const std::string& AProblem) {
  std::fprintf(stderr, "%s: %s; ignored\n", EscapeForMessage(AFile).c_str(), AProblem.c_str());
}

// The whole file, or false with Problem ("" when there is no such file).
bool ReadGhostFile(const std::string& AName, std::string& Bytes, std::string& Problem) {
  Problem.clear();
  switch (ReadWholeFile(AName, cMaxGhostFileSize, Bytes, Problem)) {
    case TFileRead::Read: return true;
    case TFileRead::Missing: Problem.clear(); return false;
    case TFileRead::Refused: break;
  }
  return false;
}

// Asks Storage for the level, so the hash is of the level that is really played, a shared
// package's included. 0 stands for a level that could not be read.
uint64_t HashOfLevel(int32_t ALevel) {
  TMemoryStream ms;
  if (!Storage || !Storage->GetRes("Level" + std::to_string(ALevel), ms)) return 0;
  return LevelFileHash(std::string(ms.Data.begin(), ms.Data.end()));
}

std::string Folder() { return Settings ? Settings->AppPath() : std::string(); }

}  // namespace

std::string GhostFileName(const std::string& AFolder, int32_t ALevel) {
  return AFolder + "Level" + std::to_string(ALevel) + ".ghost";
}

TGhostPose PoseOf(const TPlayer& AHero) {
  TGhostPose p;
  p.X = AHero.Position.X;
  p.Y = AHero.Position.Y;
  p.Legs = static_cast<int16_t>(AHero.seqWalking.Frame);
  // An animation that is not running is stored as frame 0, so that a frame left over from its last
  // run does not get into the track.
  p.Reload = static_cast<int16_t>(AHero.sqReload.Active ? AHero.sqReload.Frame : 0);
  p.Death = static_cast<int16_t>(AHero.State() == psDiyng ? AHero.seqDeath.Frame : 0);
  p.Direction = static_cast<int8_t>(AHero.Direction < 0 ? -1 : 1);
  // The part of the angle that comes from the shot animation is taken out, mirrored by the
  // direction the hero faces.
  const float torso = AHero.TorsoAngle - static_cast<float>(AHero.sqShot.dY() * AHero.Direction);
  // Kept in tenths to fit a small integer: 12.34 becomes 123.
  p.Torso = static_cast<int16_t>(std::lround(torso * 10.0f));
  return p;
}

void TTimeTrial::Create() {
  Timer = TRunTimer{};
  Best = TBestTimes{};
  Recording = TGhostTrack{};
  RecordingKept = true;
  Ghosts.clear();
  Ghost = nullptr;
  Finished.clear();
  FinishedGame = TFinishedLevel{};
  NewBest = TNewBest{};
  FRespawning = false;
  FLevelHash = 0;
  FFile.reset();
  FSharedFolder.clear();
  FSharedTitle.clear();
  FOwnBest = TBestTimes{};
  FOwnGhosts.clear();
  FOwnFile.reset();
  GhostOn = Settings ? Settings->GetValue("Game", "Ghost", true) : true;
  // Returning here leaves FFile null, and SaveBest, SaveGhost and the disk part of FindGhost then
  // do nothing. Times are still compared in memory.
  if (!KeepTimes || !Settings) return;
  FFile = std::make_unique<TSettings>(Settings->PgmPath(), "Times.ini");
  uint64_t size = 0;
  std::string why;
  // A missing or empty file is the normal state before the first best time, so only one with
  // content that fails to read is reported.
  const bool present = FileSize(FFile->SettingsFileName(), size, why) && size > 0;
  std::string problem;
  if (present && !Best.Read(*FFile, problem)) Report(FFile->SettingsFileName(), problem);
}

void TTimeTrial::NewGame() { Timer.NewGame(); }

void TTimeTrial::EnterShared(const std::string& AFolder, int32_t ANumber, uint64_t ALevelHash, int64_t ABestTicks,
                             const std::string& AAuthorGhost, int64_t AAuthorTicks, const std::string& ATitle) {
  // Only the first entry sets the player's records aside. Doing it again while a shared level is
  // on would overwrite them with that level's.
  if (!PlayingShared()) {
    FOwnBest = std::move(Best);
    FOwnGhosts = std::move(Ghosts);
    FOwnFile = std::move(FFile);
  }
  Best = TBestTimes{};
  Ghosts.clear();
  FFile.reset();
  FSharedFolder = AFolder;
  FSharedTitle = ATitle;
  FAuthorTicks = AAuthorTicks;
  // 0 means the player has not finished the level, so no best time is entered for it.
  if (ABestTicks > 0) Best.Levels[ANumber] = ABestTicks;
  std::string bytes, problem;
  TGhostTrack own, author;
  const bool haveOwn = ABestTicks > 0 && ReadGhostFile(AFolder + "Best.ghost", bytes, problem) &&
                       own.Decode(bytes, ANumber, ALevelHash, problem) == grOk;
  const bool haveAuthor = !AAuthorGhost.empty() && author.Decode(AAuthorGhost, ANumber, ALevelHash, problem) == grOk;
  // The faster run becomes the ghost. Against a proven author's time of 1000 ticks, an own best of
  // 900 shows the player's ghost, while 1000 or 1100 shows the author's.
  if (haveOwn && (!haveAuthor || ABestTicks < AAuthorTicks)) Ghosts[ANumber] = std::move(own);
  else if (haveAuthor) Ghosts[ANumber] = std::move(author);
}

void TTimeTrial::LeaveShared() {
  // Without this test a call outside a shared level would replace the player's times with the
  // empty ones set aside.
  if (!PlayingShared()) return;
  FSharedFolder.clear();
  FSharedTitle.clear();
  Best = std::move(FOwnBest);
  Ghosts = std::move(FOwnGhosts);
  FFile = std::move(FOwnFile);
  FOwnBest = TBestTimes{};
  FOwnGhosts.clear();
  // It may point into the shared level's Ghosts, which have just been replaced.
  Ghost = nullptr;
}

void TTimeTrial::LevelLoaded(int32_t ANumber) {
  // The mark holds for one load only. A respawn into the same level returns before anything is
  // reset, so the clock, the recording and the ghost carry on.
  const bool respawn = FRespawning;
  FRespawning = false;
  // Deaths count: the attempt goes on.
  if (respawn && ANumber == Timer.Level) return;
  const int32_t completed = Timer.Enter(ANumber);
  if (completed > 0) {
    FinishedGame = TFinishedLevel{completed, Timer.RunTicks};
    if (Best.OfferGame(completed, Timer.RunTicks)) {
      // Only a time that is kept is announced: a demo's playback stores none.
      if (KeepTimes) NewBest = TNewBest{0, completed, Timer.RunTicks, TheGame.GameTicks};
      SaveBest();
    }
  }
  Recording = TGhostTrack{};
  RecordingKept = true;
  Ghost = nullptr;
  FLevelHash = 0;
  if (ANumber <= 0) return;
  // The hash must be known before FindGhost, which checks a ghost file against it.
  FLevelHash = HashOfLevel(ANumber);
  Ghost = FindGhost(ANumber);
}

void TTimeTrial::PlayTick() { Timer.Tick(); }

void TTimeTrial::Sample(const TPlayer& AHero) {
  // Once a pose is refused, recording stays off until the next attempt, and LevelFinished does not
  // store the incomplete track as a ghost.
  if (RecordingKept && Timer.Level > 0) RecordingKept = Recording.Add(PoseOf(AHero));
}

void TTimeTrial::LevelFinished() {
  // Taken before Finish, so that it does not depend on what Finish does to the timer.
  const int32_t level = Timer.Level;
  const int64_t ticks = Timer.Finish();
  if (level <= 0) return;
  Finished.push_back(TFinishedLevel{level, ticks});
  // Every finish is listed in Finished, but a time that is no improvement leaves the best times,
  // ghosts and files alone.
  if (!Best.OfferLevel(level, ticks)) return;
  if (KeepTimes) NewBest = TNewBest{level, 0, ticks, TheGame.GameTicks, FSharedTitle};
  if (PlayingShared()) {
    const bool kept = RecordingKept && !Recording.Poses.empty();
    // Encoded before the track may be moved into Ghosts below. With an author's time of 1000
    // ticks, a first finish in 1100 is saved as the player's best though the author's ghost stays;
    // one in 900 takes its place.
    const std::string ghost = kept ? Recording.Encode(level, FLevelHash) : std::string();
    std::string why;
    if (KeepTimes && !SaveInstalledBest(FSharedFolder, ticks, ghost, why))
      std::fprintf(stderr, "Cannot save the best time to %s: %s\n", FSharedFolder.c_str(), why.c_str());
    // The author's ghost runs until his time is beaten.
    if (kept && (FAuthorTicks <= 0 || ticks < FAuthorTicks)) Ghosts[level] = std::move(Recording);
    Recording = TGhostTrack{};
    return;
  }
  SaveBest();
  if (!RecordingKept || Recording.Poses.empty()) {
    Ghosts.erase(level);
    return;
  }
  // The track now lives in Ghosts, so SaveGhost is given that copy and not the emptied Recording.
  TGhostTrack& kept = Ghosts[level] = std::move(Recording);
  Recording = TGhostTrack{};
  SaveGhost(level, kept);
}

// Null when ghosts are switched off, none was found or no level is being timed. The pose is looked
// up by the level's clock, which keeps the ghost in step with the attempt.
const TGhostPose* TTimeTrial::GhostPose() const {
  return GhostOn && Ghost && Timer.Level > 0 ? Ghost->At(Timer.LevelTicks) : nullptr;
}

// Ghosts is looked at first, and a track read from disk is added to it, so a good file is decoded
// once. The pointer returned is to the entry in that map.
const TGhostTrack* TTimeTrial::FindGhost(int32_t ALevel) {
  const auto known = Ghosts.find(ALevel);
  if (known != Ghosts.end()) return &known->second;
  // In a shared level FFile is null, which also keeps the player's own ghost for the same level
  // number from being shown there.
  if (!FFile) return nullptr;
  const std::string name = GhostFileName(Folder(), ALevel);
  std::string bytes, problem;
  if (!ReadGhostFile(name, bytes, problem)) {
    if (!problem.empty()) Report(name, problem);
    return nullptr;
  }
  TGhostTrack track;
  switch (track.Decode(bytes, ALevel, FLevelHash, problem)) {
    case grOk: return &(Ghosts[ALevel] = std::move(track));
    case grDamaged: Report(name, problem); return nullptr;
    // A stale ghost is passed over without a message, unlike a damaged one.
    case grStale: return nullptr;
  }
  return nullptr;
}

void TTimeTrial::SaveBest() {
  if (!FFile) return;
  Best.Write(*FFile);
  FFile->Save();
}

void TTimeTrial::SaveGhost(int32_t ALevel, const TGhostTrack& ATrack) {
  if (!FFile) return;
  const std::string name = GhostFileName(Folder(), ALevel);
  // Leftovers of earlier writes of this ghost are cleared before a new temporary file is made.
  RemoveStaleTemporaries(Folder(), "Level" + std::to_string(ALevel) + ".ghost");
  int err = 0;
  if (!WriteFileAtomically(name, ATrack.Encode(ALevel, FLevelHash), err))
    std::fprintf(stderr, "Cannot save the ghost to %s: %s\n", name.c_str(), std::strerror(err));
}
