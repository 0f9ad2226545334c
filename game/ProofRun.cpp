/*
 * Replays an input script through the real game to learn whether it takes the level's exit.
 * CheckSharedProof turns away a missing proof or a changed level, lays the package's resources
 * over the game's and calls RunProof, which sets up a quiet game and drives it with
 * PlayScriptSteps. The run borrows global state (the exit action, the time keeping, the sound, the
 * key source), so each function puts back what it replaced before it returns.
 */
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
#include "game/LevelsScreen.h"
#include "game/OptionsScreen.h"
#include "game/RunTimer.h"
#include "game/SharedLevel.h"
#include "game/SharedPlay.h"
#include "game/TimeTrial.h"

namespace {

const TFixedText cProven("доказан, %1", "proven, %1");
const TFixedText cUnproven("не доказан", "unproven");
// The script reader's error stays in its own words after the colon.
const TFixedText cBadScript("доказательство не читается: %1", "%1");
const TFixedText cNoProof("в нём нет доказательства", "it carries no proof");
const TFixedText cOtherLevel("доказательство сделано на другой версии уровня",
                             "its level is not the one its proof was made on");
const TFixedText cNoExit("доказательство не доходит до выхода", "the proof does not reach the exit");

}  // namespace

void PlayScriptSteps(const TScriptSteps& ASteps, const std::function<bool()>& AStop) {
  std::vector<int> held;
  // The callback refers to the local held, so it must be taken out again before this function
  // returns.
  SetScriptedKeys([&held](int Vk) {
    for (int k : held)
      if (k == Vk) return true;
    return false;
  });
  TScriptSteps::TReader reader(ASteps);
  for (ScriptStep step; !AStop() && reader.Next(step);) {
    held = step.Keys;
    const TPoint mouse{step.MouseX, step.MouseY};
    // A step with Count 3 gives three ticks with the same keys, mouse and wheel, and AStop can end
    // it between them.
    for (int64_t n = 0; n < step.Count && !AStop(); ++n) {
      Input.Update(mouse, step.Wheel);
      TheGame.Update();
    }
  }
  SetScriptedKeys(nullptr);
  // Drops the last snapshot, so keys held at the end of the script do not stay pressed.
  Input = TInput{};
}

TProofResult RunProof(const std::string& AScript, int32_t ANumber) {
  TProofResult result;
  TScriptSteps steps;
  ScriptStart start;
  // Parsed before any global is touched, so this early return has nothing to restore.
  if (!ParseInputScript(AScript, "proof", steps, result.Why, &start)) {
    result.Fault = pfBadScript;
    return result;
  }

  const bool keptTimes = KeepTimes;
  const bool hushed = Sound && Sound->Hushed;
  std::function<void()> keptExit = std::move(LevelExitAction);
  KeepTimes = false;
  if (Sound) Sound->Hushed = true;
  bool reached = false;
  // It writes to a local variable, so the kept action has to be back in place before RunProof
  // ends.
  LevelExitAction = [&reached]() { reached = true; };

  // The run goes through the level's update, which an open screen would take for itself (a
  // code pasted on the Levels screen, a file dropped on the options).
  OptionsScreen.Close();
  LevelsScreen.Close();
  Input = TInput{};
  // Seeded before the game is created, so that whatever is drawn from Rng from here on repeats; a
  // script without a seed runs with 1.
  Rng.Seed(start.Seed.value_or(1));
  TheGame.Create();
  TheGame.RecordProgress = false;
  if (StartInLevel(ANumber, "Grimhollow", start.Spawn))
    PlayScriptSteps(steps, [&reached]() { return reached || TheGame.State() != gsGame; });
  // The exit alone is not enough: the time comes from the last finished attempt, so there must be
  // one.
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

std::string ProofVerdict(const TProofResult& AResult, TLanguage ALanguage) {
  // For 1000 ticks the time is 1600 hundredths and the English text "proven, 0:16.00".
  return AResult.Reached ? cProven.FillUtf8(ALanguage, {FormatTicks(AResult.Ticks)})
                         : cUnproven.FillUtf8(ALanguage, {});
}

std::string ProofWhy(const TProofResult& AResult, TLanguage ALanguage) {
  switch (AResult.Fault) {
    case pfNone: break;
    case pfBadScript: return cBadScript.FillUtf8(ALanguage, {AResult.Why});
    case pfNoProof: return cNoProof.FillUtf8(ALanguage, {});
    case pfOtherLevel: return cOtherLevel.FillUtf8(ALanguage, {});
    case pfNoExit: return cNoExit.FillUtf8(ALanguage, {});
  }
  return std::string();
}

TProofResult CheckSharedProof(const TSharedLevel& ALevel) {
  TProofResult result;
  if (ALevel.Proof.empty()) {
    result.Fault = pfNoProof;
  } else if (!ALevel.LevelMatchesInfo()) {
    result.Fault = pfOtherLevel;
  } else {
    EndSharedLevel();
    // The resources are lent by address and withdrawn right after the run, so the pointer is not
    // kept beyond this call.
    UseSharedResources(&ALevel);
    result = RunProof(ALevel.Proof, ALevel.Number);
    UseSharedResources(nullptr);
    // A script that could not be read keeps its own fault; only a run that was played and fell
    // short gets this one.
    if (!result.Reached && result.Fault == pfNone) result.Fault = pfNoExit;
  }
  // For a bad script Why already holds the reader's error from RunProof.
  if (result.Fault != pfBadScript) result.Why = ProofWhy(result, lnEnglish);
  return result;
}
