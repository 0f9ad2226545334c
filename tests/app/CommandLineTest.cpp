/*
 * Runs the two parsers of start options over tables of argument lists and compares the
 * TCommandLine they fill. ParseCommandLine refuses the whole line: one bad option gives the action
 * Error and a message. ParseAddressArguments instead keeps what it can use and lists the rest in
 * Ignored as name=value. Both get an argv that opens with a program name, and each row starts from
 * a fresh TCommandLine, so no row depends on another.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Level and Edit default to the values of a line without those options. No editing is -1 rather
// than 0, because 0 is a level that can be edited.
struct Case {
  std::vector<const char*> Args;
  TCommandLineAction Action;
  std::string Pack, Record, Play;
  int32_t Level = 0;
  int32_t Edit = -1;
};

// Puts a program name in front, so that the rows hold options only. The pointers are borrowed from
// Args, whose strings must outlive the call.
TCommandLineAction Parse(const std::vector<const char*>& Args, TCommandLine& Out, std::string& Error) {
  std::vector<const char*> argv{"Grimhollow"};
  argv.insert(argv.end(), Args.begin(), Args.end());
  return ParseCommandLine(static_cast<int>(argv.size()), argv.data(), Out, Error);
}

}  // namespace

TEST(CommandLine, ReadsEveryOptionAndRefusesWhatItDoesNotKnow) {
  using A = TCommandLineAction;
  const Case cases[] = {
      {{}, A::Run, "", "", ""},
      {{"--pack", "mod.scd"}, A::Run, "mod.scd", "", ""},
      {{"--record", "demo.txt", "--pack", "p.scd"}, A::Run, "p.scd", "demo.txt", ""},
      {{"--play", "demo.txt"}, A::Run, "", "", "demo.txt"},
      {{"--help"}, A::Help, "", "", ""},
      {{"--pack", "p.scd", "--version"}, A::Version, "p.scd", "", ""},
      {{"--fullscreen"}, A::Error, "", "", ""},
      {{"--pack"}, A::Error, "", "", ""},
      {{"--pack", ""}, A::Error, "", "", ""},
      {{"--record", "a", "--play", "b"}, A::Error, "", "a", "b"},
      {{"--level", "7", "--pack", "p.scd"}, A::Run, "p.scd", "", "", 7},
      {{"--level", "0"}, A::Error, "", "", ""},
      {{"--level", "two"}, A::Error, "", "", ""},
      {{"--level"}, A::Error, "", "", ""},
      {{"--level", "2147483647"}, A::Run, "", "", "", INT32_MAX},
      {{"--level", "007"}, A::Run, "", "", "", 7},
      // The editor opens the menu, level 0, too; a play test makes its own recordings.
      {{"--edit", "9", "--mod", "m"}, A::Run, "", "", "", 0, 9},
      {{"--edit", "0"}, A::Run, "", "", "", 0, 0},
      {{"--edit", "-1"}, A::Error, "", "", ""},
      {{"--edit"}, A::Error, "", "", ""},
      {{"--edit", "3", "--level", "2"}, A::Error, "", "", ""},
      {{"--edit", "3", "--record", "r.txt"}, A::Error, "", "", ""},
      {{"--play", "p.txt", "--edit", "3"}, A::Error, "", "", ""},
  };
  for (const Case& c : cases) {
    TCommandLine out;
    std::string error;
    const A action = Parse(c.Args, out, error);
    const std::string where = c.Args.empty() ? "(no options)" : c.Args[0];
    EXPECT_EQ(action, c.Action) << where;
    // The message is filled exactly when the action is Error; Help and Version leave it empty too.
    EXPECT_EQ(error.empty(), action != A::Error) << where;
    // The fields are compared for Run alone, so the paths in the Help, Version and Error rows are
    // not checked.
    if (action == A::Run) {
      EXPECT_EQ(out.PackPath, c.Pack) << where;
      EXPECT_EQ(out.RecordPath, c.Record) << where;
      EXPECT_EQ(out.PlayPath, c.Play) << where;
      EXPECT_EQ(out.StartLevel, c.Level) << where;
      EXPECT_EQ(out.EditLevel, c.Edit) << where;
    }
  }
}

// The same parser as the tools': digits only. Each refusal quotes the value it did not take.
TEST(CommandLine, ALevelIsAPlainDecimalNumber) {
  // 2147483648 is one more than the largest int32_t, which the table above accepts as a level.
  for (const char* text : {"0x3", "x3", " 3", "3 ", "+3", "-3", "$7FFFFFFF", "2147483648", "3.0", ""}) {
    TCommandLine out;
    std::string error;
    EXPECT_EQ(Parse({"--level", text}, out, error), TCommandLineAction::Error) << "'" << text << "'";
    EXPECT_EQ(error, std::string("--level needs a level number from 1 to 2147483647, not \"") + text + "\"");
  }
}

// A page's address always starts the game: what it cannot use is left out and named, the
// rest is taken; a start in a level and the editor at once take neither.
TEST(CommandLine, AnAddressLeavesOutWhatItCannotUse) {
  struct AddressCase {
    std::vector<const char*> Args;
    int32_t Level, Edit;
    std::vector<std::string> Ignored;
  };
  // Two usable options cancel each other: level 2 with edit 3 leaves 0 and -1 and names both. An
  // unusable one does not count as a conflict, so abc with edit 3 still edits level 3. A long
  // value is cut for display: of sixteen digits the first twelve stay, followed by three dots.
  const AddressCase cases[] = {
      {{}, 0, -1, {}},
      {{"--level", "3"}, 3, -1, {}},
      {{"--edit", "0"}, 0, 0, {}},
      {{"--level", "abc"}, 0, -1, {"level=abc"}},
      {{"--level", "0"}, 0, -1, {"level=0"}},
      {{"--edit", "x"}, 0, -1, {"edit=x"}},
      {{"--edit", "-1"}, 0, -1, {"edit=-1"}},
      {{"--level", ""}, 0, -1, {"level="}},
      {{"--level", "2", "--edit", "3"}, 0, -1, {"level=2", "edit=3"}},
      {{"--level", "abc", "--edit", "3"}, 0, 3, {"level=abc"}},
      {{"--level", "2", "--edit", "x"}, 2, -1, {"edit=x"}},
      {{"--level", "1234567890123456"}, 0, -1, {"level=123456789012..."}},
  };
  for (const AddressCase& c : cases) {
    std::vector<const char*> argv{"index.html"};
    argv.insert(argv.end(), c.Args.begin(), c.Args.end());
    TCommandLine out;
    // Filled beforehand so that a parser which appended to the list, or left it alone when nothing
    // is wrong, would fail.
    out.Ignored = {"left from before"};
    ParseAddressArguments(static_cast<int>(argv.size()), argv.data(), out);
    // A row that is not empty needs at least two entries, because Args[1] is read here.
    const std::string where = c.Args.empty() ? "(nothing)" : std::string(c.Args[0]) + " " + c.Args[1];
    EXPECT_EQ(out.StartLevel, c.Level) << where;
    EXPECT_EQ(out.EditLevel, c.Edit) << where;
    EXPECT_EQ(out.Ignored, c.Ignored) << where;
  }
}
