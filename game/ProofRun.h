#pragma once
// A proof checked: the game itself plays level ANumber headless from an input script, exactly
// as grimhollow-sim starts a run in a level (seed, a fresh game, the level, one tick per
// step), and says whether the run takes the level's exit. It runs in the calling process on
// the game's own records: afterwards the game must be set up afresh (TheGame.Create).
// Nothing is heard and nothing of the player's (best times, ghosts, progress) is written.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Language.h"

class TScriptSteps;

// Feeds the steps to the game as the runner does, one tick at a time (the input snapshot,
// then the game's update), until they end or AStop answers true before a tick.
void PlayScriptSteps(const TScriptSteps& ASteps, const std::function<bool()>& AStop);

// What keeps a proof from proving its level.
enum TProofFault : uint8_t { pfNone, pfBadScript, pfNoProof, pfOtherLevel, pfNoExit };

struct TProofResult {
  bool Reached = false;  // the exit of the level was taken
  int64_t Ticks = 0;     // the level's clock at the exit, as the best times count it
  TProofFault Fault = pfNone;
  // In English, as the runner, the tools and the check file say it; for pfBadScript the
  // script reader's error.
  std::string Why;
};

TProofResult RunProof(const std::string& AScript, int32_t ANumber);

struct TSharedLevel;
// The proof of a shared level run on the package's own level and resources over the pack (the
// player's mod folder not asked). Why says what keeps it unproven: no proof, a level that is
// not the one the proof was made on, or a run that does not reach the exit.
TProofResult CheckSharedProof(const TSharedLevel& ALevel);

// "proven, m:ss.cc" or "unproven", as the Levels screen and the runner say it (UTF-8).
std::string ProofVerdict(const TProofResult& AResult, TLanguage ALanguage = lnEnglish);
// Why the proof proves nothing, in ALanguage (UTF-8); empty for a proof that reached the exit.
std::string ProofWhy(const TProofResult& AResult, TLanguage ALanguage);
