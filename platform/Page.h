#pragma once
// What a browser page does differently from a desktop window when the game saves, ends or
// fails. On the desktop each of these does nothing (or answers false).
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Whether the program's arguments come from a page's address rather than a command line.
bool ArgumentsFromAddress();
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
// Files the page was handed for the game (a file picker, a drop on the canvas), each once;
// none on the desktop, where the window's drop event brings them.
std::vector<std::string> TakeHandedFiles();
// The page's address (for a share link); empty on the desktop.
std::string PageAddress();
// Shows an unrecoverable error in the page itself.
void ShowPageMessage(const std::string& Text);
// Puts the page's game area into the browser's full screen (true) or back (false).
void SetPageFullScreen(bool FullScreen);
// Whether the page's game area is in the browser's full screen now; false while a change
// asked for is still under way (the browser may refuse it). The browser leaves full screen
// on its own too (its Esc, F11), so the game asks rather than remembers.
bool PageFullScreenSettled(bool& FullScreen);
// Whether the picture snaps to a whole multiple of 640 x 480 where that costs little of its
// size: a page's canvas has the device's pixels, from a phone's to a 4K screen's.
bool PrefersWholePixelScale();
// Whether the game draws a page's picture at its own 640 x 480 and the browser scales the
// canvas up with nearest pixels (a software WebGL then fills a quarter of the pixels or fewer
// and stretches nothing), or the canvas has the device's pixels. No meaning on the desktop.
void SetPagePictureLogical(bool Logical);
bool PagePictureLogical();
// Whether the browser scales the canvas's picture down smoothly (its backing store is larger
// than the canvas) rather than showing it pixel for pixel.
void SetPageSmoothScaling(bool Smooth);
// The game has ended: the page says so and offers to play again instead of keeping a frozen picture.
void ShowPageEnded();
// Whether the window's caption shows the frame rate: a page's title stays the game's name,
// and the rate goes to the page's own counter (ShowFrameRate), shown when the address asks.
bool CaptionShowsFrameRate();
void ShowFrameRate(int32_t Fps);

}  // namespace platform
