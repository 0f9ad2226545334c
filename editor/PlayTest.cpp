#include "editor/PlayTest.h"

#include "engine/Input.h"
#include "engine/InputScript.h"
#include "engine/LevelFile.h"
#include "engine/Random.h"
#include "game/Game.h"
#include "game/Level.h"
#include "game/Player.h"
#include "game/TimeTrial.h"

void TPlayTest::Start(int32_t ANumber, const std::string& ALevelBytes, uint32_t ASeed, std::optional<TPoint> AFeet) {
  Stop();
  FNumber = ANumber;
  FLevelBytes = ALevelBytes;
  // A test run is not the player's: his best times stay as they are.
  FKeptTimes = KeepTimes;
  KeepTimes = false;
  // The runner's input starts from nothing held and nothing cooling down.
  Input = TInput{};
  Rng.Seed(ASeed);
  TheGame.Create();
  // Nor is the level he tries his progress: Continue still leads where it did.
  FKeptProgress = TheGame.RecordProgress;
  TheGame.RecordProgress = false;
  if (ANumber == 0) {
    TheGame.SetGameState(gsMenu);
  } else {
    StartInLevel(ANumber, "Grimhollow", AFeet);
  }
  const std::string title = "Grimhollow play test of " + LevelResName(ANumber) +
                            "; grimhollow-sim --pack Grimhollow.scd --mod THE_MOD_FOLDER --input THIS_FILE replays it";
  FRecorder.OpenInMemory(
      FormatScriptStart(title, ASeed, TheGame.ShowIntro, TheGame.LastLevel(), ANumber,
                        ANumber > 0 ? AFeet : std::nullopt));
  FActive = true;
}

TPlayTest::TOutcome TPlayTest::Tick(bool AStop, bool AReturnOnDeath) {
  if (!FActive) return poLeft;
  if (AStop) {
    Stop();
    return poLeft;
  }
  FRecorder.Record(StepOfInput(Input));
  TheGame.Update();
  // The exit loads the next level, or the menu after the last one.
  if (FNumber > 0 && Level.CurrentLevel != FNumber && Level.State != lsFadeOut) {
    const int64_t ticks = FRecorder.Ticks();
    FRecorder.Close("# End: the exit of " + LevelResName(FNumber) + " at tick " + std::to_string(ticks) + "\n");
    FProof = FRecorder.Text();
    FProofLevel = FLevelBytes;
    FProofTicks = ticks;
    Stop();
    return poExit;
  }
  // Leaving for the menu, the intro or another level ends the test; so does the menu's exit,
  // which would otherwise quit the game.
  const bool left = Level.State == lsFadeOut || TheGame.State() == gsIntro ||
                    (FNumber > 0 ? TheGame.State() != gsGame : TheGame.State() != gsMenu);
  if (left) {
    Stop();
    return poLeft;
  }
  if (AReturnOnDeath && Player.State() == psDiyng) {
    Stop();
    return poDied;
  }
  return poGoing;
}

void TPlayTest::Stop() {
  if (!FActive) return;
  FActive = false;
  KeepTimes = FKeptTimes;
  TheGame.RecordProgress = FKeptProgress;
  if (FRecorder.Recording()) FRecorder.Close("");
}
