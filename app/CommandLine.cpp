#include "app/CommandLine.h"

#include <cstring>

#include "engine/Text.h"

TCommandLine CommandLine;

namespace {

struct TPathOption {
  const char* Name;
  std::string TCommandLine::*Field;
};

const TPathOption PathOptions[] = {
    {"--pack", &TCommandLine::PackPath},
    {"--record", &TCommandLine::RecordPath},
    {"--play", &TCommandLine::PlayPath},
    {"--mod", &TCommandLine::ModPath},
};

}  // namespace

const char* GameVersion() { return GRIMHOLLOW_VERSION; }

const char* CommandLineUsage() {
  return "usage: Grimhollow [--pack PATH] [--mod DIR] [--record FILE] [--play FILE] [--level N]\n"
         "       Grimhollow --help | --version\n"
         "  --pack PATH     start with the resource pack PATH instead of Grimhollow.scd\n"
         "  --mod DIR       take the mod's files from DIR instead of mods/ in the settings folder\n"
         "  --record FILE   write every tick's input to FILE as a grimhollow-sim input script\n"
         "  --play FILE     play a recorded input script in the window (Esc quits)\n"
         "  --level N       start in level N (1 or more) instead of the intro or the menu\n"
         "  --help          print this text and exit\n"
         "  --version       print the version and exit\n";
}

TCommandLineAction ParseCommandLine(int argc, const char* const* argv, TCommandLine& Out, std::string& Error) {
  Out = TCommandLine{};
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) return TCommandLineAction::Help;
    if (std::strcmp(arg, "--version") == 0) return TCommandLineAction::Version;
    if (std::strcmp(arg, "--level") == 0) {
      const int32_t level = i + 1 < argc ? StrToIntDef(argv[i + 1], 0) : 0;
      if (level <= 0) {
        Error = "--level needs a level number of 1 or more";
        return TCommandLineAction::Error;
      }
      Out.StartLevel = level;
      ++i;
      continue;
    }
    const TPathOption* option = nullptr;
    for (const TPathOption& o : PathOptions)
      if (std::strcmp(arg, o.Name) == 0) option = &o;
    if (!option) {
      Error = std::string("unknown option \"") + arg + "\"";
      return TCommandLineAction::Error;
    }
    if (i + 1 >= argc || argv[i + 1][0] == '\0') {
      Error = std::string(arg) + " needs a value";
      return TCommandLineAction::Error;
    }
    Out.*(option->Field) = argv[++i];
  }
  if (!Out.RecordPath.empty() && !Out.PlayPath.empty()) {
    Error = "--record and --play cannot be used together";
    return TCommandLineAction::Error;
  }
  return TCommandLineAction::Run;
}
