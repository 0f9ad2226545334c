// The input script as the game records it and the runner reads it: the start lines of a
// recording, and a recorded run read back tick for tick.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/InputScript.h"
#include "engine/ScriptRecorder.h"
#include "engine/Text.h"
#include "platform/Keys.h"
#include "support/TestSupport.h"

namespace {

// An optional stays empty unless its own line sets it, so an absent setting can be told from 0 or
// false. Spaces around the name and the equals sign do not matter, nor does letter case. The name
// is what stands before the first equals sign, so "note=Seed=5" sets no seed. Start lines count
// only ahead of the first step: "# Seed=9" after "1 -" sets nothing. A text with a start line and
// no steps still parses.
TEST(InputScriptStart, LeadingCommentLinesSayHowTheRunStarted) {
  const struct {
    const char* Text;
    std::optional<uint32_t> Seed;
    std::optional<bool> ShowIntro;
    std::optional<int32_t> LastLevel;
    std::optional<int32_t> Level;
  } cases[] = {
      {"# Grimhollow demo\n# Seed=4294967295\n# ShowIntro=0\n# LastLevel=3\n# Level=5\n2 right\n", 4294967295u,
       false, 3, 5},
      {"  #   seed = 12 \n#SHOWINTRO=1\r\n\n1 -\n", 12u, true, std::nullopt, std::nullopt},
      {"# made by hand (seed 1)\n# note=Seed=5\n1 -\n", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
      {"1 -\n# Seed=9\n# LastLevel=4\n", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
      {"# LastLevel=-1\n", std::nullopt, std::nullopt, -1, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    TScriptSteps steps;
    std::string error;
    ScriptStart start;
    ASSERT_TRUE(ParseInputScript(c.Text, "demo.txt", steps, error, &start)) << error;
    EXPECT_EQ(start.Seed, c.Seed);
    EXPECT_EQ(start.ShowIntro, c.ShowIntro);
    EXPECT_EQ(start.LastLevel, c.LastLevel);
    EXPECT_EQ(start.Level, c.Level);
  }
}

TEST(InputScriptStart, ASpawnStartReadsBackAsWritten) {
  // The last three arguments are the last level, the level to start in and the spawn point. The
  // step line is added because the start text holds comment lines only.
  const std::string text = FormatScriptStart("Grimhollow play test", 5, false, 2, 2, TPoint{208, 351}) + "3 right\n";
  EXPECT_NE(text.find("# Level=2\n# Spawn=208,351\n"), std::string::npos) << text;
  TScriptSteps steps;
  std::string error;
  ScriptStart start;
  ASSERT_TRUE(ParseInputScript(text, "proof", steps, error, &start)) << error;
  EXPECT_EQ(start.Level, 2);
  // The check must end the test here, as the next line dereferences the optional.
  ASSERT_TRUE(start.Spawn);
  EXPECT_EQ(*start.Spawn, (TPoint{208, 351}));
  TScriptSteps spaced;
  ScriptStart spacedStart;
  // Spaces are allowed around the equals sign and the comma, and 0 is a valid coordinate, while
  // the bad-value cases below reject -1.
  ASSERT_TRUE(ParseInputScript("# Spawn = 0 , 7\n1 -\n", "proof", spaced, error, &spacedStart)) << error;
  ASSERT_TRUE(spacedStart.Spawn);
  EXPECT_EQ(*spacedStart.Spawn, (TPoint{0, 7}));
  // Without a level start there is nothing to place the hero in.
  EXPECT_EQ(FormatScriptStart("menu", 5, false, 2, 0, TPoint{1, 2}).find("Spawn"), std::string::npos);
}

// A known name with a bad value fails the parse instead of being skipped as a comment. The limits
// are tried from just outside: 4294967296 is one more than a 32-bit seed holds, Level starts at 1,
// and 9444444444444131070 is beyond even a signed 64-bit integer.
TEST(InputScriptStart, AStartLineWithABadValueNamesItsLine) {
  const struct {
    const char* Line;
    const char* Message;
  } cases[] = {
      {"# Seed=-1", "Seed needs an integer"},       {"# Seed=4294967296", "Seed needs an integer"},
      {"# Seed=", "Seed needs an integer"},         {"# ShowIntro=true", "ShowIntro needs 0 or 1"},
      {"# ShowIntro=2", "ShowIntro needs 0 or 1"},  {"# LastLevel=1x", "LastLevel needs an integer"},
      {"# Level=0", "Level needs a level number"},  {"# Level=two", "Level needs a level number"},
      {"# Spawn=12", "Spawn needs X,Y"},            {"# Spawn=-1,5", "Spawn needs X,Y"},
      {"# Spawn=(3,4)", "Spawn needs X,Y"},         {"# Spawn=1,99999999", "Spawn needs X,Y"},
      {"# Level=9444444444444131070", "Level needs a level number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Line);
    TScriptSteps steps;
    std::string error;
    ScriptStart start;
    EXPECT_FALSE(ParseInputScript(std::string("# Grimhollow demo\n") + c.Line + "\n1 -\n", "demo.txt", steps, error,
                                  &start));
    EXPECT_EQ(error.rfind("demo.txt:2: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.Message), std::string::npos) << error;
    // A reader that does not ask for the start takes the line as the comment it is.
    EXPECT_TRUE(ParseInputScript(std::string(c.Line) + "\n1 -\n", "demo.txt", steps, error));
  }
}

// The text with plain LF endings is the reference. CRLF and lone CR, each with and without the
// mark, must give the same seed and the same steps, blank line included.
TEST(InputScript, EveryLineEndingAndAByteOrderMarkReadAlike) {
  const std::string lines[] = {"# Seed=9", "2 right mouse 10 20", "", "1 jump,fire wheel -1", "3 -"};
  TScriptSteps expected;
  std::string error;
  ScriptStart expectedStart;
  ASSERT_TRUE(ParseInputScript("# Seed=9\n2 right mouse 10 20\n\n1 jump,fire wheel -1\n3 -\n", "lf", expected,
                               error, &expectedStart))
      << error;
  for (const std::string& ending : {"\r\n", "\r"}) {
    for (const std::string& mark : {"", "\xEF\xBB\xBF"}) {
      // The mark goes in once, ahead of the first start line, so a reader that kept it would no
      // longer see that line begin with #.
      std::string text = mark;
      for (const std::string& line : lines) text += line + ending;
      // Escaping keeps the carriage returns and the mark visible in a failure message.
      SCOPED_TRACE(EscapeForMessage(text));
      TScriptSteps steps;
      ScriptStart start;
      ASSERT_TRUE(ParseInputScript(text, "script", steps, error, &start)) << error;
      EXPECT_EQ(start.Seed, expectedStart.Seed);
      ASSERT_EQ(steps.Size(), expected.Size());
      // Steps are compared in their written form, one line for each step.
      const std::vector<ScriptStep> read = steps.All(), want = expected.All();
      for (size_t i = 0; i < read.size(); ++i)
        EXPECT_EQ(FormatScriptLine(read[i], true), FormatScriptLine(want[i], true));
    }
  }
  // Line numbers count a lone CR as a line end too.
  TScriptSteps steps;
  EXPECT_FALSE(ParseInputScript("1 -\r2 -\r3 sideways\r", "script", steps, error));
  EXPECT_EQ(error.rfind("script:3: ", 0), 0u) << error;
}

// A script's steps are kept compact; read back they are the steps given, extremes included:
// every control at once, the longest run, jumps of the mouse across the whole range, the
// wheel at its ends, and steps that change nothing from the one before.
TEST(InputScript, CompactStepsReadBackAsGiven) {
  const auto step = [](int64_t Count, std::vector<int> Keys, int32_t X, int32_t Y, int32_t Wheel) {
    ScriptStep s;
    s.Count = Count;
    s.Keys = std::move(Keys);
    s.MouseX = X;
    s.MouseY = Y;
    s.Wheel = Wheel;
    return s;
  };
  // Keys are compared as ordered lists below, so the shorter lists in the given steps follow this
  // same order.
  const std::vector<int> every = {vkA, vkD, vkW, vkS, vkLButton, vkR, vkEscape, vkSnapshot, vkQ, vkL};
  // From the third step to the fourth the mouse moves by 4294967295 on each axis, which a signed
  // 32-bit difference cannot hold. Counts 127 and 128 lie on either side of what seven bits hold.
  const std::vector<ScriptStep> given = {
      step(1, {}, 0, 0, 0),
      step(1, {}, 0, 0, 0),
      step(INT64_MAX - 5, every, INT32_MIN, INT32_MAX, INT32_MIN),
      step(2, {vkL}, INT32_MAX, INT32_MIN, INT32_MAX),
      step(1, {vkW, vkLButton}, INT32_MAX, INT32_MIN, -1),
      step(127, {vkD}, 320, 240, 1),
      step(128, {vkD}, 319, 241, 0),
  };
  TScriptSteps steps;
  for (const ScriptStep& s : given) steps.Add(s);
  // Size counts steps, not ticks, and the two equal steps at the start stay separate.
  EXPECT_EQ(steps.Size(), given.size());
  // The counts add up to INT64_MAX + 255, so the total has to stop at the maximum instead of
  // overflowing.
  EXPECT_EQ(steps.Ticks(), INT64_MAX);
  const std::vector<ScriptStep> back = steps.All();
  ASSERT_EQ(back.size(), given.size());
  for (size_t i = 0; i < given.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(back[i].Count, given[i].Count);
    EXPECT_EQ(back[i].Keys, given[i].Keys);
    EXPECT_EQ(back[i].MouseX, given[i].MouseX);
    EXPECT_EQ(back[i].MouseY, given[i].MouseY);
    EXPECT_EQ(back[i].Wheel, given[i].Wheel);
  }
  // A one-tick line of no input, the commonest of a recording, takes one byte.
  TScriptSteps idle;
  std::string error;
  ASSERT_TRUE(ParseInputScript("1 -\n1 -\n1 jump\n", "idle", idle, error)) << error;
  // The jump line changes the keys and still fits in one byte, which gives three bytes for three
  // lines.
  EXPECT_EQ(idle.Bytes(), 3u);
  EXPECT_EQ(idle.Ticks(), 3);
  // A control named twice in a line is held once.
  TScriptSteps twice;
  ASSERT_TRUE(ParseInputScript("4 left,left,fire\n", "twice", twice, error)) << error;
  EXPECT_EQ(twice.All().at(0).Keys, (std::vector<int>{vkA, vkLButton}));
}

// A quoted token is cut to 60 characters and followed by three dots, so "x" and 5000 z's come out
// as "x" and 59 z's. Control characters are written as escapes, which keeps them from acting on a
// terminal.
TEST(InputScript, AnErrorQuotesAShortEscapedPartOfTheBadToken) {
  const std::string longName(5000, 'z');
  const struct {
    std::string Line;
    std::string Quoted;
  } cases[] = {
      {"1 " + longName, "\"" + std::string(60, 'z') + "...\""},
      {std::string("1 -\x1B[2J\x07"), "\"-\\x1B[2J\\x07\""},
      {"x" + longName + " -", "\"x" + std::string(59, 'z') + "...\""},
      {"1 - mouse 1 2 " + longName, "\"" + std::string(60, 'z') + "...\""},
  };
  for (const auto& c : cases) {
    TScriptSteps steps;
    std::string error;
    EXPECT_FALSE(ParseInputScript(c.Line + "\n", "script", steps, error));
    EXPECT_NE(error.find(c.Quoted), std::string::npos) << error;
    // The whole message is bounded too, not just the quoted part.
    EXPECT_LT(error.size(), 300u) << error;
  }
}

// The snapshot the game takes in one tick, with these keys held.
TInput Snapshot(TInput Previous, std::vector<int> Held, TPoint Mouse, int32_t Wheel) {
  // The lambda refers to the local Held, so the source must be cleared before this function
  // returns.
  platform::SetKeySource([&Held](int Vk) {
    for (int k : Held)
      if (k == Vk) return true;
    return false;
  });
  // Updating a copy of the previous snapshot keeps the history that press and release edges are
  // worked out from.
  Previous.Update(Mouse, Wheel);
  platform::SetKeySource(nullptr);
  return Previous;
}

// Spreads each step over its count, so that an index is a tick: a step of count 5 becomes five
// steps of count 1. Memory grows with the ticks, so this suits short runs only.
std::vector<ScriptStep> Ticks(const std::vector<ScriptStep>& Steps) {
  std::vector<ScriptStep> ticks;
  for (ScriptStep s : Steps) {
    // The count is saved first because the next line overwrites it in the copy.
    const int64_t count = s.Count;
    s.Count = 1;
    ticks.insert(ticks.end(), static_cast<size_t>(count), s);
  }
  return ticks;
}

TEST(ScriptRecorder, ARecordedRunReadsBackTickForTick) {
  struct Tick {
    std::vector<int> Held;
    TPoint Mouse;
    int32_t Wheel;
  };
  // Keys from either source of a control, mouse moves alone, the wheel on single ticks.
  std::vector<Tick> run;
  for (int i = 0; i < 5; ++i) run.push_back({{}, {320, 240}, 0});
  for (int i = 0; i < 3; ++i) run.push_back({{vkD}, {320, 240}, 0});
  run.push_back({{vkD, vkSpace}, {320, 240}, 0});
  run.push_back({{vkD, vkSpace}, {330, 235}, 0});
  run.push_back({{vkLButton, vkRButton, vkA, vkS}, {330, 235}, 0});
  run.push_back({{vkF1}, {330, 235}, 120});
  run.push_back({{vkF1}, {330, 235}, -240});
  run.push_back({{vkEscape, vkSnapshot, vkW}, {0, 480}, 0});
  run.push_back({{vkQ}, {0, 480}, 0});
  run.push_back({{vkL}, {0, 480}, 0});
  for (int i = 0; i < 4; ++i) run.push_back({{}, {0, 480}, 0});

  const std::string path = testing_support::MakeTempDir() + "/demo.txt";
  TScriptRecorder recorder;
  // The start text goes in on opening, ahead of any step.
  recorder.Open(path, FormatScriptStart("Grimhollow demo", 77, false, 4));
  ASSERT_TRUE(recorder.Recording());
  TInput input;
  std::vector<ScriptStep> recorded;
  for (const Tick& t : run) {
    input = Snapshot(input, t.Held, t.Mouse, t.Wheel);
    // The step is kept as well as recorded, since playback is compared with these steps and not
    // with the raw keys. A script names controls, so Space held for a jump need not come back as
    // Space.
    recorded.push_back(StepOfInput(input));
    recorder.Record(recorded.back());
  }
  // All 20 ticks count, though equal neighbours share a line in the file.
  EXPECT_EQ(recorder.Ticks(), static_cast<int64_t>(run.size()));
  recorder.Close("# End: somewhere\n");
  EXPECT_FALSE(recorder.Recording());

  const std::string text = testing_support::ReadTextFile(path);
  // Five idle ticks become "5 - mouse 320 240". The next three hold right with the mouse unmoved,
  // so their line leaves the mouse out.
  EXPECT_EQ(text.rfind("# Grimhollow demo\n# Seed=77\n# ShowIntro=0\n# LastLevel=4\n5 - mouse 320 240\n3 right\n", 0), 0u)
      << text;
  TScriptSteps steps;
  std::string error;
  ScriptStart start;
  ASSERT_TRUE(ParseInputScript(text, path, steps, error, &start)) << error;
  EXPECT_EQ(start.Seed, 77u);
  EXPECT_EQ(start.ShowIntro, false);
  EXPECT_EQ(start.LastLevel, 4);

  // Played back, the script gives the game the same snapshots.
  const std::vector<ScriptStep> ticks = Ticks(steps.All());
  // Equal lengths are required before the loop, which indexes the recorded steps by tick.
  ASSERT_EQ(ticks.size(), run.size());
  TInput replayed;
  for (size_t i = 0; i < ticks.size(); ++i) {
    SCOPED_TRACE("tick " + std::to_string(i));
    replayed = Snapshot(replayed, ticks[i].Keys, TPoint{ticks[i].MouseX, ticks[i].MouseY}, ticks[i].Wheel);
    const ScriptStep again = StepOfInput(replayed);
    EXPECT_EQ(again.Keys, recorded[i].Keys);
    EXPECT_EQ(again.MouseX, recorded[i].MouseX);
    EXPECT_EQ(again.MouseY, recorded[i].MouseY);
    EXPECT_EQ(again.Wheel, recorded[i].Wheel);
  }
}

TEST(ScriptRecorder, AFileThatCannotBeWrittenIsReportedOnce) {
  const std::string dir = testing_support::MakeTempDir();
  // A pipe without a reader would block the game at its first frame if it were opened.
  ASSERT_EQ(mkfifo((dir + "/pipe").c_str(), 0600), 0);
  std::filesystem::create_directory(dir + "/folder");
  struct Case {
    std::string Path;
    const char* Why;
  } cases[] = {{dir + "/no/such/folder/demo.txt", "the folder does not exist"},
               {dir + "/pipe", "a pipe"},
               {dir + "/folder", "a folder"}};
  // The fixed cases are copied into a vector so that the device can join them where it exists.
  std::vector<Case> all(std::begin(cases), std::end(cases));
  std::error_code ec;
  // On Linux every write to /dev/full fails for lack of space, so this path stands for a disk that
  // is full.
  if (std::filesystem::exists("/dev/full", ec)) all.push_back({"/dev/full", "a device"});
  for (const Case& c : all) {
    SCOPED_TRACE(c.Why);
    ::testing::internal::CaptureStderr();
    TScriptRecorder recorder;
    recorder.Open(c.Path, FormatScriptStart("Grimhollow demo", 1, true, 0));
    // The mouse moves on every tick, so no two steps are equal and they cannot merge into one long
    // run.
    for (int i = 0; i < 50; ++i) {
      ScriptStep step;
      step.Count = 1;
      step.MouseX = i;
      recorder.Record(step);
    }
    // Closing comes before the captured text is read, so a second message from Close would be
    // counted too.
    recorder.Close("# End\n");
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.rfind("Grimhollow: cannot write the recording \"" + c.Path + "\": ", 0), 0u) << err;
    EXPECT_NE(err.find("playing on without recording"), std::string::npos) << err;
    // One newline means one message, however many ticks followed the failure.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_FALSE(recorder.Recording());
  }
}

}  // namespace
