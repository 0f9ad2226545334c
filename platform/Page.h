#pragma once
// What a browser page does differently from a desktop window when the game saves, ends or
// fails. On the desktop each of these does nothing (or answers false).
#include <string>

namespace platform {

// Whether settings are written as soon as a value changes: a page can be closed at any
// moment without a word to the game, a desktop window asks first and the game saves then.
bool SavesEveryChange();
// The per-user files changed: the browser copies them into its lasting store (IndexedDB).
void UserFilesChanged();
// Whether closing or reloading the page now would lose work (unsaved editor changes): the
// browser then asks before it leaves. Cheap to call every frame.
void SetLeaveWarning(bool Unsaved);
// Hands a file the game wrote to the player: the browser downloads it.
void OfferFile(const std::string& Path);
// The page's address (for a share link); empty on the desktop.
std::string PageAddress();
// Shows an unrecoverable error in the page itself.
void ShowPageMessage(const std::string& Text);
// Puts the page's game area into the browser's full screen (true) or back (false).
void SetPageFullScreen(bool FullScreen);
// The game has ended: the page says so instead of keeping a frozen picture.
void ShowPageEnded();

}  // namespace platform
