#include <cstdio>
#include <string>

#include "app/CommandLine.h"
#include "app/Import.h"
#include "app/MainForm.h"
#include "platform/Page.h"

int main(int argc, char** argv) {
  // A page's arguments come from its address, which a player types or follows: what the game
  // cannot use is said in the game instead of ending it with the usage.
  if (platform::ArgumentsFromAddress()) {
    ParseAddressArguments(argc, argv, CommandLine);
    return RunApplication();
  }
  std::string error;
  switch (ParseCommandLine(argc, argv, CommandLine, error)) {
    case TCommandLineAction::Help:
      std::fputs(CommandLineUsage(), stdout);
      return 0;
    case TCommandLineAction::Version:
      std::printf("Grimhollow %s\n", GameVersion());
      return 0;
    case TCommandLineAction::Error:
      std::fprintf(stderr, "Grimhollow: %s\n%s", error.c_str(), CommandLineUsage());
      return 2;
    case TCommandLineAction::Run:
      break;
  }
  if (!CommandLine.ImportPath.empty()) return RunImport();
  return RunApplication();
}
