#pragma once
// Demos around the frame driver: --record writes every tick's input snapshot as a runner
// script, --play takes the input from one (the player's keys then only quit).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/InputScript.h"
#include "engine/ScriptRecorder.h"
#include "engine/Values.h"

class TDemo {
 public:
  // --play: reads and checks the whole file before anything starts; false with Error
  // ("FILE:LINE: why" for a bad line).
  bool Load(const std::string& Path, std::string& Error);
  // Once the settings exist, before the game is created: answers the seed the run uses. A
  // playback starts from the demo's seed and settings; the player's progress, language and
  // mute come back at Finish.
  uint32_t Prepare(uint32_t ClockSeed);
  // The level to start straight in (0: none): a playback's from its demo, else Asked.
  int32_t StartLevel(int32_t Asked) const;
  // Right after the game is created, before a start straight in level ALevel (0: none):
  // --record writes how the run starts.
  void Begin(const std::string& RecordPath, uint32_t Seed, int32_t ALevel);
  // Each tick before the snapshot: a playback puts in the demo's mouse, wheel and keys.
  void BeforeInput(TPoint& Mouse, int32_t& Wheel);
  // Each tick after the snapshot: a recording adds it.
  void AfterInput();
  // At the close request, before the settings are saved.
  void Finish();

  bool Playing() const { return FPlaying; }
  // A playback past its last line: the level stands still under "Demo ended".
  bool Ended() const { return FPlaying && FEndReported; }
  // Over the frozen level once the playback has ended.
  void RenderEnd() const;
  // Playing or recording: what the player does outside the recorded input must not touch play.
  bool Running() const { return FPlaying || FRecorder.Recording(); }

 private:
  bool FPlaying = false;
  std::string FPlayPath;
  TScriptSteps FSteps;
  TScriptSteps::TReader FReader{FSteps};
  ScriptStep FStep;
  ScriptStart FStart;
  int64_t FLeftInStep = 0;
  int64_t FTick = 0;
  bool FEndReported = false;
  TPoint FMouse;
  std::vector<int> FHeld;
  std::vector<std::string> FPlayerValues;  // the player's settings a playback may change
  TScriptRecorder FRecorder;
};

extern TDemo Demo;
