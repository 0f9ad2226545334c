#include "game/SharedPlay.h"

#include "engine/Storage.h"
#include "game/Game.h"
#include "game/Level.h"
#include "game/SharedLevels.h"
#include "game/TimeTrial.h"

namespace {

std::string PlayingId;

}  // namespace

bool PlaySharedLevel(const TInstalledLevel& ALevel, std::function<void()> AAtExit) {
  if (!Storage) return false;
  EndSharedLevel();
  const TSharedLevel& package = ALevel.Package;
  Storage->UseSharedLayer(SharedLayerOf(package));
  PlayingId = ALevel.Id;
  // The author's time is the proof's when it holds, else the length of his ghost.
  TimeTrial.EnterShared(ALevel.Folder, package.Number, LevelFileHash(package.Level), ALevel.BestTicks, package.Ghost,
                        ALevel.ProvenTicks);
  TheGame.RecordProgress = false;
  LevelExitAction = [AAtExit]() {
    EndSharedLevel();
    if (AAtExit) AAtExit();
  };
  TheGame.SetGameState(gsGame);
  if (!Level.Load(package.Number)) {
    EndSharedLevel();
    return false;
  }
  return true;
}

void EndSharedLevel() {
  if (PlayingId.empty()) return;
  PlayingId.clear();
  if (Storage) Storage->UseSharedLayer(nullptr);
  TimeTrial.LeaveShared();
  TheGame.RecordProgress = true;
  LevelExitAction = nullptr;
}

const std::string& SharedLevelPlaying() { return PlayingId; }
