#pragma once
// Folders, messages and the debugger output.
#include <string>

namespace platform {

inline constexpr char PathDelimiter = '/';

// The folder of the running executable (symlinks resolved), with a trailing delimiter.
std::string ProgramFolder();
// The base of the per-user folder: APPDATA when it is set and not empty, otherwise the
// platform's per-user configuration folder ($XDG_CONFIG_HOME, else ~/.config). No trailing
// delimiter; the settings store appends "/Grimhollow/".
std::string UserBaseFolder();
// The locale that names the language of messages: the first of LC_ALL, LC_MESSAGES and LANG
// that is set and not empty; empty when none is.
std::string MessagesLocale();
// Creates the folder and every missing parent; true when it exists afterwards.
bool CreateFolders(const std::string& Path);
// One line of diagnostics on the debugger output (stderr).
void DebugOutput(const std::string& Text);
// A note on how the game runs (the renderer's choices and fallbacks) for whoever looks into
// it: stderr on the desktop, the browser's console in a page, never the player's notice.
void DiagnosticNote(const std::string& Text);
// Reports an unrecoverable error on stderr and in a message box (when a display exists).
void FatalMessage(const std::string& Text);

}  // namespace platform
