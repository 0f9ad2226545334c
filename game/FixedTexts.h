#pragma once
// The game's own strings, drawn in the current language.
#include "engine/Language.h"

extern const TFixedText cPauseCaption;  // top of the pause screen, at (280, 8)
extern const TFixedText cMenuStatus;    // above the hero during the menu's door cutscene
extern const TFixedText cSkipHint;      // the intro's hint at (512, 450) after the mouse moves
// The menu's hint for the language key, named in the language it switches to.
extern const TFixedText cLanguageHint;
