#pragma once
// The game's command line. No option changes what a plain start does; each one only adds.
#include <cstdint>
#include <string>
#include <vector>

struct TCommandLine {
  std::string PackPath;    // --pack PATH: start with another resource pack
  std::string RecordPath;  // --record FILE: write every tick's input as a runner script
  std::string PlayPath;    // --play FILE: take the input from a recorded script
  std::string ModPath;     // --mod DIR: take the mod from DIR instead of mods/ in the settings folder
  int32_t StartLevel = 0;  // --level N: start in level N instead of the intro or the menu
  int32_t EditLevel = -1;  // --edit N: open level N in the level editor (0, the menu, included)
  std::string ImportPath;  // --import FILE: install a shared level, say where, and exit
  std::string OpenPath;    // FILE: install a shared level and open the Levels screen at it
  // What a browser page's address asked for and the game left out, as "level=abc".
  std::vector<std::string> Ignored;
  std::string LinkPath;    // --link FILE: the same for a share link's code, asking whether to play it
};

enum class TCommandLineAction { Run, Help, Version, Error };

// Reads argv[1..argc-1] into Out. Error names what was wrong when the result is Error.
TCommandLineAction ParseCommandLine(int argc, const char* const* argv, TCommandLine& Out, std::string& Error);

// A browser page's address in the same form (?level=N as --level N, ?edit=N as --edit N, and
// the file the page wrote a #level= code into as --link FILE):
// a value that is no level number, or the two at once, is left out and named in Out.Ignored
// instead of refusing to start, so the page always comes to the game.
void ParseAddressArguments(int argc, const char* const* argv, TCommandLine& Out);

// The usage text printed by --help and after a bad option.
const char* CommandLineUsage();

// The program's version as --version prints it.
const char* GameVersion();

// What the running game was started with.
extern TCommandLine CommandLine;
