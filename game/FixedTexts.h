#pragma once
// The game's own strings, drawn in the current language.
#include <string>

#include "engine/Language.h"
#include "engine/Values.h"

extern const TFixedText cPauseCaption;  // top of the pause screen, at (cPauseCaptionX, 8)
inline constexpr int32_t cPauseCaptionX = 280;
extern const TFixedText cMenuStatus;    // above the hero during the menu's door cutscene
extern const TFixedText cSkipHint;      // the intro's hint at (512, 450) after the mouse moves
// The menu's hint for the language key, named in the language it switches to.
extern const TFixedText cLanguageHint;
extern const TFixedText cHelpHint;     // "Esc/F1: help · ", until the player has opened the help
extern const TFixedText cOptionsHint;  // "O: options · "
extern const TFixedText cLevelsHint;   // "Tab: levels · "
extern const TFixedText cHudLevel;     // before the HUD's level number
// The menu's status line in the current language: the help key until the help has been seen
// once, the options key and the language key.
std::string MenuStatusLine(bool AHelpSeen);
// Where the hint (and the status line) is drawn, in screen units: the menu's bottom-right corner, on the floor rock.
TPoint LanguageHintPosition(const std::string& AText);

// The notices at the top of the screen (engine/Notice.h).
extern const TFixedText cLanguageNotice;  // in the language just switched to
extern const TFixedText cSoundOffNotice;
extern const TFixedText cSoundOnNotice;
extern const TFixedText cVolumeNotice;  // before "70%"
extern const TFixedText cMusicNotice;  // before "70%"
extern const TFixedText cFullScreenFailedNotice;
// Before what a browser page's address asked for and the game could not use ("level=abc").
extern const TFixedText cAddressIgnoredNotice;
