/*
 * Carries the game's requests to functions on Module.page and reads the page's state back in an
 * Emscripten build; in other builds the same functions do nothing or give fixed answers. Requests
 * go through PageCall by name, and one the page does not define is skipped silently. Flags travel
 * as text, "1" for true and an empty string, false in script, for false. Text coming back is a
 * heap copy that the C++ caller frees.
 */
#include "platform/Page.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdlib>

// The page's script (web/pre.js) keeps the functions these call on Module.page.
EM_JS(void, PageCall, (const char* Name, const char* Text), {
  const page = Module['page'];
  const name = UTF8ToString(Name);
  if (page && page[name]) page[name](Text ? UTF8ToString(Text) : null);
});

EM_JS(char*, PageHref, (), { return stringToNewUTF8(location.href); });
EM_JS(int, PageFullScreenState, (), {
  const page = Module['page'];
  return page && page['fullScreenState'] ? page['fullScreenState']() : 0;
});
// splice(0) empties the page's list as it copies it, so a path is handed over once. The paths come
// back joined by newlines, or as null when there are none.
EM_JS(char*, PageHandedFiles, (), {
  const page = Module['page'];
  const files = page && page.handedFiles ? page.handedFiles.splice(0) : [];
  return files.length ? stringToNewUTF8(files.join('\n')) : 0;
});
#endif

namespace platform {

namespace {
bool PictureLogical = false;
}  // namespace

void SetPagePictureLogical(bool Logical) { PictureLogical = Logical; }

bool PagePictureLogical() { return PictureLogical; }

#ifdef __EMSCRIPTEN__

bool ArgumentsFromAddress() { return true; }

bool SavesEveryChange() { return true; }

void UserFilesChanged() { PageCall("saveUserFiles", nullptr); }

void SetLeaveWarning(bool Unsaved) {
  // Starts as false, so nothing is sent until there is something to warn of; after that only a
  // change crosses into the script.
  static bool told = false;
  if (Unsaved == told) return;
  told = Unsaved;
  PageCall("warnOnLeave", Unsaved ? "1" : "");
}

void OfferFile(const std::string& Path) { PageCall("offerFile", Path.c_str()); }

void ShowPageMessage(const std::string& Text) { PageCall("showMessage", Text.c_str()); }

std::vector<std::string> TakeHandedFiles() {
  std::vector<std::string> files;
  char* joined = PageHandedFiles();
  if (!joined) return files;
  std::string rest = joined;
  free(joined);
  // Each turn takes the text before the first newline and erases it with the newline. For "a\nb"
  // the loop takes a, and b, which no newline follows, is added after it.
  for (size_t at; (at = rest.find('\n')) != std::string::npos; rest.erase(0, at + 1)) files.push_back(rest.substr(0, at));
  if (!rest.empty()) files.push_back(rest);
  return files;
}

std::string PageAddress() {
  char* href = PageHref();
  const std::string address = href ? href : "";
  free(href);
  return address;
}

void SetPageFullScreen(bool FullScreen) { PageCall("fullScreen", FullScreen ? "1" : ""); }

bool PageFullScreenSettled(bool& FullScreen) {
  // 0: windowed, 1: full screen, 2: a change under way.
  const int state = PageFullScreenState();
  // During a change (state 2) this writes false too, so FullScreen means something only when the
  // function returns true.
  FullScreen = state == 1;
  return state != 2;
}

bool PrefersWholePixelScale() { return true; }

void SetPageSmoothScaling(bool Smooth) { PageCall("pictureScaled", Smooth ? "1" : ""); }

void ShowPageEnded() { PageCall("ended", nullptr); }

bool CaptionShowsFrameRate() { return false; }

void ShowFrameRate(int32_t Fps) {
  // No frame rate is -1, so the first call gets through even with a rate of 0.
  static int32_t shown = -1;
  if (Fps == shown) return;
  shown = Fps;
  PageCall("frameRate", std::to_string(Fps).c_str());
}

#else

bool ArgumentsFromAddress() { return false; }

bool SavesEveryChange() { return false; }

void UserFilesChanged() {}

void SetLeaveWarning(bool) {}

void OfferFile(const std::string&) {}

void ShowPageMessage(const std::string&) {}

std::vector<std::string> TakeHandedFiles() { return {}; }

std::string PageAddress() { return std::string(); }

void SetPageFullScreen(bool) {}

// Never settled here, so the false written to FullScreen is not a state to act on.
bool PageFullScreenSettled(bool& FullScreen) {
  FullScreen = false;
  return false;
}

bool PrefersWholePixelScale() { return false; }

void SetPageSmoothScaling(bool) {}

void ShowPageEnded() {}

bool CaptionShowsFrameRate() { return true; }

void ShowFrameRate(int32_t) {}

#endif

}  // namespace platform
