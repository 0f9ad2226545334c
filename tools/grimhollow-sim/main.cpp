// grimhollow-sim: the game's own logic run headless (no window, no GL, no audio device),
// driven by an input script and reporting its state as JSON Lines.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/Services.h"
#include "engine/InputScript.h"
#include "engine/Text.h"
#include "engine/Utils.h"
#include "game/OptionsScreen.h"
#include "game/ProofRun.h"
#include "game/SharedLevels.h"
#include "game/UMain.h"
#include "platform/Audio.h"
#include "platform/Files.h"
#include "platform/Keys.h"
#include "render/uOGL.h"
#include "tools/grimhollow-sim/StateDump.h"

namespace {

enum class DumpMode { None, Last, Every };

// The Have flags tell a given option from its default: --seed 1 overrules a script's seed, while
// the default 1 does not.
struct Options {
  std::string Pack;
  uint32_t Seed = 1;
  bool HaveSeed = false;
  std::string AppData;
  std::string Mod;
  bool HaveLevel = false;
  int32_t LevelNumber = 0;
  std::string InputFile;
  std::string Shared;
  int64_t Ticks = 0;
  DumpMode Dump = DumpMode::Every;
  bool HaveDump = false;
  bool Cells = false, Atlas = false, Sounds = false, Times = false;
};

const char* const kUsage =
    "usage: grimhollow-sim --pack PACK [--mod DIR] [--seed N] [--appdata DIR] [--level N] [--input FILE|-]\n"
    "                      [--ticks N] [--dump none|last|every] [--cells] [--atlas] [--sounds] [--times]\n"
    "       grimhollow-sim --pack PACK --shared FILE [--times]\n"
    "       grimhollow-sim --screens\n"
    "  --seed defaults to 1 and --dump to every (none with --times); --input - reads the script\n"
    "  from standard input.\n";

const char* const kHelp =
    "\n"
    "Plays the game headless (no window, no sound) from a fresh start, or from level N with\n"
    "--level, one 16 ms tick at a time, and prints the game's state as JSON Lines.\n"
    "  --pack PACK      the resource pack, Grimhollow.scd\n"
    "  --mod DIR        the mod folder, whose files answer before the pack's as in the game; without\n"
    "                   it, mods/ in the --appdata folder, and no mod at all without --appdata\n"
    "  --seed N         seed of the random generator; the same pack, seed and script replay exactly\n"
    "  --appdata DIR    settings folder (Grimhollow/Settings.ini under it, written at the end);\n"
    "                   without it the settings are the defaults and nothing is written\n"
    "  --input FILE     the input script; - reads it from standard input as the ticks need it\n"
    "  --ticks N        run at least N ticks (idle ones after the script)\n"
    "  --dump MODE      none, last (one line at the end) or every (one line per tick, from tick 0)\n"
    "  --cells          a \"cells\" line after every level load: the grid, row by row\n"
    "  --atlas, --sounds  one line first with the atlas's sprite names / the sound table's names\n"
    "  --shared FILE    checks a shared level (a .grimlevel file, or a text holding its code): its\n"
    "                   proof is played on its level and resources over PACK (no mod folder); exit 0\n"
    "                   with \"proven, m:ss.cc\", 1 when the proof does not reach the exit, 2 for a\n"
    "                   file that is no shared level (the reason named)\n"
    "  --screens        prints where the options screen's rows lie, as one JSON object, and ends:\n"
    "                   {list|controls: {area: [left, top, right, bottom], step, textTop, labelX,\n"
    "                   valueX}, keyStep, glyph: [width, height]}; a row's band is step high from area's top, its text\n"
    "                   textTop below that, a value row's \"<\" at valueX; the Controls page's key\n"
    "                   cells start at its valueX, keyStep apart\n"
    "  --times          at the end, one line per level exit taken: \"Level N: m:ss.cc (T ticks)\",\n"
    "                   and \"All N levels: m:ss.cc (T ticks)\" when the run went from New Game\n"
    "                   through the last level's exit; a tick is 16 ms, and the clock runs while\n"
    "                   the hero plays or dies (not while paused, fading or in the menu); a run\n"
    "                   that took no exit says so in one line on stderr\n"
    "\n"
    "Input script, one line per run of ticks; \"#\" starts a comment, blank lines are skipped:\n"
    "  COUNT CONTROLS [mouse X Y] [wheel W]\n"
    "  COUNT     ticks this line lasts, 1 or more\n"
    "  CONTROLS  - for none, or a comma list of the held controls: left (A), right (D), jump (W),\n"
    "            down (S), fire (left button), reload (R), pause (Esc), print (Print Screen),\n"
    "            menu (Q), language (L)\n"
    "  mouse X Y the pointer in screen units (640 x 480); it stays there for later lines\n"
    "  wheel W   wheel turn in each tick of this line only (positive away from the player)\n"
    "  example:  60 right,jump mouse 600 240\n"
    "A file's leading \"# Seed=N\", \"# ShowIntro=0|1\", \"# LastLevel=N\" and \"# Level=N\" lines, as\n"
    "Grimhollow --record writes them, set the seed, the settings and the level the game starts from\n"
    "(--seed and --level win over them). With a level start, \"# Spawn=X,Y\" (as the editor's play\n"
    "test from a cell writes it) starts the hero with his feet at X,Y in level pixels instead of\n"
    "at the level's respawn point; a point outside the level is said on stderr and not used.\n"
    "The run lasts the script or --ticks ticks, whichever is longer, unless the game quits first.\n"
    "\n"
    "JSON Lines, one object per tick:\n"
    "  tick; game {state, ticks, lastLevel, showIntro}; level {number, state, width, height,\n"
    "  resp, heartCount, killEmAll, helpScroll}; player {pos (the feet, level pixels), state,\n"
    "  vstatus, ammo, hearts, direction, aimAngle, target, aim, muzzle, enabled, deathCause (what\n"
    "  touched him last, dcNone to dcGhost), deathLine (the line over him while he dies)};\n"
    "  notice {text (the line at the top of the screen, empty when none shows), ticksLeft};\n"
    "  enemies [{type, state, pos, sustDamage, direction}]; shots [{type, x, y, ttl}];\n"
    "  decors [{name, uid, frame, active, coord}]; camera {upperLeft}; intro {state, ticks,\n"
    "  radioStep, titleTicks, aboutTicks, skipTicks, fade}; flags {varAllowToContinue,\n"
    "  varAllowToFinish, varAllowToNewGame}. States are the game's names (gsMenu, lsPlay, psReady).\n"
    "  timer {level (ticks of this attempt), run (ticks since New Game, null without a run)}.\n"
    "  cells {level, width, height, rows: [[{t, back, front, u, d, l, r, trig}]]}.\n"
    "Exit code 0 after a run, 2 for bad arguments or a bad script line (named on stderr).\n";

// Ends the process with code 2, so callers need no return path after it; value() in ParseArguments
// relies on that. It is meant for command-line errors, as the usage text follows the message;
// script errors exit with the same code but without that text.
[[noreturn]] void Fail(const std::string& Why) {
  std::cerr << "grimhollow-sim: " << Why << "\n" << kUsage;
  std::exit(2);
}

// Min and Max pass through int64_t, so the limits must fit in it, as those of uint32_t do up to
// 4294967295. ParseDecimal has checked the range by the time of the last cast, which therefore
// loses nothing.
template <typename T>
T ParseNumberArg(const std::string& Option, const std::string& Text, T Min, T Max) {
  int64_t v = 0;
  if (!ParseDecimal(Text, static_cast<int64_t>(Min), static_cast<int64_t>(Max), v))
    Fail(Option + " needs an integer from " + std::to_string(Min) + " to " + std::to_string(Max) + ", not " +
         QuoteToken(Text));
  return static_cast<T>(v);
}

std::string LayoutJson(const ui::TListLayout& ALayout) {
  const TRect& a = ALayout.Area;
  return "{\"area\": [" + std::to_string(a.Left) + ", " + std::to_string(a.Top) + ", " + std::to_string(a.Right) +
         ", " + std::to_string(a.Bottom) + "], \"step\": " + std::to_string(ALayout.Step) +
         ", \"textTop\": " + std::to_string(ALayout.TextTop) + ", \"labelX\": " + std::to_string(ALayout.LabelX) +
         ", \"valueX\": " + std::to_string(ALayout.ValueX) + "}";
}

void PrintScreens() {
  std::cout << "{\"list\": " << LayoutJson(TOptionsScreen::ListLayout())
            << ", \"controls\": " << LayoutJson(TOptionsScreen::ControlsLayout())
            << ", \"keyStep\": " << TOptionsScreen::cKeyStep << ", \"glyph\": [" << cGlyphWidth << ", " << cGlyphHeight
            << "]}\n";
}

// Arguments are handled from left to right, and a repeated option replaces the earlier value. The
// checks on the pack come after the loop, so --help and --screens work without one.
Options ParseArguments(int argc, char** argv) {
  Options o;
  bool havePack = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Takes the next argument and moves i past it, whatever it looks like, so "--input -" gets its
    // dash and the loop does not see the value as an option.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) Fail(arg + " needs a value");
      return argv[++i];
    };
    if (arg == "--pack") {
      o.Pack = value();
      havePack = true;
    } else if (arg == "--mod") {
      o.Mod = value();
      std::error_code ec;
      if (!std::filesystem::is_directory(o.Mod, ec)) Fail("mod folder \"" + o.Mod + "\" is not a folder");
    } else if (arg == "--seed") {
      o.Seed = ParseNumberArg<uint32_t>(arg, value(), 0, UINT32_MAX);
      o.HaveSeed = true;
    } else if (arg == "--appdata") {
      o.AppData = value();
      // Elsewhere an empty AppData means that no folder was given, so an empty value let through
      // here would quietly run without a settings folder.
      if (o.AppData.empty()) Fail("--appdata needs a folder");
    } else if (arg == "--level") {
      o.LevelNumber = ParseNumberArg<int32_t>(arg, value(), 0, INT32_MAX);
      o.HaveLevel = true;
    } else if (arg == "--input") {
      o.InputFile = value();
    } else if (arg == "--shared") {
      o.Shared = value();
    } else if (arg == "--ticks") {
      o.Ticks = ParseNumberArg<int64_t>(arg, value(), 0, INT64_MAX);
    } else if (arg == "--dump") {
      std::string mode = value();
      if (mode == "none") o.Dump = DumpMode::None;
      else if (mode == "last") o.Dump = DumpMode::Last;
      else if (mode == "every") o.Dump = DumpMode::Every;
      else Fail("--dump takes none, last or every, not \"" + mode + "\"");
      o.HaveDump = true;
    } else if (arg == "--cells") {
      o.Cells = true;
    } else if (arg == "--atlas") {
      o.Atlas = true;
    } else if (arg == "--sounds") {
      o.Sounds = true;
    } else if (arg == "--times") {
      o.Times = true;
    } else if (arg == "--screens") {
      PrintScreens();
      std::exit(0);
    } else if (arg == "--help" || arg == "-h") {
      std::cout << kUsage << kHelp;
      std::exit(0);
    } else {
      Fail("unknown argument " + QuoteToken(arg));
    }
  }
  if (!havePack) Fail("--pack is required");
  // --times alone turns off the per-tick lines, but a --dump given anywhere on the command line
  // stays in force, which is why this waits until the loop is done.
  if (o.Times && !o.HaveDump) o.Dump = DumpMode::None;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(o.Pack, ec)) Fail("pack file \"" + EscapeForMessage(o.Pack) + "\" does not exist");
  return o;
}

// The script's runs of ticks, one at a time. A file is read and checked whole before the
// game starts; "-" reads standard input line by line as the ticks need it, so that a
// controlling program can choose each input after seeing the state it led to.
class ScriptSource {
 public:
  // No name means no script, and "-" leaves the reading to Next. A named file is loaded and
  // checked here, its start settings included, so an error ends the process before StartGame runs.
  // A streamed script keeps the default FStart.
  explicit ScriptSource(const std::string& FileName) : FName(FileName), FStreaming(FileName == "-") {
    if (FName.empty() || FStreaming) return;
    std::string error;
    if (!LoadInputScript(FName, "input script", FSteps, error, &FStart)) {
      std::cerr << "grimhollow-sim: " << error << "\n";
      std::exit(2);
    }
  }

  bool Streaming() const { return FStreaming; }
  const ScriptStart& Start() const { return FStart; }
  // Gives the length of a script read from a file. For standard input FSteps is left unfilled, so
  // the length is not known ahead and the main loop finds the end through Next.
  int64_t KnownTicks() const { return FSteps.Ticks(); }

  // The next run of ticks; false at the end of the script.
  bool Next(ScriptStep& Step) {
    if (!FStreaming) return FReader.Next(Step);
    std::string line, error;
    while (ReadLine(line)) {
      // FLineNo is raised before the parse, so the first line is number 1. FMouse carries the
      // pointer from line to line, so a line without a mouse part keeps the last position.
      switch (ParseScriptLine(line, ++FLineNo, "standard input", FMouse, Step, error)) {
        case LineResult::Step: return true;
        case LineResult::Empty: break;
        case LineResult::Bad:
          std::cout.flush();
          std::cerr << "grimhollow-sim: " << error << "\n";
          std::exit(2);
      }
    }
    return false;
  }

 private:
  // One line of standard input, ending at LF, CR LF or CR; a CR's LF is skipped when it
  // comes, so that a line ending in CR is handed over without waiting for more input.
  bool ReadLine(std::string& Line) {
    Line.clear();
    std::streambuf& in = *std::cin.rdbuf();
    bool any = false;
    // c is an int so that the end of input stays distinct from the byte 0xFF.
    for (int c; (c = in.sbumpc()) != std::char_traits<char>::eof();) {
      // With "a", CR, LF, "b" the CR ends the first line at once. The next call meets the LF with
      // FAfterCR still set and skips it, then reads "b"; a second LF would count as an empty line,
      // because the first one cleared FAfterCR.
      const bool skip = c == '\n' && FAfterCR && !any;
      FAfterCR = c == '\r';
      if (skip) continue;
      if (c == '\n' || c == '\r') {
        StripMark(Line);
        return true;
      }
      any = true;
      // Tested before the byte is added, so a line of exactly csMaxScriptBytes passes, and input
      // without line ends cannot grow the string beyond that. Next has not counted this line yet,
      // hence FLineNo + 1.
      if (Line.size() >= csMaxScriptBytes) {
        std::cout.flush();
        std::cerr << "grimhollow-sim: standard input:" << FLineNo + 1 << ": the line is longer than "
                  << platform::SizeText(csMaxScriptBytes) << "\n";
        std::exit(2);
      }
      Line += static_cast<char>(c);
    }
    StripMark(Line);
    // A last line without a line end is still handed over; false means that the input ended with
    // nothing more in it.
    return any;
  }
  void StripMark(std::string& Line) {
    // Next raises FLineNo after ReadLine returns, so 0 here means the first line, the one place
    // where a byte order mark is removed.
    if (FLineNo == 0 && Line.compare(0, 3, "\xEF\xBB\xBF") == 0) Line.erase(0, 3);
  }

  std::string FName;
  bool FStreaming = false;
  bool FAfterCR = false;
  TScriptSteps FSteps;
  // Members are initialised in the order they are declared, so FReader has to stay below the
  // FSteps it is built from.
  TScriptSteps::TReader FReader{FSteps};
  ScriptStart FStart;
  int FLineNo = 0;
  TPoint FMouse;
};

void StartGame(const Options& o, const ScriptStart& Start) {
  // The sound table loads as in the game, but nothing reaches an audio device; a damaged
  // pack is reported on stderr only, never in a message box.
  platform::audio::UseNoDevice(true);
  setenv("GRIMHOLLOW_NO_MESSAGE_BOX", "1", 1);
  if (!o.AppData.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(o.AppData, ec);
    // Set before the settings object is created below, and as an absolute path, so that its
    // meaning does not depend on the current folder.
    setenv("APPDATA", std::filesystem::absolute(o.AppData, ec).string().c_str(), 1);
  }
  std::filesystem::path pack = std::filesystem::absolute(o.Pack);
  // parent_path leaves off the final slash, so it is added here: /games/Grimhollow.scd gives
  // /games/.
  std::string folder = pack.parent_path().string() + "/";

  Global = new TVars();
  Settings = new TSettings(folder);
  // A recorded run starts from the settings it was recorded with, whatever this folder holds.
  ApplyScriptStart(Start, *Settings);
  Storage = new TStorage(pack.string());
  if (!Storage->LoadResource()) {
    std::cerr << "grimhollow-sim: cannot read the pack \"" << o.Pack << "\"\n";
    std::exit(2);
  }
  // Only a run with a settings folder of its own has a default mod folder: the player's mods
  // must not change a run that did not ask for them.
  if (!o.Mod.empty() || !o.AppData.empty()) AttachModFolder(o.Mod);
  // Without a single resource there is nothing to run; going on would only repeat errors.
  if (Storage->Count() == 0) {
    std::cerr << "grimhollow-sim: the pack \"" << o.Pack << "\" holds no resources (it is empty or its directory is)\n";
    std::exit(1);
  }
  Sound = new TSound(0);
  OGL = new TOGL(0);
  OGL->InitHeadless();
  // --seed wins, then the script's Seed, then the default: a script with "# Seed=7" runs on 7, or
  // on 3 with --seed 3. Seeding comes before TheGame.Create, so that numbers drawn from Rng during
  // creation repeat too.
  Rng.Seed(o.HaveSeed ? o.Seed : Start.Seed.value_or(o.Seed));
  // Best times and ghosts are the player's: only a run with a folder of its own keeps them.
  KeepTimes = !o.AppData.empty();
  TheGame.Create();
  if (Start.Spawn && !o.HaveLevel && !Start.Level)
    std::cerr << "grimhollow-sim: the script's Spawn needs a start in a level (# Level=N or --level); not used\n";
  // One of the two holds here, so Start.Level is read only when it has a value. The script's Spawn
  // is passed along even when --level replaces its level.
  if (o.HaveLevel || Start.Level)
    StartInLevel(o.HaveLevel ? o.LevelNumber : *Start.Level, "grimhollow-sim", Start.Spawn);
}

void StopGame(const Options& o) {
  // Only a run with its own settings folder writes settings, as the game does when it closes.
  if (!o.AppData.empty()) Settings->Save();
  // The key source installed by main refers to a vector local to main, so it is removed before
  // that vector goes away.
  platform::SetKeySource(nullptr);
  FreeServices();
}

}  // namespace

// --shared: the package read and checked as an import checks it, the verdict on stdout.
int CheckShared(const Options& o) {
  std::vector<uint8_t> bytes;
  TSharedLevel level;
  std::string why;
  // Both steps come before StartGame, so a file that is no shared level is refused without
  // starting the game. The second runs only if the first succeeds, so why explains the step that
  // failed.
  if (!ReadPackageFile(o.Shared, bytes, why) || !DecodeSharedLevel(bytes, level, why)) {
    std::cerr << "grimhollow-sim: " << o.Shared << ": not a shared level: " << why << "\n";
    return 2;
  }
  StartGame(o, ScriptStart{});
  const TProofResult proof = CheckSharedProof(level);
  StopGame(o);
  std::cout << o.Shared << ": \"" << level.Info.Title << "\" by " << level.Info.Author << ": " << ProofVerdict(proof);
  if (o.Times && proof.Reached) std::cout << " (" << proof.Ticks << " ticks)";
  std::cout << "\n";
  // The verdict goes to stdout in both cases; a proof that falls short adds its reason on stderr
  // and gives exit code 1.
  if (proof.Reached) return 0;
  std::cerr << "grimhollow-sim: " << o.Shared << ": " << proof.Why << "\n";
  return 1;
}

int main(int argc, char** argv) {
  Options o = ParseArguments(argc, argv);
  // --shared ends here, before a script is opened, so --input, --ticks and the dump options have
  // no effect with it.
  if (!o.Shared.empty()) return CheckShared(o);
  ScriptSource script(o.InputFile);
  // A script read whole runs to its end or to --ticks, whichever is longer.
  int64_t minimum = std::max(o.Ticks, script.KnownTicks());

  StartGame(o, script.Start());
  std::ostream& out = std::cout;
  if (o.Atlas) out << DumpAtlas() << "\n";
  if (o.Sounds) out << DumpSounds() << "\n";
  // Prints the grid when the level stands in lsPrepare. It runs once after the start and once
  // after each tick, so the grid comes ahead of that tick's own line.
  auto reportLoad = [&]() {
    if (o.Cells && Level.State == lsPrepare) out << DumpCells() << "\n";
  };
  reportLoad();
  if (o.Dump == DumpMode::Every) out << DumpTick(0) << "\n";
  // A controlling program may wait for this state before it sends its next line; were the state
  // left in the buffer, both sides would wait for each other.
  if (script.Streaming()) out.flush();

  std::vector<int> held;
  // held is captured by reference, so the loop changes the keys by refilling the vector and the
  // source is installed just once.
  platform::SetKeySource([&held](int Vk) {
    for (int k : held)
      if (k == Vk) return true;
    return false;
  });

  ScriptStep step;
  int64_t leftInStep = 0;
  bool scriptEnded = false;
  TPoint mouse;
  int64_t tick = 0;
  // The loop runs while Active holds, so clearing it during an update ends the run ahead of the
  // script or --ticks.
  OGL->Active = true;
  while (OGL->Active) {
    // A new run of ticks is fetched only once the last is used up, so a streamed script is read
    // just before the tick that needs it. This relies on Count being at least 1.
    if (leftInStep == 0 && !scriptEnded) {
      if (script.Next(step)) leftInStep = step.Count;
      else scriptEnded = true;
    }
    // With a 60-tick script and --ticks 100, minimum is 100: ticks 61 to 100 run idle and the loop
    // ends here. With neither a script nor --ticks it ends before the first tick.
    if (scriptEnded && tick >= minimum) break;
    int32_t wheel = 0;
    held.clear();
    if (!scriptEnded) {
      held = step.Keys;
      mouse = TPoint{step.MouseX, step.MouseY};
      wheel = step.Wheel;
      --leftInStep;
    }
    // Past the script's end the mouse stays where it was and no key is held.
    Input.Update(mouse, wheel);
    TheGame.Update();
    ++tick;
    reportLoad();
    if (o.Dump == DumpMode::Every) out << DumpTick(tick) << "\n";
    if (script.Streaming()) out.flush();
  }
  if (o.Dump == DumpMode::Last) out << DumpTick(tick) << "\n";
  if (o.Times) out << DumpTimes();
  // Without a single exit --times has no line to print: say so rather than print nothing.
  if (o.Times && TimeTrial.Finished.empty() && TimeTrial.FinishedGame.Level <= 0)
    std::cerr << "grimhollow-sim: --times: no level exit was taken in " << tick << " ticks\n";
  out.flush();
  StopGame(o);
  return 0;
}
