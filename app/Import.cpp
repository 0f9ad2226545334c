/*
 * Takes a shared level from a file in two settings. RunImport works without a window: it starts
 * the services it needs, installs the level, prints the outcome and frees them again.
 * OpenPackageFile runs inside the game and leaves the installing and any question to the Levels
 * screen. Both read the file first and go no further if that fails.
 */
#include "app/Import.h"

#include <cstdio>
#include <vector>

#include "app/CommandLine.h"
#include "app/PackSearch.h"
#include "app/Services.h"
#include "engine/Language.h"
#include "engine/Text.h"
#include "engine/Utils.h"
#include "game/Game.h"
#include "game/LevelsScreen.h"
#include "game/SharedLevels.h"
#include "platform/Paths.h"

namespace {

const TFixedText cShareLink("ссылка на уровень", "the share link");

}  // namespace

int RunImport() {
  const std::string path = CommandLine.ImportPath;
  std::vector<uint8_t> bytes;
  std::string why;
  if (!ReadPackageFile(path, bytes, why)) {
    std::fprintf(stderr, "%s: not a shared level: %s\n", path.c_str(), why.c_str());
    return 1;
  }
  const std::string pack = CommandLine.PackPath.empty() ? FindPack(platform::ProgramFolder()) : CommandLine.PackPath;
  Storage = new TStorage(pack);
  // An empty pack counts as unreadable, since the level could not be checked against it.
  if (!Storage->LoadResource() || Storage->Count() == 0) {
    std::fprintf(stderr, "Grimhollow: cannot read the pack %s to check the level against\n", pack.c_str());
    FreeServices();
    return 2;
  }
  // Has to come before the install, which takes its target folder from Settings.
  StartHeadlessServices();
  std::string id, line;
  const TInstallResult result = InstallSharedLevel(Settings->AppPath(), path, bytes, id, line);
  // A level that is already there counts as success, so repeating an import still exits with 0 and
  // prints to stdout.
  const bool ok = result == TInstallResult::Installed || result == TInstallResult::AlreadyInstalled;
  std::fprintf(ok ? stdout : stderr, "%s\n", line.c_str());
  FreeServices();
  return ok ? 0 : 1;
}

void OpenPackageFile(const std::string& APath, bool AAskToPlay) {
  const TLanguage language = CurrentLanguage();
  // A link's code reaches the game in a file of the page's making, whose name means nothing to the player.
  const std::string source = AAskToPlay ? Cp1251ToUtf8(cShareLink.Text(language)) : APath;
  std::vector<uint8_t> bytes;
  std::string why;
  if (ReadPackageFile(APath, bytes, why, language)) {
    LevelsScreen.Import(source, bytes, AAskToPlay);
    return;
  }
  // The line is UTF-8 for the debug output and is converted to CP1251 for the screen.
  const std::string line = RefusedLine(source, why, language);
  platform::DebugOutput(line);
  if (TheGame.State() != gsMenu) TheGame.SetGameState(gsMenu);
  LevelsScreen.Open(std::string(), Utf8ToCp1251(line));
}
