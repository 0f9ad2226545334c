#pragma once
// The help names the keys in force: a control's name in braces ("{Jump}", as in [Keys]) stands
// for its keys, and a dot leader after it (" . ", any number of dots) is lengthened or
// shortened so that the description starts in the help's column. A text without braces (a
// mod's own help) is shown as it is.
#include <string>
#include <vector>

#include "engine/KeyBindings.h"
#include "engine/Language.h"

// "W, SPACE or UP": the keys in capitals, the last joined by the language's "or".
std::string HelpKeyNames(const TKeyBindings& ABindings, TControl AControl, TLanguage ALanguage);
// The column of the descriptions: where the first line without braces that has a leader starts
// its text; 0 when no line does (each line then keeps its own).
size_t HelpColumn(const std::vector<std::string>& ALines);
std::string FillHelpKeys(const std::string& ALine, const TKeyBindings& ABindings, TLanguage ALanguage,
                         size_t AColumn = 0);
