#include "game/ProofRun.h"

#include <utility>
#include <vector>

#include "engine/Input.h"
#include "engine/InputScript.h"
#include "engine/Random.h"
#include "engine/Sound.h"
#include "engine/Storage.h"
#include "game/Game.h"
#include "game/Level.h"
#include "game/RunTimer.h"
#include "game/SharedLevel.h"
#include "game/SharedPlay.h"
#include "game/TimeTrial.h"

void PlayScriptSteps(const TScriptSteps& ASteps, const std::function<bool()>& AStop) {
  std::vector<int> held;
  SetScriptedKeys([&held](int Vk) {
    for (int k : held)
      if (k == Vk) return true;
    return false;
  });
  TScriptSteps::TReader reader(ASteps);
  for (ScriptStep step; !AStop() && reader.Next(step);) {
    held = step.Keys;
    const TPoint mouse{step.MouseX, step.MouseY};
    for (int64_t n = 0; n < step.Count && !AStop(); ++n) {
      Input.Update(mouse, step.Wheel);
      TheGame.Update();
    }
  }
  SetScriptedKeys(nullptr);
  Input = TInput{};
}

TProofResult RunProof(const std::string& AScript, int32_t ANumber) {
  TProofResult result;
  TScriptSteps steps;
  ScriptStart start;
  if (!ParseInputScript(AScript, "proof", steps, result.Why, &start)) return result;

  const bool keptTimes = KeepTimes;
  const bool hushed = Sound && Sound->Hushed;
  std::function<void()> keptExit = std::move(LevelExitAction);
  KeepTimes = false;
  if (Sound) Sound->Hushed = true;
  bool reached = false;
  LevelExitAction = [&reached]() { reached = true; };

  Input = TInput{};
  Rng.Seed(start.Seed.value_or(1));
  TheGame.Create();
  TheGame.RecordProgress = false;
  if (StartInLevel(ANumber, "Grimhollow", start.Spawn))
    PlayScriptSteps(steps, [&reached]() { return reached || TheGame.State() != gsGame; });
  if (reached && !TimeTrial.Finished.empty()) {
    result.Reached = true;
    result.Ticks = TimeTrial.Finished.back().Ticks;
  }

  LevelExitAction = std::move(keptExit);
  KeepTimes = keptTimes;
  TheGame.RecordProgress = true;
  if (Sound) Sound->Hushed = hushed;
  return result;
}

std::string ProofVerdict(const TProofResult& AResult) {
  return AResult.Reached ? "proven, " + FormatTicks(AResult.Ticks) : "unproven";
}

TProofResult CheckSharedProof(const TSharedLevel& ALevel) {
  TProofResult result;
  if (ALevel.Proof.empty()) {
    result.Why = "it carries no proof";
    return result;
  }
  if (!ALevel.LevelMatchesInfo()) {
    result.Why = "its level is not the one its proof was made on";
    return result;
  }
  EndSharedLevel();
  UseSharedResources(&ALevel);
  result = RunProof(ALevel.Proof, ALevel.Number);
  UseSharedResources(nullptr);
  if (!result.Reached && result.Why.empty()) result.Why = "the proof does not reach the exit";
  return result;
}
