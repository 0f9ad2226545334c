#pragma once
// Shared levels handed to the game from outside: Grimhollow --import FILE (installs it without a
// window and exits) and the files a start or a drop on the window hands to the running game.

#include <string>

// Grimhollow --import FILE: the exit code (0 installed or there already, 1 refused or not
// written, 2 without a pack to check it against).
int RunImport();

// A file given on the command line or dropped on the window: installed, and the Levels screen
// opened at it; a file that is no shared level is said there and on stderr.
// AAskToPlay (a share link): the screen then asks whether to play it.
void OpenPackageFile(const std::string& APath, bool AAskToPlay = false);
