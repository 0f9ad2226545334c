#pragma once
// How the timer, the best times and the ghost show: texts in the language asked for (code page
// 1251) and their drawing in the current one, all read from TimeTrial.
#include <cstdint>
#include <string>

#include "engine/Language.h"
#include "game/TimeTrial.h"

// The HUD's clock: this attempt, and the run since New Game ("" when none is counted).
std::string HudLevelTimeText();
std::string HudRunTimeText(TLanguage ALanguage);
// The pause screen's two times: the level's best ("-:--.--" before there is one) and this attempt.
std::string PauseBestText(TLanguage ALanguage);
std::string PauseAttemptText(TLanguage ALanguage);
// The announcement of a new best.
std::string NewBestText(const TNewBest& ANewBest, TLanguage ALanguage);
// The menu's line for the whole game ("All 8 levels: 14:32.50"); "" until a game was finished.
std::string MenuTimesText(TLanguage ALanguage);

// The ghost hero, translucent, where the best run was at this tick; drawn before the hero.
void RenderGhost();
// The times at the top of the pause screen of a game level.
void RenderPauseTimes();
// A new best, for two seconds after it was set, over everything.
void RenderNewBest();
// The menu's line for the whole game, at the bottom beside the magazine.
void RenderMenuTimes();
