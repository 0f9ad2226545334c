#pragma once
// The game's own strings, drawn in the current language.
#include "engine/Language.h"
#include "engine/Values.h"

extern const TFixedText cPauseCaption;  // top of the pause screen, at (280, 8)
extern const TFixedText cMenuStatus;    // above the hero during the menu's door cutscene
extern const TFixedText cSkipHint;      // the intro's hint at (512, 450) after the mouse moves
// The menu's hint for the language key, named in the language it switches to.
extern const TFixedText cLanguageHint;
// Where the hint is drawn, in screen units: the menu's bottom-right corner, on the floor rock.
TPoint LanguageHintPosition(const std::string& AText);
