/*
 * Turns the game state and the current level into a single track request on each Update: an empty
 * name outside the menu, game and pause states, otherwise the level's cached key or the default
 * worked out from its number.
 */
#include "game/MusicChoice.h"

#include <vector>

#include "engine/LevelFile.h"
#include "engine/Text.h"
#include "game/Game.h"
#include "game/Level.h"

std::string DefaultLevelTrack(int32_t ANumber, bool AKillEmAll) {
  if (ANumber <= 0) return csMenuTrack;
  if (ANumber >= 9) return csDepthsTrack;
  if (AKillEmAll) return csDreadTrack;
  return ANumber >= 5 ? csHallsTrack : csDungeonTrack;
}

void TMusicDirector::Update(TMusic& AMusic, TStorage* AStorage) {
  const TGameState state = TheGame.State();
  const bool inLevel = state == gsMenu || state == gsGame || state == gsPause;
  AMusic.Duck(inLevel && Level.State == lsPause);
  if (!inLevel) {
    FKnown = false;
    AMusic.Play(AStorage, std::string());
    return;
  }
  // Leaving these states clears FKnown, so coming back reads the level file again even when the
  // number and layout are the same.
  if (!FKnown || FLevel != Level.CurrentLevel || FLayout != Level.Layout) {
    FKnown = true;
    FLevel = Level.CurrentLevel;
    FLayout = Level.Layout;
    std::vector<std::string> lines;
    FKeyTrack = ReadTextLines(LevelResName(FLevel), lines) ? Trim(KeyValueDef(lines, csMusicKey)) : std::string();
  }
  const std::string fallback = DefaultLevelTrack(FLevel, Level.KillEmAll);
  AMusic.Play(AStorage, FKeyTrack.empty() ? fallback : FKeyTrack, fallback);
}
