#pragma once
// The top of the gameplay: which part of the game is showing, and the saved progress.
#include <cstdint>
#include <string>

enum TGameState : uint8_t { gsNone = 0, gsIntro = 1, gsMenu = 2, gsGame = 3, gsPause = 4, gsAbout = 5 };

struct TGame {
  uint64_t GameTicks = 0;
  TGameState FGameState = gsNone;
  bool ShowIntro = true;
  int32_t FLastLevel = 0;
  // The furthest level of the chain ever entered, for the Levels screen: [Game] Furthest (files
  // written before it count LastLevel).
  int32_t Furthest = 0;
  // The player has opened the help once: the menu stops pointing at its key. [Game] HelpSeen.
  bool HelpSeen = false;
  // The goal was told at the first start of level 1. [Game] GoalHintSeen.
  bool GoalHintSeen = false;
  // The levels whose wish for every enemy's death was told, as "5,6,8". [Game] KillEmAllHintSeen.
  std::string KillEmAllHintLevels;
  // False: level loads leave the player's progress (LastLevel and the settings) alone, for
  // loads that only show a level or try it out.
  bool RecordProgress = true;

  // Builds the camera, shots, decors, level, intro and player and picks the first state.
  // Run on the global record: later steps (the menu load) reach back into TheGame.
  void Create();
  void LoadState();
  // Stores ShowIntro and LastLevel in the settings and writes them (see KeepTimes).
  void SaveState();
  // Switches every text to the other language at once and stores the choice.
  void ToggleLanguage();
  void NoteHelpSeen();
  void NoteGoalHintSeen();
  bool KillEmAllHintSeen(int32_t ALevel) const;
  void NoteKillEmAllHintSeen(int32_t ALevel);
  void SetGameState(TGameState AValue);
  TGameState State() const { return FGameState; }
  void SetLastLevel(int32_t AValue) {
    FLastLevel = AValue;
    if (AValue > Furthest) Furthest = AValue;
  }
  int32_t LastLevel() const { return FLastLevel; }
  void Update();
  void Render();
};

extern TGame TheGame;
