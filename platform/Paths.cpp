#include "platform/Paths.h"

#include <SDL.h>
#include <pwd.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/Page.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace platform {

namespace {

std::string NonEmptyEnv(const char* Name) {
  const char* value = std::getenv(Name);
  return value ? std::string(value) : std::string();
}

}  // namespace

std::string ProgramFolder() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe", ec);
  if (ec) {
    char* base = SDL_GetBasePath();
    std::string folder = base ? base : "./";
    SDL_free(base);
    if (folder.empty() || folder.back() != PathDelimiter) folder += PathDelimiter;
    return folder;
  }
  std::string folder = exe.parent_path().string();
  if (folder.empty() || folder.back() != PathDelimiter) folder += PathDelimiter;
  return folder;
}

std::string MessagesLocale() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    std::string value = NonEmptyEnv(name);
    if (!value.empty()) return value;
  }
  return "";
}

std::string UserBaseFolder() {
  std::string base = NonEmptyEnv("APPDATA");
  if (base.empty()) base = NonEmptyEnv("XDG_CONFIG_HOME");
  if (base.empty()) {
    std::string home = NonEmptyEnv("HOME");
    if (home.empty()) {
      if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) home = pw->pw_dir;
    }
    base = home.empty() ? std::string(".config") : home + "/.config";
  }
  while (base.size() > 1 && base.back() == PathDelimiter) base.pop_back();
  return base;
}

bool CreateFolders(const std::string& Path) {
  std::error_code ec;
  std::filesystem::create_directories(Path, ec);
  return std::filesystem::is_directory(Path, ec);
}

void DebugOutput(const std::string& Text) {
  std::fputs(Text.c_str(), stderr);
  if (Text.empty() || Text.back() != '\n') std::fputc('\n', stderr);
  std::fflush(stderr);
}

void DiagnosticNote(const std::string& Text) {
#ifdef __EMSCRIPTEN__
  // The page shows what reaches stderr to the player; the console is where this belongs.
  emscripten_log(EM_LOG_CONSOLE | EM_LOG_INFO, "%s", Text.c_str());
#else
  DebugOutput(Text);
#endif
}

void FatalMessage(const std::string& Text) {
  DebugOutput(Text);
#ifdef __EMSCRIPTEN__
  ShowPageMessage(Text);
#else
  // Only an interactive game shows the box: a test or a tool without a window must not
  // wait for someone to click it.
  if (SDL_WasInit(SDL_INIT_VIDEO) && NonEmptyEnv("GRIMHOLLOW_NO_MESSAGE_BOX").empty()) {
    // SDL turns SIGTERM and SIGINT into a quit event, which nothing reads while the box
    // waits for its button: they must end the process as they would any other.
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Grimhollow", Text.c_str(), nullptr);
  }
#endif
}

}  // namespace platform
