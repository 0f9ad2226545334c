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
#endif

namespace platform {

#ifdef __EMSCRIPTEN__

bool SavesEveryChange() { return true; }

void UserFilesChanged() { PageCall("saveUserFiles", nullptr); }

void SetLeaveWarning(bool Unsaved) {
  static bool told = false;
  if (Unsaved == told) return;
  told = Unsaved;
  PageCall("warnOnLeave", Unsaved ? "1" : "");
}

void OfferFile(const std::string& Path) { PageCall("offerFile", Path.c_str()); }

void ShowPageMessage(const std::string& Text) { PageCall("showMessage", Text.c_str()); }

std::string PageAddress() {
  char* href = PageHref();
  const std::string address = href ? href : "";
  free(href);
  return address;
}

void SetPageFullScreen(bool FullScreen) { PageCall("fullScreen", FullScreen ? "1" : ""); }

void ShowPageEnded() { PageCall("ended", nullptr); }

#else

bool SavesEveryChange() { return false; }

void UserFilesChanged() {}

void SetLeaveWarning(bool) {}

void OfferFile(const std::string&) {}

void ShowPageMessage(const std::string&) {}

std::string PageAddress() { return std::string(); }

void SetPageFullScreen(bool) {}

void ShowPageEnded() {}

#endif

}  // namespace platform
