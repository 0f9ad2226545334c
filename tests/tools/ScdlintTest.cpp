/*
 * Tests the pack linter at two levels: LintPack called directly on a pack loaded from disk, and
 * the scdlint command run as a child process with its output and exit code captured. Both start
 * from one fixture pack that must lint clean. A case spoils one thing in a fresh copy, writes it
 * out and looks for the problem that follows. A new rule in the linter therefore has to be met by
 * the fixture first, or the clean test fails and the other results mean little.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/PackWriter.h"
#include "engine/Storage.h"
#include "engine/Text.h"
#include "game/LevelCheck.h"
#include "support/TestPng.h"
#include "support/TestSupport.h"
#include "tools/scdlint/Lint.h"
#include "tools/sfxgen/Synth.h"

namespace {

using testing_support::AtlasIndexBytes;
using testing_support::AtlasRect;
using testing_support::TextEntry;
using testing_support::WriteTestPack;

using TEntries = std::vector<TPackEntry>;

// The order of the sprites matters as much as the names, because a run of sprites is taken by
// position: Legs1, Legs2 and Legs3 must stay neighbours for the Walking.seq of CleanPack.
std::vector<AtlasRect> CleanAtlas() {
  std::vector<AtlasRect> rects = {{"Unused", 1, 1, 0, 0}};
  // The sprites may all lie on the same few pixels: the linter asks only that each is inside the
  // image, not that they are apart.
  auto add = [&rects](const std::string& Name) { rects.emplace_back(Name, 4, 4, 0, 0); };
  for (int i = 1; i <= 6; ++i) add("Back0" + std::to_string(i));
  // Gives sixteen names, "Wall D01" to "Wall R04", four in a row for each side.
  for (const char* side : {"D", "L", "U", "R"})
    for (int i = 1; i <= 4; ++i) add(std::string("Wall ") + side + "0" + std::to_string(i));
  // The first of the eight has no number, then come Bulb2 to Bulb8. They must follow each other
  // without a gap, as the linter checks a run of 8 from "Bulb".
  add("Bulb");
  for (int i = 2; i <= 8; ++i) add("Bulb" + std::to_string(i));
  // Font has to stay last: the case with Count=3 and InitId=Font needs the run to leave the atlas
  // at its second frame.
  for (const char* name : {"Solid", "SolidWhite", "Platform01", "Shadow", "Title", "Gargoyl", "Truck", "WheelBolts",
                           "Town", "Road", "Top", "Sight1", "Sight2", "Mag", "Shell", "Gizmo", "Bunch", "Base",
                           "Legs1", "Legs2", "Legs3", "Heart01", "HudSkull", "HudClock", "Font"})
    add(name);
  return rects;
}

// A constant level is enough here, since the linter wants a sound that decodes, not one that is
// pleasant to hear.
TPackEntry Wav(const std::string& Name) {
  return {Name, sfx::EncodeWav(std::vector<double>(64, 0.25))};
}

// A small pack that has everything the game asks for.
TEntries CleanPack() {
  // A 16 x 16 image with four bytes a pixel, 1024 in all. The 40 of the "Huge" case is chosen to
  // exceed it.
  testing_support::PngLayout png;
  png.Width = png.Height = 16;
  png.Pixels.assign(16 * 16 * 4, 255);
  TEntries e = {{"MegaTex.png", testing_support::EncodePng(png)}, {"MegaTex.atl", AtlasIndexBytes(CleanAtlas())}};
  for (const char* s : {"Jump.wav", "Land.wav", "HeartGet.wav", "Radio1.wav", "Radio2.wav", "Title.wav", "Truck(Loop).wav"})
    e.push_back(Wav(s));
  // One body serves all of these: a single frame whose sprite is in the atlas and whose sound Jump
  // resolves to Jump.wav. Its lines end in CR LF while the entries below use a bare LF, so the
  // clean test covers both line ends.
  for (const char* s : {"Menu_Doors.seq", "ExitTimer.seq", "GetReady.seq", "Reload.seq", "Shot.seq", "Dryfire.seq",
                        "Jumping.seq", "Falling.seq", "BunchDeath.seq", "BuckShot.seq", "Impact.seq", "Bone.seq",
                        "SkeletonAttack.seq", "SkeletonWaiting.seq", "SkeletonWalking.seq", "GhostMove.seq",
                        "SpiderAttack.seq", "EnemyDeath.seq", "Heart.dec", "DoorClose.dec", "DoorFrame.dec",
                        "Exit_Door.dec", "Exit_Eyes.dec", "Continue_Eyes.dec", "NewGame_Eyes.dec"})
    e.push_back(TextEntry(s, "Count=1\r\nFrame1_Spr=Solid\r\nFrame1_Snd=Jump\r\n"));
  // Three frames from Legs1 take exactly Legs1 to Legs3. The colour variable is in lower case on
  // purpose: a known name must be found whatever its case.
  e.push_back(TextEntry("Walking.seq", "Count=3\nInitId=Legs1\nFrame2_Color=%backwallcolor\nAutoTrigLink=varAllowToFinish\n"));
  // The blank first and last lines are needed, because text on either is reported as never shown.
  e.push_back(TextEntry("Help.txt", "\nhelp\n\n"));
  e.push_back(TextEntry("Help.en.txt", "\nhelp\n\n"));
  e.push_back(TextEntry("Title.txt", "Grimhollow\n"));
  e.push_back(TextEntry("Title.en.txt", "Grimhollow\n"));
  // The speaker is padded to seven columns before the colon, and the 4 marks the title cue. Both
  // languages need the same number of lines, the same speakers and the cue on the same line, here
  // the second.
  e.push_back(TextEntry("Radio.txt", "Base   :Bunch?\nBunch  :Sector 4.\n"));
  e.push_back(TextEntry("Radio.en.txt", "Base   :Bunch?\nBunch  :Sector 4.\n"));
  // A text key in a decor needs its ".en" partner, so dropping the last key would make the fixture
  // unclean.
  e.push_back(TextEntry("Label.dec", "Count=1\nContains=Text\nFrame1_Text=Exit\nFrame1_Text.en=Quit\n"));
  // The digit 1 in the grid calls for the Trig1 key, and the decor must name an entry of this pack
  // followed by "@" and a position.
  e.push_back(
      TextEntry("Level0", "#####\n#...#\n#@1x#\n#####\nWidth=5\nHeight=4\nTrig1=%NewGame\nDecor1=Heart.dec@(3,4)\n"));
  // Rock closes the level on all sides and the cell above the "@" is open. The cases below undo
  // one or the other.
  e.push_back(TextEntry("Level1", "#####\n#...#\n#@.x#\n#####\nWidth=5\nHeight=4\n"));
  return e;
}

// The name must match in case as well. The pointer goes into the vector, so it is good only until
// an entry is added or removed; null means no such entry.
TPackEntry* Find(TEntries& E, const std::string& Name) {
  for (TPackEntry& p : E)
    if (p.Name == Name) return &p;
  return nullptr;
}

// Drops each entry of that exact name and does nothing when there is none, so a misspelled name in
// a case shows up as a problem not found.
void Remove(TEntries& E, const std::string& Name) {
  std::erase_if(E, [&Name](const TPackEntry& p) { return p.Name == Name; });
}

// The new entry goes to the end instead of the old one's place. Removing first matters: with two
// entries of one name only the first counts, and the old text would win.
void Replace(TEntries& E, const std::string& Name, const std::string& Text) {
  Remove(E, Name);
  E.push_back(TextEntry(Name, Text));
}

// Goes through a real pack file, so loading is exercised along with the checks. A failed load is
// an EXPECT because the ASSERT macros can't be used in a function that returns a value.
std::vector<scdlint::TProblem> Lint(const TEntries& E) {
  TStorage pack(WriteTestPack(E));
  EXPECT_TRUE(pack.LoadResource());
  return scdlint::LintPack(pack);
}

std::string Describe(const std::vector<scdlint::TProblem>& Problems) {
  std::string s;
  for (const auto& p : Problems) s += "  " + p.Resource + ": " + p.Message + "\n";
  return s;
}

// The other tests lean on this one: they look for an expected problem among those reported, and a
// fixture with faults of its own could satisfy them by accident.
TEST(Scdlint, CleanFixturePackHasNoProblems) {
  auto problems = Lint(CleanPack());
  EXPECT_TRUE(problems.empty()) << Describe(problems);
}

// One way to spoil the clean pack and the problem it must cause.
struct TCase {
  const char* Title;
  // Edits a private copy of the clean pack in place.
  std::function<void(TEntries&)> Break;
  // Compared whole with the problem's resource, which for a missing entry is the name that was
  // looked for.
  const char* Resource;
  // Any part of the message. Keep it specific enough that another problem of the same resource
  // can't match it.
  const char* Fragment;
};

// To cover a new check, add a row. The row needs an edit that triggers the check in an otherwise
// clean pack.
TEST(Scdlint, ReportsEachKindOfProblem) {
  const TCase cases[] = {
      {"required sequence missing", [](TEntries& e) { Remove(e, "Walking.seq"); }, "Walking.seq", "missing"},
      {"menu eyes missing", [](TEntries& e) { Remove(e, "Continue_Eyes.dec"); }, "Continue_Eyes.dec", "missing"},
      {"menu level missing", [](TEntries& e) { Remove(e, "Level0"); }, "Level0", "missing"},
      {"sound the hero asks for missing", [](TEntries& e) { Remove(e, "Land.wav"); }, "Land.wav", "missing"},
      {"code sprite missing",
       [](TEntries& e) {
         // The atlas is rebuilt and its bytes swapped in place, so the entry keeps its position in
         // the pack.
         auto rects = CleanAtlas();
         std::erase_if(rects, [](const AtlasRect& r) { return std::get<0>(r) == "Gizmo"; });
         Find(e, "MegaTex.atl")->Bytes = AtlasIndexBytes(rects);
       },
       "MegaTex.atl", "\"Gizmo\""},
      {"variant run cut short by the atlas end",
       [](TEntries& e) {
         auto rects = CleanAtlas();
         // A find from the end limited to position 0 is a prefix test, so this drops Bulb and
         // Bulb2 to Bulb8 together.
         std::erase_if(rects, [](const AtlasRect& r) { return std::get<0>(r).rfind("Bulb", 0) == 0; });
         // Back at the very end, "Bulb" exists again but has no sprites after it. The name alone
         // passes and only the length of the run can fail.
         rects.emplace_back("Bulb", 4, 4, 0, 0);
         Find(e, "MegaTex.atl")->Bytes = AtlasIndexBytes(rects);
       },
       "MegaTex.atl", "run of 8"},
      {"sprite outside the image",
       [](TEntries& e) {
         auto rects = CleanAtlas();
         // 40 is more than the 16 pixels of the fixture image.
         rects.emplace_back("Huge", 40, 4, 0, 0);
         Find(e, "MegaTex.atl")->Bytes = AtlasIndexBytes(rects);
       },
       "MegaTex.atl", "\"Huge\""},
      {"frame sprite unknown", [](TEntries& e) { Replace(e, "Shot.seq", "Count=2\nFrame2_Spr=Flash\n"); },
       "Shot.seq", "Frame2_Spr names the sprite \"Flash\""},
      {"InitId unknown", [](TEntries& e) { Replace(e, "Shot.seq", "Count=1\nInitId=Flash\n"); }, "Shot.seq",
       "InitId"},
      {"InitId run past the atlas end", [](TEntries& e) { Replace(e, "Shot.seq", "Count=3\nInitId=Font\n"); },
       "Shot.seq", "Frame2 takes sprite"},
      {"frame sound unknown", [](TEntries& e) { Replace(e, "Shot.seq", "Count=1\nFrame1_Snd=Bang\n"); }, "Shot.seq",
       "\"Bang.wav\""},
      {"frame sound with a trailing blank", [](TEntries& e) { Replace(e, "Shot.seq", "Count=1\nFrame1_Snd=Jump \n"); },
       "Shot.seq", "\"Jump .wav\""},
      {"flag unknown", [](TEntries& e) { Replace(e, "Exit_Door.dec", "Count=2\nAutoTrigLink=varAllowToWin\n"); },
       "Exit_Door.dec", "varAllowToWin"},
      {"colour variable unknown", [](TEntries& e) { Replace(e, "Heart.dec", "Count=1\nFrame1_Color=%FloorColor\n"); },
       "Heart.dec", "%FloorColor"},
      {"sequence without frames", [](TEntries& e) { Replace(e, "Bone.seq", "Frame1_Spr=Solid\n"); }, "Bone.seq",
       "no frames"},
      {"level decor missing",
       [](TEntries& e) { Replace(e, "Level1", "@.x\nWidth=3\nHeight=1\nDecor1=Torch.dec@(1,2)\n"); }, "Level1",
       "\"Torch.dec\""},
      {"level decor line without a position",
       [](TEntries& e) { Replace(e, "Level1", "@.x\nWidth=3\nHeight=1\nDecor1=Heart.dec\n"); }, "Level1",
       "no \"@\""},
      {"level a body can walk out of",
       [](TEntries& e) { Replace(e, "Level1", "#####\n#...#\n#@.x.\n#####\nWidth=5\nHeight=4\n"); }, "Level1",
       "is open at its edge, cell (4, 2)"},
      {"level whose spawn is under rock",
       [](TEntries& e) { Replace(e, "Level1", "#####\n##..#\n#@.x#\n#####\nWidth=5\nHeight=4\n"); }, "Level1",
       "respawn point \"@\" at cell (1, 2) inside rock"},
      {"level with fewer rows than Height", [](TEntries& e) { Replace(e, "Level1", "@.x\nWidth=3\nHeight=4\n"); },
       "Level1", "Height says 4"},
      {"level row shorter than Width", [](TEntries& e) { Replace(e, "Level1", "@.x\n..\nWidth=3\nHeight=2\n"); },
       "Level1", "grid row 1 has 2 cells"},
      {"level without Width", [](TEntries& e) { Replace(e, "Level1", "@.x\nHeight=1\n"); }, "Level1", "Width"},
      {"trigger digit without its key", [](TEntries& e) { Replace(e, "Level1", "@7x\nWidth=3\nHeight=1\n"); },
       "Level1", "Trig7"},
      {"level without respawn", [](TEntries& e) { Replace(e, "Level1", "..x\nWidth=3\nHeight=1\n"); }, "Level1",
       "respawn"},
      {"level never reached", [](TEntries& e) { e.push_back(TextEntry("Level3", "@.x\nWidth=3\nHeight=1\n")); },
       "Level3", "Level2 is missing"},
      {"radio speaker without a face", [](TEntries& e) { Replace(e, "Radio.txt", "Chief  :Go 4.\n"); }, "Radio.txt",
       "\"Chief\""},
      {"radio without the title cue", [](TEntries& e) { Replace(e, "Radio.txt", "Bunch  :Go.\n"); }, "Radio.txt",
       "cue"},
      {"text without its English version", [](TEntries& e) { Remove(e, "Help.en.txt"); }, "Help.txt",
       "\"Help.en.txt\""},
      {"English text without the Russian one", [](TEntries& e) { e.push_back(TextEntry("Notes.en.txt", "x\n")); },
       "Notes.en.txt", "\"Notes.txt\""},
      {"decor text without its English text",
       [](TEntries& e) { Replace(e, "Label.dec", "Count=2\nContains=Text\nFrame2_Text=Exit\n"); }, "Label.dec",
       "Frame2_Text.en"},
      {"level start line without its English text",
       [](TEntries& e) { Replace(e, "Level1", "@.x\nWidth=3\nHeight=1\nNotice=Part two\n"); }, "Level1", "Notice.en"},
      {"English radio with a line less", [](TEntries& e) { Replace(e, "Radio.en.txt", "Base   :Sector 4.\n"); },
       "Radio.en.txt", "has 1 lines but Radio.txt has 2"},
      {"English radio cue on another line",
       [](TEntries& e) { Replace(e, "Radio.en.txt", "Base   :Bunch 4?\nBunch  :Sector.\n"); }, "Radio.en.txt",
       "line 1 carries the title cue"},
      {"English radio line by another speaker",
       [](TEntries& e) { Replace(e, "Radio.en.txt", "Bunch  :Base?\nBunch  :Sector 4.\n"); }, "Radio.en.txt",
       "line 1 is spoken by \"Bunch\""},
      {"English radio without the cue", [](TEntries& e) { Replace(e, "Radio.en.txt", "Base   :Go.\nBunch  :Go.\n"); },
       "Radio.en.txt", "cue"},
      {"radio piece too wide beside the face",
       [](TEntries& e) { Replace(e, "Radio.en.txt", "Base   :Bunch?|" + std::string(68, 'a') + "\nBunch  :Sector 4.\n"); },
       "Radio.en.txt", "piece 2 has 68 characters"},
      {"help whose first line the pause screen never shows",
       [](TEntries& e) { Replace(e, "Help.en.txt", "help\nmore\n\n"); }, "Help.en.txt", "line 1"},
      {"help whose last line the pause screen never shows",
       [](TEntries& e) { Replace(e, "Help.txt", "\nhelp\nmore\n"); }, "Help.txt", "line 3, the last"},
      {"help line too wide", [](TEntries& e) { Replace(e, "Help.en.txt", "\n" + std::string(80, 'h') + "\n\n"); },
       "Help.en.txt", "line 2 has 80 characters"},
      {"about text longer than the screen",
       [](TEntries& e) {
         std::string lines;
         // Eighteen is one line more than the about screen holds.
         for (int i = 0; i < 18; ++i) lines += "line\n";
         Replace(e, "Title.en.txt", lines);
       },
       "Title.en.txt", "has 18 lines"},
      {"about line too wide", [](TEntries& e) { Replace(e, "Title.txt", std::string(81, 't') + "\n"); }, "Title.txt",
       "line 1 has 81 characters; the about screen shows 80"},
      {"sound that does not decode", [](TEntries& e) { Replace(e, "Jump.wav", "RIFF junk"); }, "Jump.wav",
       "does not decode"},
  };
  // The pack is built anew for each row, so the damage of one case never reaches the next.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Title);
    TEntries pack = CleanPack();
    c.Break(pack);
    auto problems = Lint(pack);
    // The expected problem need not be the only one. Several edits put in a tiny level or text
    // that may break other rules too, and those extra problems are ignored.
    bool found = false;
    for (const auto& p : problems)
      found = found || (p.Resource == c.Resource && p.Message.find(c.Fragment) != std::string::npos);
    EXPECT_TRUE(found) << "expected " << c.Resource << ": ..." << c.Fragment << "...; got\n" << Describe(problems);
  }
}

// scdlint reports a level's play problems through the same check as the editor's problem line.
TEST(Scdlint, LevelProblemsAreTheSharedChecksOwn) {
  // Each string is a complete level, grid rows first and keys after, with something wrong in the
  // way it plays.
  for (const char* level : {"#@.@x#\nWidth=6\nHeight=1\n", "#@x#*#\nWidth=6\nHeight=1\n", "#@*#x#\nWidth=6\nHeight=1\n",
                            "@x\nWidth=9000\nHeight=1\n", "@.\nWidth=2\nHeight=1\n"}) {
    SCOPED_TRACE(level);
    TEntries pack = CleanPack();
    // Only Level1 changes, so filtering the linter's list by that name leaves what this text
    // caused.
    Replace(pack, "Level1", level);
    std::vector<std::string> fromLint, fromCheck;
    for (const auto& p : Lint(pack))
      if (p.Resource == "Level1") fromLint.push_back(p.Message);
    for (const TLevelProblem& p : LevelProblems(SplitLines(level), 1)) fromCheck.push_back(p.Message);
    // Two empty lists would be equal, so this makes sure the comparison has something to compare.
    EXPECT_FALSE(fromCheck.empty());
    // Equal vectors mean the same messages in the same order, with none added or dropped by the
    // linter.
    EXPECT_EQ(fromLint, fromCheck);
  }
}

// Names match without regard to case, so "shot.SEQ" and "Shot.seq" are one resource.
TEST(Scdlint, OnlyTheFirstOfTwoSameNamedEntriesCounts) {
  TEntries pack = CleanPack();
  // Put in front, the broken entry is the one that counts. Added at the end it would be hidden by
  // the sound one and nothing would be reported for its sprite.
  pack.insert(pack.begin(), TextEntry("shot.SEQ", "Count=1\nFrame1_Spr=Nothing\n"));
  auto problems = Lint(pack);
  // Exactly one problem also proves that "Shot.seq" isn't reported missing. It is an ASSERT
  // because the next line indexes the list.
  ASSERT_EQ(problems.size(), 1u) << Describe(problems);
  EXPECT_EQ(problems[0].Resource, "shot.SEQ");
}

// The code stays -1 when the command could not be started or did not exit by itself, which no
// expected exit code equals.
struct TRun {
  int Code = -1;
  std::string Out;
};

// Args reaches the shell as written, so the caller quotes what needs quoting. Standard error is
// discarded, and Out holds only what the command prints to standard output.
TRun RunScdlint(const std::string& Args) {
  TRun r;
  FILE* p = popen((std::string(GRIMHOLLOW_SCDLINT_PATH) + " " + Args + " 2>/dev/null").c_str(), "r");
  if (!p) return r;
  char buf[512];
  while (size_t n = fread(buf, 1, sizeof buf, p)) r.Out.append(buf, n);
  int status = pclose(p);
  // The exit code is valid only after a normal exit. A run ended by a signal would otherwise pass
  // for some ordinary code.
  r.Code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// The codes are 0 for a clean pack or --help, 1 for problems or a pack that can't be loaded, and 2
// for a wrong command line.
TEST(Scdlint, ExitCodeTellsCleanBrokenAndUsage) {
  TRun clean = RunScdlint(WriteTestPack(CleanPack()));
  EXPECT_EQ(clean.Code, 0) << clean.Out;
  // A clean pack prints nothing, so any line of output means a problem.
  EXPECT_EQ(clean.Out, "");

  TEntries broken = CleanPack();
  Remove(broken, "Falling.seq");
  TRun bad = RunScdlint(WriteTestPack(broken));
  EXPECT_EQ(bad.Code, 1);
  EXPECT_NE(bad.Out.find("Falling.seq: missing"), std::string::npos) << bad.Out;

  // No pack at all and two packs are both usage errors.
  EXPECT_EQ(RunScdlint("").Code, 2);
  EXPECT_EQ(RunScdlint("a b").Code, 2);
  const TRun help = RunScdlint("--help");
  EXPECT_EQ(help.Code, 0);
  // A find from the end limited to position 0 requires the output to start with the usage line.
  EXPECT_EQ(help.Out.rfind("usage: scdlint [--mod DIR] PACK\n", 0), 0u) << help.Out;
  EXPECT_EQ(RunScdlint(testing_support::MakeTempDir() + "/none.scd").Code, 1);
}

// With --mod the mod's files stand in for the pack's, each problem names the file it is in,
// and a file the game would not use is a problem of its own.
TEST(Scdlint, ChecksThePackThroughTheModFolder) {
  const std::string pack = WriteTestPack(CleanPack());
  const std::string mod = testing_support::MakeTempDir();
  // Writes one file straight into the mod folder. The file name is the resource name, in whatever
  // case it is given.
  const auto put = [&mod](const std::string& AName, const std::string& AText) {
    testing_support::WriteTextFile(mod + "/" + AName, AText);
  };
  put("Level1", "@..\nWidth=3\nHeight=1\n");    // the exit is gone
  put("level3", "@.x\nWidth=3\nHeight=1\n");    // never reached: no level 2
  // The pack has no Extra.dec, so this shows that a file the mod adds is checked as well as one it
  // replaces.
  put("Extra.dec", "Count=1\nFrame1_Spr=Nothing\n");
  put("Jump.wav", "RIFF, but no sound");
  // The sound Jump must still count as found although the mod's own Jump.wav is refused just
  // above.
  put("Shot.seq", "Count=1\nFrame1_Spr=Solid\nFrame1_Snd=Jump\n");  // clean: no problem
  // A sound the pack lacks, refused: said once, as the mod folder's; and names with control
  // characters reach the terminal escaped.
  put("\x1b[2JNew.wav", "not a sound");
  // A full stop can't be part of a hex escape, so the name holds the single character 7 before
  // ".txt".
  put("Note\x07.txt", "a text");
  TRun r = RunScdlint("--mod '" + mod + "' '" + pack + "'");
  EXPECT_EQ(r.Code, 1);
  // A line reads file, resource, message. The file keeps its own spelling, level3, while the
  // resource is written Level3.
  for (const std::string& line : {mod + "/Level1: Level1: has no exit", mod + "/level3: Level3: is never reached",
                                  mod + "/Extra.dec: Extra.dec: ", mod + "/Jump.wav: not a sound the game can play"})
    EXPECT_NE(r.Out.find(line), std::string::npos) << line << "\n" << r.Out;
  EXPECT_EQ(r.Out.find("Shot.seq"), std::string::npos) << r.Out;
  // The pack itself is clean, so no problem may be laid at its door.
  EXPECT_EQ(r.Out.find(pack + ": "), std::string::npos) << r.Out;
  // The name must come out as the visible characters \x1B, hence the doubled backslash here.
  EXPECT_NE(r.Out.find("/\\x1B[2JNew.wav: not a sound the game can play"), std::string::npos) << r.Out;
  EXPECT_NE(r.Out.find("/Note\\x07.txt: Note\\x07.txt: "), std::string::npos) << r.Out;
  // The cast matters where char is signed: a byte of 128 or more would turn negative and be
  // counted as a control character.
  EXPECT_EQ(std::count_if(r.Out.begin(), r.Out.end(), [](char c) { return static_cast<uint8_t>(c) < 0x20 && c != '\n'; }),
            0)
      << r.Out;
  EXPECT_EQ(r.Out.find("New.wav: its directory entry"), std::string::npos) << r.Out;

  // A mod that changes nothing leaves the pack clean; a mod that is no folder is refused.
  const std::string empty = testing_support::MakeTempDir();
  EXPECT_EQ(RunScdlint("--mod '" + empty + "' '" + pack + "'").Code, 0);
  // A folder that doesn't exist ends with 1, like a pack that can't be loaded, not with the usage
  // code 2.
  EXPECT_EQ(RunScdlint("--mod '" + empty + "/none' '" + pack + "'").Code, 1);
}

}  // namespace
