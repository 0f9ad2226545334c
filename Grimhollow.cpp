#include <cstdio>
#include <string>

#include "app/CommandLine.h"
#include "app/Import.h"
#include "app/MainForm.h"

int main(int argc, char** argv) {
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
