#pragma once
// A play test: the game itself run on the level being edited, started exactly as
// grimhollow-sim starts a run in a level (seed, a fresh game, the level, the first tick), and
// recorded tick by tick, so that a run that reached the exit replays there as an input script.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/ScriptRecorder.h"
#include "engine/Values.h"

class TPlayTest {
 public:
  enum TOutcome : uint8_t { poGoing, poExit, poDied, poLeft };

  // Starts level ANumber (its text ALevelBytes, for the proof) with the generator at ASeed;
  // AFeet: the hero's start in level pixels instead of the respawn point.
  void Start(int32_t ANumber, const std::string& ALevelBytes, uint32_t ASeed, std::optional<TPoint> AFeet);
  // One tick after the input snapshot: records it and updates the game, unless AStop (the
  // player leaves) ends the test first.
  TOutcome Tick(bool AStop, bool AReturnOnDeath);
  void Stop();
  bool Active() const { return FActive; }
  int64_t Ticks() const { return FRecorder.Ticks(); }

  // The last run that reached the exit: its script and the level text it was played on;
  // empty when no run has.
  const std::string& Proof() const { return FProof; }
  const std::string& ProofLevel() const { return FProofLevel; }
  int64_t ProofTicks() const { return FProofTicks; }

 private:
  bool FActive = false;
  int32_t FNumber = 0;
  std::string FLevelBytes;
  TScriptRecorder FRecorder;
  std::string FProof, FProofLevel;
  int64_t FProofTicks = 0;
  bool FKeptTimes = true, FKeptProgress = true;
};
