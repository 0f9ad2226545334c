/*
 * Turns an argument list into a TCommandLine in one of two ways. ParseCommandLine is strict: it
 * stops at the first argument it cannot use and explains it in Error. ParseAddressArguments is
 * lenient: it drops unusable values, names them in Ignored and carries on. Both begin by resetting
 * Out and share the table of number options, so a level number has the same limits either way.
 * Conflicts between options are judged after the whole list is read, so the order of the arguments
 * does not matter there.
 */
#include "app/CommandLine.h"

#include <cstring>
#include <vector>

#include "engine/Text.h"

// Filled by main before RunApplication or RunImport starts; both read their options from here
// instead of taking parameters.
TCommandLine CommandLine;

namespace {

// Field points to a member, not into an object, so one loop can store the value into whichever
// TCommandLine is being filled.
struct TPathOption {
  const char* Name;
  std::string TCommandLine::*Field;
};

const TPathOption PathOptions[] = {
    {"--pack", &TCommandLine::PackPath},
    {"--record", &TCommandLine::RecordPath},
    {"--play", &TCommandLine::PlayPath},
    {"--mod", &TCommandLine::ModPath},
    {"--import", &TCommandLine::ImportPath},
    {"--link", &TCommandLine::LinkPath},
};

// What and Min also build the error text, so the range a player reads is the range that is
// checked.
struct TNumberOption {
  const char* Name;
  int32_t TCommandLine::*Field;
  const char* What;
  int64_t Min;
};

// Plain decimal numbers only, read by the same parser as the tools' numbers.
const TNumberOption NumberOptions[] = {
    {"--level", &TCommandLine::StartLevel, "a level number", 1},
    {"--edit", &TCommandLine::EditLevel, "a level number", 0},
};

}  // namespace

const char* GameVersion() { return GRIMHOLLOW_VERSION; }

// Written by hand, not built from the option tables: a new row there needs its own line here.
const char* CommandLineUsage() {
  return "usage: Grimhollow [--pack PATH] [--mod DIR] [--record FILE] [--play FILE] [--level N]\n"
         "       Grimhollow [--pack PATH] [--mod DIR] --edit N\n"
         "       Grimhollow [--pack PATH] FILE.grimlevel | --import FILE\n"
         "       Grimhollow --help | --version\n"
         "  --pack PATH     start with the resource pack PATH instead of Grimhollow.scd\n"
         "  --mod DIR       take the mod's files from DIR instead of mods/ in the settings folder\n"
         "  --record FILE   write every tick's input to FILE as a grimhollow-sim input script\n"
         "  --play FILE     play a recorded input script in the window (Esc quits)\n"
         "  --level N       start in level N (a plain decimal number, 1 or more) instead of the\n"
         "                  intro or the menu; a level the pack lacks starts the menu\n"
         "  --edit N        open level N (0 is the menu) in the level editor, from the mod folder\n"
         "                  when it has the level, else from the pack; a new level when neither has it\n"
         "  FILE.grimlevel  install the shared level (a .grimlevel file, or a text with its level code)\n"
         "                  and open the Levels screen at it\n"
         "  --link FILE     as FILE.grimlevel for a share link's code, then ask whether to play it\n"
         "  --import FILE   install the shared level, print where it went and exit (0 when it is\n"
         "                  installed or was already, 1 when it is refused)\n"
         "  --help          print this text and exit\n"
         "  --version       print the version and exit\n";
}

// Arguments are read strictly in pairs of name and value, so a value is never mistaken for a name
// and a last name without a value is passed over.
void ParseAddressArguments(int argc, const char* const* argv, TCommandLine& Out) {
  Out = TCommandLine{};
  // The accepted values in display form, kept in case the conflict check below has to report them
  // as ignored after all.
  std::vector<std::string> given;
  for (int i = 1; i + 1 < argc; i += 2) {
    // The page writes a share link's code into a file of its own and names it.
    if (std::strcmp(argv[i], "--link") == 0) Out.LinkPath = argv[i + 1];
    for (const TNumberOption& o : NumberOptions) {
      if (std::strcmp(argv[i], o.Name) != 0) continue;
      // A long value would not fit the notice's line; its start says enough.
      std::string value = argv[i + 1];
      // Only the displayed text is cut: "12345678901234" shows as "123456789012...", while the
      // parser below gets the full argument.
      if (value.size() > 12) value = value.substr(0, 12) + "...";
      // Skipping two characters drops the dashes: "--level" with "7" becomes "level=7".
      const std::string shown = std::string(o.Name + 2) + "=" + value;
      int64_t number = 0;
      // The INT32_MAX limit keeps the cast lossless. With a minimum of 1, "--level 0" is listed as
      // "level=0" and StartLevel keeps its default.
      if (ParseDecimal(argv[i + 1], o.Min, INT32_MAX, number)) {
        Out.*(o.Field) = static_cast<int32_t>(number);
        given.push_back(shown);
      } else {
        Out.Ignored.push_back(shown);
      }
    }
  }
  // A start in a level and the editor exclude each other: neither is taken.
  if (Out.StartLevel > 0 && Out.EditLevel >= 0) {
    // Back to the defaults that mean "not asked for"; for EditLevel that is -1, as 0 is the menu.
    // Level 3 with edit 5 thus leaves both unset and lists "level=3" and "edit=5".
    Out.StartLevel = 0;
    Out.EditLevel = -1;
    Out.Ignored.insert(Out.Ignored.end(), given.begin(), given.end());
  }
}

// Help and Version return as soon as they are met, so "--help --bogus" prints the usage while
// "--bogus --help" is an error. Out counts as complete only when the result is Run; other results
// can leave it partly filled.
TCommandLineAction ParseCommandLine(int argc, const char* const* argv, TCommandLine& Out, std::string& Error) {
  Out = TCommandLine{};
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) return TCommandLineAction::Help;
    if (std::strcmp(arg, "--version") == 0) return TCommandLineAction::Version;
    const TNumberOption* number = nullptr;
    for (const TNumberOption& o : NumberOptions)
      if (std::strcmp(arg, o.Name) == 0) number = &o;
    if (number) {
      int64_t value = 0;
      // The count is tested first, so a missing value is never parsed. It shares the message with
      // a bad one, only without the "not ..." ending.
      if (i + 1 >= argc || !ParseDecimal(argv[i + 1], number->Min, INT32_MAX, value)) {
        Error = std::string(arg) + " needs " + number->What + " from " + std::to_string(number->Min) + " to " +
                std::to_string(INT32_MAX) +
                (i + 1 < argc ? ", not " + QuoteToken(argv[i + 1]) : std::string());
        return TCommandLineAction::Error;
      }
      Out.*(number->Field) = static_cast<int32_t>(value);
      ++i;
      continue;
    }
    const TPathOption* option = nullptr;
    for (const TPathOption& o : PathOptions)
      if (std::strcmp(arg, o.Name) == 0) option = &o;
    // A file to open, as a double-click on a shared level hands it over.
    if (!option && arg[0] != '-' && arg[0] != '\0' && Out.OpenPath.empty()) {
      Out.OpenPath = arg;
      continue;
    }
    // Also reached by a second bare file name and by an empty argument, since just the first
    // non-empty one is taken as OpenPath.
    if (!option) {
      Error = "unknown option " + QuoteToken(arg);
      return TCommandLineAction::Error;
    }
    // An empty value is refused because an empty field means the option was not given, which the
    // checks below rely on. A value may start with a dash: "--pack --mod" sets PackPath to
    // "--mod".
    if (i + 1 >= argc || argv[i + 1][0] == '\0') {
      Error = std::string(arg) + " needs a value";
      return TCommandLineAction::Error;
    }
    // Moves past the value as well; when an option is repeated, the last value stays.
    Out.*(option->Field) = argv[++i];
  }
  if (!Out.RecordPath.empty() && !Out.PlayPath.empty()) {
    Error = "--record and --play cannot be used together";
    return TCommandLineAction::Error;
  }
  // The editor's play tests make their own recordings; a start in a level is the editor's to choose.
  if (Out.EditLevel >= 0 && (!Out.RecordPath.empty() || !Out.PlayPath.empty() || Out.StartLevel > 0)) {
    Error = "--edit cannot be used with --record, --play or --level";
    return TCommandLineAction::Error;
  }
  // PackPath is not in this list: an import may name the pack its level is checked against.
  if (!Out.ImportPath.empty() && (!Out.OpenPath.empty() || !Out.RecordPath.empty() || !Out.PlayPath.empty() ||
                                  Out.StartLevel > 0 || Out.EditLevel >= 0)) {
    Error = "--import cannot be used with another file, --record, --play, --level or --edit";
    return TCommandLineAction::Error;
  }
  return TCommandLineAction::Run;
}
