#include "game/Game.h"

#include <algorithm>

#include "engine/Input.h"
#include "engine/Language.h"
#include "engine/Notice.h"
#include "engine/Settings.h"
#include "engine/Text.h"
#include "game/Decors.h"
#include "game/FixedTexts.h"
#include "game/Intro.h"
#include "game/Level.h"
#include "game/NoticeLine.h"
#include "game/OptionsScreen.h"
#include "game/Player.h"
#include "game/SharedPlay.h"
#include "game/Shots.h"
#include "game/TimeTrial.h"
#include "game/TimeTrialView.h"
#include "render/Camera.h"

TGame TheGame;

void TGame::Create() {
  GameTicks = 0;
  // Comes before the level, intro and decors are built, so the start language is already set for
  // their texts.
  LoadState();
  TimeTrial.Create();
  Camera = TCamera{};
  Shots = TShots::Create();
  Decors = TDecors::Create();
  Level = TLevel{};
  Level.Create();
  Intro = TIntro{};
  Intro.Create();
  Player = TPlayer{};
  Player.Create();
  SetGameState(gsNone);
  if (ShowIntro) {
    SetGameState(gsIntro);
    Intro.Init();
    Intro.State = insPrepare;
  } else {
    SetGameState(gsMenu);
  }
}

void TGame::LoadState() {
  ShowIntro = Settings ? Settings->GetValue("Game", "ShowIntro", true) : true;
  Furthest = Settings ? Settings->GetValue("Game", "Furthest", int32_t{0}) : 0;
  SetLastLevel(Settings ? Settings->GetValue("Game", "LastLevel", int32_t{0}) : 0);
  HelpSeen = Settings ? Settings->GetValue("Game", "HelpSeen", false) : false;
  // A settings file from before the hints has neither key: each hint then shows once.
  GoalHintSeen = Settings ? Settings->GetValue("Game", "GoalHintSeen", false) : false;
  KillEmAllHintLevels = Settings ? Settings->GetValue("Game", "KillEmAllHintSeen", "") : "";
  const bool chosen = Settings && Settings->HasValue("Game", "Language");
  SetStartLanguage(StartLanguage(chosen ? Settings->GetValue("Game", "Language", "") : "", chosen));
}

void TGame::SaveState() {
  if (!Settings) return;
  Settings->SetValue("Game", "ShowIntro", ShowIntro);
  Settings->SetValue("Game", "LastLevel", FLastLevel);
  if (Furthest > 0) Settings->SetValue("Game", "Furthest", Furthest);
  // On disk at once, so that a crash or a power cut keeps the progress. A demo's playback, a
  // play test and a runner without a settings folder of its own keep none of the player's
  // records, and write nothing.
  if (KeepTimes) Settings->Save();
}

void TGame::ToggleLanguage() {
  const TLanguage next = CurrentLanguage() == lnEnglish ? lnRussian : lnEnglish;
  SetLanguage(next);
  if (Settings) Settings->SetValue("Game", "Language", LanguageSetting(next));
  // These keep texts already loaded in the old language, so they reload after SetLanguage.
  Level.LoadHelp();
  Intro.LoadTexts();
  Decors.ReloadTexts();
  ShowNotice(cLanguageNotice.Text());
}

void TGame::NoteHelpSeen() {
  if (HelpSeen) return;
  HelpSeen = true;
  if (Settings) Settings->SetValue("Game", "HelpSeen", true);
}

void TGame::NoteGoalHintSeen() {
  GoalHintSeen = true;
  if (Settings) Settings->SetValue("Game", "GoalHintSeen", true);
}

bool TGame::KillEmAllHintSeen(int32_t ALevel) const {
  const std::string want = std::to_string(ALevel);
  size_t start = 0;
  while (start <= KillEmAllHintLevels.size()) {
    const size_t comma = std::min(KillEmAllHintLevels.find(',', start), KillEmAllHintLevels.size());
    if (Trim(KillEmAllHintLevels.substr(start, comma - start)) == want) return true;
    start = comma + 1;
  }
  return false;
}

void TGame::NoteKillEmAllHintSeen(int32_t ALevel) {
  if (KillEmAllHintSeen(ALevel)) return;
  KillEmAllHintLevels += (KillEmAllHintLevels.empty() ? "" : ",") + std::to_string(ALevel);
  if (Settings) Settings->SetValue("Game", "KillEmAllHintSeen", KillEmAllHintLevels);
}

void TGame::SetGameState(TGameState AValue) {
  // A shared level's package answers only while that level is played.
  if (AValue == gsMenu || AValue == gsIntro) EndSharedLevel();
  if (FGameState == gsNone && AValue == gsIntro) Intro.State = insPrepare;
  // Entering the menu always reloads it, even from the menu itself.
  if (AValue == gsMenu) Level.Load(0);
  FGameState = AValue;
}

void TGame::Update() {
  GameTicks += 1;
  TickNotice();
  // Once per press, on release; texts only, so play goes on unchanged.
  if (Input.Language.isKeyUp() && OptionsScreen.Capture() == TOptionsScreen::cpNone) ToggleLanguage();
  switch (FGameState) {
    case gsIntro: Intro.Update(); break;
    case gsMenu:
    case gsGame: Level.Update(); break;
    default: break;
  }
}

void TGame::Render() {
  switch (FGameState) {
    case gsIntro: Intro.Render(); break;
    case gsMenu:
    case gsGame: Level.Render(); break;
    default: break;
  }
  // A screen over the level keeps the top for its caption and times.
  const bool covered = FGameState != gsIntro && Level.ScreenOver();
  RenderNoticeLine(covered);
  RenderNewBest();
}
