/*
 * Switches the game into an installed shared level and back. PlaySharedLevel puts the package's
 * resources and times in place before Level.Load, so that "LevelN" is the package's own;
 * EndSharedLevel undoes this, with PlayingId telling whether there is anything to undo.
 */
#include "game/SharedPlay.h"

#include "engine/Sound.h"
#include "engine/Storage.h"
#include "engine/Text.h"
#include "game/Game.h"
#include "game/Level.h"
#include "game/SharedLevels.h"
#include "game/TimeTrial.h"

namespace {

std::string PlayingId;

}  // namespace

void UseSharedResources(const TSharedLevel* ALevel) {
  if (!Storage) return;
  if (!ALevel) {
    Storage->UseSharedLayer(nullptr);
    return;
  }
  Storage->UseSharedLayer(SharedLayerOf(*ALevel));
  for (const TPackEntry& e : ALevel->Resources) {
    // The length is tested first: for a name of one letter, size() - 4 would wrap round and substr
    // would throw.
    if (!Sound || e.Name.size() < 4 || !SameText(e.Name.substr(e.Name.size() - 4), ".wav")) continue;
    TMemoryStream ms;
    ms.Write(e.Bytes.data(), e.Bytes.size());
    ms.Position = 0;
    Sound->AddLevelSound(e.Name, ms);
  }
}

bool PlaySharedLevel(const TInstalledLevel& ALevel, std::function<void()> AAtExit) {
  if (!Storage) return false;
  // A shared level still being played gives back its resources and times before the next one takes
  // over.
  EndSharedLevel();
  const TSharedLevel& package = ALevel.Package;
  UseSharedResources(&package);
  PlayingId = ALevel.Id;
  // The author's time is the proof's when it holds, else the length of his ghost.
  TimeTrial.EnterShared(ALevel.Folder, package.Number, LevelFileHash(package.Level), ALevel.BestTicks, package.Ghost,
                        ALevel.ProvenTicks, package.Info.Title);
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
  UseSharedResources(nullptr);
  TimeTrial.LeaveShared();
  TheGame.RecordProgress = true;
  LevelExitAction = nullptr;
}

const std::string& SharedLevelPlaying() { return PlayingId; }
