// The runner on a tiny pack: what it reports after a level load and a few ticks of walking,
// the tables it prints on request, and how it rejects bad arguments and script lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/Sound.h"
#include "engine/Utils.h"
#include "render/uOGL.h"
#include "sim/Json.h"
#include "sim/SimRun.h"
#include "support/TestSupport.h"

using testing_support::TextEntry;

namespace {

// Takes 64-bit arguments so that int sums such as 48 + 2 * tick widen at the call; braces around
// ints computed at run time would still compile, but the pair type must match what Json's Point()
// gives for EXPECT_EQ.
std::pair<int64_t, int64_t> Pt(int64_t X, int64_t Y) { return {X, Y}; }

// A mono 8-bit WAV of a few samples: enough for the sound table to take it.
std::vector<uint8_t> TinyWav() { return testing_support::MonoWav(22050, 8, 128); }

// Two open rows (the hero is 44 pixels tall); respawn at cell (1, 2), a heart at (3, 2), the
// exit at (4, 2), one decor line.
const char* const kLevel1 =
    "######\r\n"
    "#....#\r\n"
    "#@ *x#\r\n"
    "######\r\n"
    "Width=6\r\n"
    "Height=4\r\n"
    "BackWallColor=(10,20,30)\r\n"
    "Decor1=Torch.dec@(40,8)\r\n";

// Nineteen sprites: three named ones, then sixteen wall edges from "Wall U01" to "Wall R04", built
// from four side letters and the numbers 1 to 4. The wall edges all share one rectangle, since the
// tests look at names and positions in the table and not at pictures.
std::vector<testing_support::AtlasRect> FixtureSprites() {
  std::vector<testing_support::AtlasRect> sprites = {{"Back01", 32, 32, 0, 0}, {"Solid", 32, 32, 32, 0},
                                                     {"Heart", 16, 16, 64, 0}};
  for (const char* side : {"U", "D", "L", "R"})
    for (int i = 1; i <= 4; ++i)
      sprites.emplace_back(std::string("Wall ") + side + "0" + std::to_string(i), 32, 32, 0, 32);
  return sprites;
}

// Returns a fresh list on each call, so a test can append to its own copy and write another pack.
// There is no Level0 here: the tests that need the menu add it. Exit_Eyes.dec is the only decor
// script, which the active flags of the first test depend on.
std::vector<TPackEntry> FixtureEntries() {
  return {
      TPackEntry{"MegaTex.atl", testing_support::AtlasIndexBytes(FixtureSprites())},
      TextEntry("Level1", kLevel1),
      TextEntry("Exit_Eyes.dec", "Count=2\r\nSpeedForward=100\r\nLooped=True\r\n"),
      TPackEntry{"Jump.wav", TinyWav()},
      TPackEntry{"HeartGet.wav", TinyWav()},
  };
}

// googletest builds a new fixture object for each test, so the pack, the settings folder and the
// script folder start fresh and a run in one test cannot leave settings behind for another.
// Several runs inside one test do share them, and have to allow for what an earlier run wrote.
class RunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Pack = testing_support::WriteTestPack(FixtureEntries());
    AppData = testing_support::MakeTempDir();
    Dir = testing_support::MakeTempDir();
  }
  // Writes the text under Dir and returns the full path, ready to be passed after --input. Using a
  // name twice in one test replaces the earlier file, so a run that needs the first text must be
  // over by then.
  std::string Script(const std::string& Name, const std::string& Text) {
    std::string path = Dir + "/" + Name;
    testing_support::WriteTextFile(path, Text);
    return path;
  }
  // Reads Pack and AppData at the moment of the call: a test that swaps the pack must do so before
  // calling Base(). The fixed seed keeps chance out of comparisons between runs, and each caller
  // appends its own options to the returned copy.
  std::vector<std::string> Base() { return {"--pack", Pack, "--appdata", AppData, "--seed", "7"}; }

  std::string Pack, AppData, Dir;
};

TEST_F(RunnerTest, ReportsTheLoadedLevelAndWalking) {
  std::vector<std::string> args = Base();
  // Comment and blank lines in the script cost no ticks, so this one lasts exactly 10.
  args.insert(args.end(), {"--level", "1", "--cells", "--dump", "every", "--input",
                           Script("walk.txt", "# walk right, aiming right\n\n10 right mouse 600 100\n")});
  SimResult r = RunSim(args);
  ASSERT_EQ(r.ExitCode, 0) << r.Err;
  std::vector<Json> lines = ParseJsonLines(r.Out);
  // The cells line of the load, then ticks 0 to 10.
  ASSERT_EQ(lines.size(), 12u);

  // The rows are indexed first by row and then by column, both from 0, so rows[2][3] is the '*' of
  // "#@ *x#" and rows[2][4] its 'x'.
  const Json& cells = lines[0]["cells"];
  EXPECT_EQ(cells["level"].Int(), 1);
  EXPECT_EQ(cells["width"].Int(), 6);
  EXPECT_EQ(cells["height"].Int(), 4);
  ASSERT_EQ(cells["rows"].Size(), 4u);
  ASSERT_EQ(cells["rows"][2].Size(), 6u);
  EXPECT_EQ(cells["rows"][0][0]["t"].Str(), "liSolid");
  EXPECT_EQ(cells["rows"][2][1]["t"].Str(), "liBackWall");
  EXPECT_EQ(cells["rows"][2][3]["trig"].Str(), "%Heart");
  EXPECT_EQ(cells["rows"][2][4]["trig"].Str(), "%Exit");
  EXPECT_EQ(cells["rows"][2][2]["trig"].Str(), "");
  // Rock facing the open row has an edge toward it and none toward the border.
  EXPECT_GT(cells["rows"][0][1]["d"].Int(), 0);
  EXPECT_EQ(cells["rows"][0][1]["u"].Int(), 0);

  // Tick 0 is the state right after the load, before any step of the script: the level is still in
  // lsPrepare, and it turns to lsPlay in tick 1.
  const Json& t0 = lines[1];
  EXPECT_EQ(t0["tick"].Int(), 0);
  EXPECT_EQ(t0["game"]["state"].Str(), "gsGame");
  EXPECT_EQ(t0["game"]["lastLevel"].Int(), 1);
  EXPECT_TRUE(t0["game"]["showIntro"].Bool());
  EXPECT_EQ(t0["level"]["number"].Int(), 1);
  EXPECT_EQ(t0["level"]["state"].Str(), "lsPrepare");
  EXPECT_EQ(t0["level"]["width"].Int(), 6);
  EXPECT_EQ(t0["level"]["height"].Int(), 4);
  // The respawn cell (1, 2) gives the middle of the cell across, 32 + 16 = 48, and its last pixel
  // row down, 3 * 32 - 1 = 95.
  EXPECT_EQ(t0["level"]["resp"].Point(), Pt(48, 95));
  EXPECT_EQ(t0["level"]["heartCount"].Int(), 1);
  EXPECT_FALSE(t0["level"]["killEmAll"].Bool());

  // Decors in creation order: entry door pair, heart, exit door pair, eyes, then the decor line.
  const Json& decors = t0["decors"];
  ASSERT_EQ(decors.Size(), 7u);
  // The positions follow from 32-pixel cells. The heart's cell (3, 2) starts at (96, 64) and the
  // decor sits at 96 + 8 = 104 and 64 + 16 = 80; the exit's cell (4, 2) gives x 4 * 32 = 128 and a
  // floor line at 3 * 32 = 96, with the eyes two cells higher at 32. The torch keeps the numbers
  // of its own line.
  const struct {
    const char* Name;
    int64_t X, Y;
  } expected[] = {{"DoorClose.dec", 32, 96}, {"DoorFrame.dec", 32, 96}, {"Heart.dec", 104, 80},
                  {"Exit_Door.dec", 128, 96}, {"DoorFrame.dec", 128, 96}, {"Exit_Eyes.dec", 128, 32},
                  {"Torch.dec", 40, 8}};
  for (size_t i = 0; i < 7; ++i) {
    SCOPED_TRACE(expected[i].Name);
    EXPECT_EQ(decors[i]["name"].Str(), expected[i].Name);
    // In a new run the uids count up from 0 in creation order, so before anything is removed a
    // decor's uid equals its index.
    EXPECT_EQ(decors[i]["uid"].Int(), static_cast<int64_t>(i));
    EXPECT_EQ(decors[i]["coord"].Point(), Pt(expected[i].X, expected[i].Y));
  }
  // The eyes have a script in the pack and run it from frame 1. The pack has no Torch.dec, yet the
  // level's decor line still makes an entry in the report, one that is not active.
  EXPECT_EQ(decors[5]["frame"].Int(), 1);
  EXPECT_TRUE(decors[5]["active"].Bool());
  EXPECT_FALSE(decors[6]["active"].Bool());

  // The first tick places the hero at the respawn point and he walks 2 pixels a tick.
  for (int tick = 1; tick <= 10; ++tick) {
    // The cells line is at index 0 and tick 0 at index 1, so tick n is found at 1 + n.
    const Json& t = lines[1 + tick];
    SCOPED_TRACE(tick);
    EXPECT_EQ(t["tick"].Int(), tick);
    EXPECT_EQ(t["game"]["ticks"].Int(), tick);
    EXPECT_EQ(t["level"]["state"].Str(), "lsPlay");
    // Placing and walking happen in the same tick: tick 1 already shows x 50, and tick 10 shows 48
    // + 20 = 68.
    EXPECT_EQ(t["player"]["pos"].Point(), Pt(48 + 2 * tick, 95));
    EXPECT_EQ(t["player"]["state"].Str(), "psReady");
    EXPECT_EQ(t["player"]["vstatus"].Str(), "msLanded");
    EXPECT_EQ(t["player"]["ammo"].Int(), 8);
    EXPECT_EQ(t["player"]["direction"].Int(), 1);
    EXPECT_TRUE(t["player"]["enabled"].Bool());
    EXPECT_EQ(t["player"]["hearts"].Int(), 0);
    EXPECT_FALSE(t["flags"]["varAllowToFinish"].Bool());
    EXPECT_EQ(t["enemies"].Size(), 0u);
    EXPECT_EQ(t["shots"].Size(), 0u);
  }
  // The mouse is in screen units; the target is the level point under it.
  auto [left, top] = lines[11]["camera"]["upperLeft"].Point();
  EXPECT_EQ(lines[11]["player"]["target"].Point(), Pt(600 + left, 100 + top));
}

TEST_F(RunnerTest, CollectsTheHeartAndOpensTheExit) {
  std::vector<std::string> args = Base();
  // 24 ticks bring the hero's feet from x 48 to 96, the heart's cell. The level checks hearts
  // before the hero moves, so the heart goes in the next tick and the exit opens in the one after.
  args.insert(args.end(), {"--level", "1", "--dump", "every", "--input",
                           Script("heart.txt", "24 right mouse 600 100\n2 -\n")});
  SimResult r = RunSim(args);
  ASSERT_EQ(r.ExitCode, 0) << r.Err;
  std::vector<Json> lines = ParseJsonLines(r.Out);
  // Without --cells the output starts at tick 0, so here the index of a line is its tick number:
  // 24 + 2 ticks and tick 0 make 27 lines.
  ASSERT_EQ(lines.size(), 27u);
  EXPECT_EQ(lines[24]["player"]["pos"].Point(), Pt(96, 95));
  EXPECT_EQ(lines[24]["player"]["hearts"].Int(), 0);
  EXPECT_EQ(lines[24]["decors"].Size(), 7u);
  EXPECT_EQ(lines[25]["player"]["pos"].Point(), Pt(96, 95));
  EXPECT_EQ(lines[25]["player"]["hearts"].Int(), 1);
  ASSERT_EQ(lines[25]["decors"].Size(), 6u) << "the heart decor goes in the tick it is taken";
  // The list closes up when the heart goes: the exit door, at index 3 before, is now at index 2.
  EXPECT_EQ(lines[25]["decors"][2]["name"].Str(), "Exit_Door.dec");
  EXPECT_FALSE(lines[25]["flags"]["varAllowToFinish"].Bool());
  EXPECT_TRUE(lines[26]["flags"]["varAllowToFinish"].Bool());
}

TEST_F(RunnerTest, TicksPastTheScriptRunWithoutInput) {
  std::vector<std::string> args = Base();
  // --ticks gives the length of the whole run, not an addition to the script. The 3 scripted ticks
  // move the hero to 48 + 6 = 54, and the other 5 pass with nothing held, so he stays there up to
  // tick 8.
  args.insert(args.end(), {"--level", "1", "--dump", "last", "--ticks", "8", "--input",
                           Script("short.txt", "3 right mouse 600 100\n")});
  SimResult r = RunSim(args);
  ASSERT_EQ(r.ExitCode, 0) << r.Err;
  std::vector<Json> lines = ParseJsonLines(r.Out);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["tick"].Int(), 8);
  EXPECT_EQ(lines[0]["player"]["pos"].Point(), Pt(54, 95));

  // With no script at all, --ticks alone sets the length, and --dump none leaves standard output
  // empty.
  args = Base();
  args.insert(args.end(), {"--level", "1", "--dump", "none", "--ticks", "3"});
  r = RunSim(args);
  EXPECT_EQ(r.ExitCode, 0) << r.Err;
  EXPECT_EQ(r.Out, "");
}

TEST_F(RunnerTest, TimesWithoutAnExitTakenSaySoInOneLine) {
  std::vector<std::string> args = Base();
  // A run that never reaches the exit is still a success with exit code 0. The note goes to
  // standard error, so a program reading the times from standard output finds nothing there to
  // misread.
  args.insert(args.end(), {"--level", "1", "--times", "--input", Script("idle.txt", "5 -\n")});
  SimResult r = RunSim(args);
  ASSERT_EQ(r.ExitCode, 0) << r.Err;
  EXPECT_EQ(r.Out, "");
  EXPECT_EQ(r.Err, "grimhollow-sim: --times: no level exit was taken in 5 ticks\n");
}

TEST_F(RunnerTest, ReadsTheScriptFromStandardInputTickByTick) {
  // A controlling program may feed the script line by line; the run is the same. The goal was
  // told before, so that no run's note of it changes what the next one shows.
  std::filesystem::create_directories(AppData + "/Grimhollow");
  testing_support::WriteTextFile(AppData + "/Grimhollow/Settings.ini", "[Game]\nGoalHintSeen=1\n");
  // 5 + 3 + 4 = 12 ticks of steps, and tick 0 makes the 13 lines expected below.
  std::string script = Script("steps.txt", "5 right mouse 600 100\n# a pause\n\n3 jump\n4 left,fire\n");
  std::vector<std::string> args = Base();
  args.insert(args.end(), {"--level", "1", "--dump", "every", "--input"});
  // Two copies of the same arguments that differ only in the last one, a path or "-" for standard
  // input, so a difference in output can come only from how the script was read.
  std::vector<std::string> fromFile = args, fromStdin = args;
  fromFile.push_back(script);
  fromStdin.push_back("-");
  SimResult a = RunSim(fromFile);
  // The second argument of RunSim is the path of a file that is fed to the run as its standard
  // input, not the script text itself.
  SimResult b = RunSim(fromStdin, script);
  ASSERT_EQ(a.ExitCode, 0) << a.Err;
  ASSERT_EQ(b.ExitCode, 0) << b.Err;
  EXPECT_EQ(ParseJsonLines(a.Out).size(), 13u);
  EXPECT_EQ(a.Out, b.Out);

  // Lines ending in CR LF or a lone CR, after a byte-order mark, read alike.
  for (const char* ending : {"\r\n", "\r"}) {
    std::string text = "\xEF\xBB\xBF";
    for (const char* line : {"5 right mouse 600 100", "# a pause", "", "3 jump", "4 left,fire"})
      text += std::string(line) + ending;
    std::vector<std::string> fromOther = args;
    // Both runs of this round use other.txt before the next round overwrites it.
    fromOther.push_back(Script("other.txt", text));
    SimResult d = RunSim(fromStdin, fromOther.back());
    SimResult e = RunSim(fromOther);
    EXPECT_EQ(d.Out, a.Out) << d.Err;
    EXPECT_EQ(e.Out, a.Out) << e.Err;
  }

  // A bad line stops the run there, naming the line of the input.
  std::string bad = Script("bad.txt", "2 right\n1 sideways\n");
  SimResult c = RunSim(fromStdin, bad);
  EXPECT_EQ(c.ExitCode, 2);
  EXPECT_NE(c.Err.find("standard input:2:"), std::string::npos) << c.Err;
  EXPECT_EQ(ParseJsonLines(c.Out).size(), 3u) << "ticks 0 to 2 ran before the bad line was read";
}

TEST_F(RunnerTest, PrintsTheAtlasAndSoundTablesInIdOrder) {
  std::vector<std::string> args = Base();
  // With --dump none and no level, the two tables are the only output, one line each, the atlas
  // first.
  args.insert(args.end(), {"--atlas", "--sounds", "--dump", "none"});
  SimResult r = RunSim(args);
  ASSERT_EQ(r.ExitCode, 0) << r.Err;
  std::vector<Json> lines = ParseJsonLines(r.Out);
  ASSERT_EQ(lines.size(), 2u);

  // The game's own lookups, on the same pack, must agree with the printed positions.
  testing_support::StartServices(FixtureEntries());
  const Json& atlas = lines[0]["atlas"];
  for (const char* name : {"Back01", "Solid", "Heart"}) {
    int32_t id = OGL->Sprites().GetIdByName(name);
    // The lower bound must be checked before the cast, since a negative id would become a huge
    // size_t. A sprite may have id 0, while a sound's id must be above 0 because slot 0 is kept
    // empty.
    ASSERT_GE(id, 0) << name;
    ASSERT_LT(static_cast<size_t>(id), atlas.Size()) << name;
    EXPECT_EQ(atlas[static_cast<size_t>(id)].Str(), name);
  }
  const Json& sounds = lines[1]["sounds"];
  EXPECT_EQ(sounds[0].Str(), "") << "id 0 is the empty slot";
  for (const char* name : {"Jump.wav", "HeartGet.wav"}) {
    int32_t id = Sound->GetIdByName(name);
    ASSERT_GT(id, 0) << name;
    ASSERT_LT(static_cast<size_t>(id), sounds.Size()) << name;
    EXPECT_EQ(sounds[static_cast<size_t>(id)].Str(), name);
  }
  testing_support::StopServices();
}

TEST_F(RunnerTest, RejectsBadArguments) {
  const std::string missingPack = Dir + "/none.scd";
  // Message is only a fragment that standard error must contain. The rows about other options pass
  // the valid fixture pack, so that the option under test is what stops the run. A lone "--pack"
  // or "--appdata" at the end covers an option whose value is absent.
  const struct {
    std::vector<std::string> Args;
    const char* Message;
  } cases[] = {
      {{}, "--pack"},
      {{"--pack"}, "--pack"},
      {{"--pack", missingPack}, "none.scd"},
      {{"--pack", Pack, "--seed", "x"}, "--seed"},
      {{"--pack", Pack, "--seed", "-1"}, "--seed"},
      {{"--pack", Pack, "--ticks", "-5"}, "--ticks"},
      {{"--pack", Pack, "--ticks", "5x"}, "--ticks"},
      {{"--pack", Pack, "--level", "one"}, "--level"},
      // The game's parser: plain decimal digits only.
      {{"--pack", Pack, "--level", "0x3"}, "--level needs an integer from 0 to 2147483647, not \"0x3\""},
      {{"--pack", Pack, "--level", " 3"}, "not \" 3\""},
      {{"--pack", Pack, "--level", "$7FFFFFFF"}, "--level"},
      {{"--pack", Pack, "--seed", "+1"}, "--seed"},
      {{"--pack", Pack, "--input", Dir}, "it is a folder"},
      {{"--pack", Pack, "--input", "/dev/zero"}, "it is not a regular file"},
      {{"--pack", Pack, "--dump", "some"}, "--dump"},
      {{"--pack", Pack, "--frobnicate"}, "--frobnicate"},
      {{"--pack", Pack, "--input", Dir + "/missing.txt"}, "missing.txt"},
      {{"--pack", Pack, "--appdata"}, "--appdata"},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const auto& a : c.Args) shown += a + " ";
    SCOPED_TRACE(shown);
    SimResult r = RunSim(c.Args);
    // Exit code 2 stands for unusable input, and standard output stays empty so that a caller
    // never gets half a report.
    EXPECT_EQ(r.ExitCode, 2);
    EXPECT_NE(r.Err.find(c.Message), std::string::npos) << r.Err;
    EXPECT_EQ(r.Out, "");
  }
}

TEST_F(RunnerTest, ALevelThePackDoesNotHoldStartsTheMenuAndSaysSo) {
  std::vector<TPackEntry> entries = FixtureEntries();
  entries.push_back(TextEntry("Level0", kLevel1));  // the menu
  // The pack with a menu replaces the one from SetUp, and this has to come before Base(), which
  // copies the path.
  Pack = testing_support::WriteTestPack(entries);
  std::vector<std::string> args = Base();
  args.insert(args.end(), {"--level", "9", "--dump", "last", "--ticks", "2"});
  SimResult r = RunSim(args);
  // An absent level is not an error for the exit code: the run goes on in level 0, the menu, and
  // the note on standard error is the only sign that level 9 was not played.
  ASSERT_EQ(r.ExitCode, 0) << r.Err;
  EXPECT_NE(r.Err.find("grimhollow-sim: the pack \"" + Pack + "\" has no level 9; starting the menu\n"),
            std::string::npos)
      << r.Err;
  std::vector<Json> lines = ParseJsonLines(r.Out);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["game"]["state"].Str(), "gsMenu");
  EXPECT_EQ(lines[0]["level"]["number"].Int(), 0);
}

TEST_F(RunnerTest, HelpDescribesTheScriptAndTheOutput) {
  // --help works without --pack, while an empty argument list is rejected for lacking it.
  SimResult r = RunSim({"--help"});
  EXPECT_EQ(r.ExitCode, 0);
  EXPECT_EQ(r.Err, "");
  for (const char* part : {"usage: grimhollow-sim", "COUNT CONTROLS [mouse X Y] [wheel W]", "left (A)", "menu (Q)",
                           "wheel W", "JSON Lines", "player {pos", "cells {"})
    EXPECT_NE(r.Out.find(part), std::string::npos) << part;
}

TEST_F(RunnerTest, RejectsBadScriptLinesNamingTheLine) {
  // Each row breaks one rule of a step line: the count must be a whole number above 0, controls
  // must follow it, names are case-sensitive, mouse takes two numbers and wheel one, and neither
  // mouse nor any other word may follow once its place is used. A trailing comma, as in "5
  // right,", leaves an empty name, which is quoted as "".
  const struct {
    const char* Line;
    const char* Message;
  } cases[] = {
      {"abc right", "tick count"},
      {"0 right", "tick count"},
      {"-3 right", "tick count"},
      {"5", "controls missing"},
      {"5 right,fly", "\"fly\""},
      {"5 right,", "\"\""},
      {"5 Right", "\"Right\""},
      {"5 right mouse 10", "mouse"},
      {"5 right mouse 10 y", "mouse"},
      {"5 right wheel", "wheel"},
      {"5 right extra", "\"extra\""},
      {"5 right mouse 1 2 mouse 3 4", "\"mouse\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Line);
    // The bad line stands third, after a comment and a good step, so the expected "bad.txt:3:"
    // also proves that comment lines count in the numbering.
    std::string path = Script("bad.txt", std::string("# fine so far\n3 -\n") + c.Line + "\n4 left\n");
    std::vector<std::string> args = Base();
    args.insert(args.end(), {"--input", path});
    SimResult r = RunSim(args);
    EXPECT_EQ(r.ExitCode, 2);
    EXPECT_NE(r.Err.find("bad.txt:3:"), std::string::npos) << r.Err;
    EXPECT_NE(r.Err.find(c.Message), std::string::npos) << r.Err;
    EXPECT_EQ(r.Out, "");
  }
}

TEST_F(RunnerTest, AcceptsEveryControlAndTheWheel) {
  std::vector<std::string> args = Base();
  // Opposite controls such as left and right may be held together, the mouse and the wheel take
  // negative numbers, and a '#' after a step begins a comment. The second step has a wheel without
  // a mouse. The steps add up to 2 + 1 = 3 ticks.
  args.insert(args.end(), {"--level", "1", "--dump", "last", "--input",
                           Script("all.txt", "2 left,right,jump,down,fire,reload,print,menu mouse -5 7 wheel -120  # all at once\n"
                                             "1 pause wheel 3\n")});
  SimResult r = RunSim(args);
  ASSERT_EQ(r.ExitCode, 0) << r.Err;
  std::vector<Json> lines = ParseJsonLines(r.Out);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["tick"].Int(), 3);
  // Pause pressed while the level plays opens its help page.
  EXPECT_EQ(lines[0]["level"]["state"].Str(), "lsPause");
}

}  // namespace

namespace {

TEST_F(RunnerTest, ARecordingStartsFromItsOwnSettingsWhateverTheFolderHolds) {
  std::vector<TPackEntry> entries = FixtureEntries();
  entries.push_back(TextEntry("Level0", kLevel1));  // the menu
  Pack = testing_support::WriteTestPack(entries);
  testing_support::WriteTextFile(AppData + "/Grimhollow/Settings.ini", "[Game]\r\nShowIntro=1\r\nLastLevel=9\r\n");
  // The expected values show where each setting comes from. Settings lines count only ahead of the
  // first step: in the third row ShowIntro=0 comes after it, so the folder's values hold and
  // lastLevel is 9. In the second row LastLevel=0 wins over the folder's 9. In the last row
  // Level=1 starts that level at once, and playing it raises lastLevel from 0 to 1.
  const struct {
    const char* Script;
    bool ShowIntro;
    int64_t LastLevel;
    const char* State;
    int64_t Level;
  } cases[] = {
      {"# Grimhollow demo\n# Seed=5\n# ShowIntro=0\n# LastLevel=3\n1 -\n", false, 3, "gsMenu", 0},
      {"# Grimhollow demo\n# LastLevel=0\n1 -\n", true, 0, "gsIntro", 0},
      {"1 -\n# ShowIntro=0\n", true, 9, "gsIntro", 0},
      {"# Grimhollow demo\n# ShowIntro=1\n# LastLevel=0\n# Level=1\n1 -\n", true, 1, "gsGame", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Script);
    // Base() is not used here: with neither --seed nor --level among the arguments, the script's
    // own lines decide how the run starts.
    std::vector<std::string> args = {"--pack", Pack, "--appdata", AppData, "--dump", "last", "--input",
                                     Script("demo.txt", c.Script)};
    SimResult r = RunSim(args);
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    std::vector<Json> lines = ParseJsonLines(r.Out);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["game"]["showIntro"].Bool(), c.ShowIntro);
    EXPECT_EQ(lines[0]["game"]["lastLevel"].Int(), c.LastLevel);
    EXPECT_EQ(lines[0]["game"]["state"].Str(), c.State);
    EXPECT_EQ(lines[0]["level"]["number"].Int(), c.Level);
    // A run may save its settings into this folder, so the file is put back after each one.
    // Otherwise the third row could read a lastLevel left by the second.
    testing_support::WriteTextFile(AppData + "/Grimhollow/Settings.ini", "[Game]\r\nShowIntro=1\r\nLastLevel=9\r\n");
  }

  // A settings line with a bad value is an error and not a plain comment, and it is reported with
  // its own line number in the script.
  SimResult bad = RunSim({"--pack", Pack, "--input", Script("bad.txt", "# demo\n# ShowIntro=yes\n1 -\n")});
  EXPECT_EQ(bad.ExitCode, 2);
  EXPECT_NE(bad.Err.find("bad.txt:2: ShowIntro needs 0 or 1"), std::string::npos) << bad.Err;
}

}  // namespace
