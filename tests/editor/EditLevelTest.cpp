// The editor's document: what it reads from a level file, what it keeps that it does not
// understand, and that it writes the same bytes back where nothing was edited.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editor/EditLevel.h"
#include "engine/Storage.h"
#include "engine/Text.h"
#include "game/CellKinds.h"
#include "support/TestSupport.h"

namespace {

// Uses EXPECT rather than ASSERT because ASSERT can only return from a void function. When a load
// fails, the caller therefore goes on with the level as Load left it, and the error text is in the
// failure output.
TEditLevel Loaded(const std::string& ABytes) {
  TEditLevel level;
  std::string error;
  EXPECT_TRUE(level.Load(ABytes, error)) << error;
  return level;
}

// Puts a CR before each LF without looking at what stands there already, so the argument must have
// bare LF endings: "a\r\n" would come out as "a\r\r\n".
std::string Crlf(const std::string& ALf) {
  std::string out;
  for (char c : ALf) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

// Matches by substring, so a test pins only the telling part of a message and passes whatever the
// wording around it.
bool Mentions(const std::vector<std::string>& AProblems, const std::string& AText) {
  return std::any_of(AProblems.begin(), AProblems.end(),
                     [&AText](const std::string& P) { return P.find(AText) != std::string::npos; });
}

TEST(EditLevelRoundTrip, EveryShippedLevelInTheBuiltPackSavesToTheSameBytes) {
  // The pack is read from the build directory, so it has to be built before this test runs.
  TStorage pack(GRIMHOLLOW_BINARY_DIR "/Grimhollow.scd");
  ASSERT_TRUE(pack.LoadResource());
  int levels = 0;
  for (const std::string& name : pack.ResourceNames()) {
    // rfind with position 0 can match only at the start, which makes this a prefix test that skips
    // the pack's other resources.
    if (name.rfind("Level", 0) != 0) continue;
    TMemoryStream ms;
    ASSERT_TRUE(pack.GetPackRes(name, ms));
    const std::string bytes(ms.Data.begin(), ms.Data.end());
    const TEditLevel level = Loaded(bytes);
    EXPECT_EQ(level.Save(), bytes) << name;
    // front() is safe on an empty list here: gtest evaluates the streamed text only when the check
    // fails, and then there is at least one problem.
    EXPECT_TRUE(level.ReadProblems().empty()) << name << ": " << level.ReadProblems().front();
    ++levels;
  }
  // Without a lower bound the test would pass on a pack where no name starts with "Level", since
  // the loop body would never run.
  EXPECT_GE(levels, 9);
}

TEST(EditLevelRoundTrip, OtherLineEndingsAndByteOrderMarksAreWrittenAsCodePage1251WithCrLf) {
  // The expected text for all three cases. The last case spells the trigger's word in UTF-8, and
  // it must come out as these five single bytes. That case also mixes endings, with CR LF on the
  // first three lines and a bare LF on the last.
  const std::string crlf = Crlf("#@x#\nWidth=4\nHeight=1\nTrig1=\xC4\xE2\xE5\xF0\xFC\n");
  const struct {
    const char* What;
    std::string Bytes;
  } cases[] = {
      {"LF", "#@x#\nWidth=4\nHeight=1\nTrig1=\xC4\xE2\xE5\xF0\xFC\n"},
      {"CR", "#@x#\rWidth=4\rHeight=1\rTrig1=\xC4\xE2\xE5\xF0\xFC\r"},
      {"UTF-8 with a byte-order mark",
       "\xEF\xBB\xBF#@x#\r\nWidth=4\r\nHeight=1\r\nTrig1=" + std::string("Дверь") + "\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(Loaded(c.Bytes).Save(), crlf) << c.What;
  // A file whose last line has no ending keeps it that way.
  EXPECT_EQ(Loaded("#@x#\nWidth=4\nHeight=1").Save(), "#@x#\r\nWidth=4\r\nHeight=1");
}

TEST(EditLevelRoundTrip, UnknownCharactersAndLinesAreKeptAndTheUnknownByteIsOffered) {
  const std::string bytes = Crlf("#@?x#\n#Q##\xE9\nWidth=5\nHeight=2\n; a note\nMood=grim\nDecor1=Torch.dec@(1,2)\n");
  TEditLevel level = Loaded(bytes);
  // Cell takes the column first, then the row, both from zero: (2, 0) is the third character of
  // "#@?x#", and (4, 1) is the last byte of the second row.
  EXPECT_EQ(level.Cell(2, 0), '?');
  EXPECT_EQ(level.Cell(4, 1), '\xE9');
  EXPECT_EQ(FindCellKind('?'), nullptr);
  const std::vector<char> palette = level.PaletteCells(false);
  for (char c : {'?', 'Q', '\xE9'}) EXPECT_NE(std::find(palette.begin(), palette.end(), c), palette.end()) << c;
  // Triggers are offered only where they mean something.
  EXPECT_EQ(std::find(palette.begin(), palette.end(), '1'), palette.end());
  const std::vector<char> menu = level.PaletteCells(true);
  EXPECT_NE(std::find(menu.begin(), menu.end(), '9'), menu.end());

  // Only the first byte of the first row may differ after this; the note, the unknown key and the
  // decor line have to come through the edit as they were.
  level.SetCell(0, 0, '.');
  EXPECT_EQ(level.Save(), Crlf(".@?x#\n#Q##\xE9\nWidth=5\nHeight=2\n; a note\nMood=grim\nDecor1=Torch.dec@(1,2)\n"));
}

TEST(EditLevelRead, BrokenLevelsLoadAsTheGameReadsThemAndSayWhatWasNotRead) {
  // Width and Height are what the document reports after loading, with 0 for a number that is
  // missing or cannot be read. Said holds fragments that must each occur in some problem; further
  // problems do not fail the case.
  const struct {
    const char* What;
    std::string Bytes;
    int32_t Width, Height;
    std::vector<std::string> Said;
  } cases[] = {
      {"short rows and missing rows",
       "#@x\n#\nWidth=3\nHeight=5\n",
       3,
       5,
       {"grid row 1 has 1 cells", "the grid has 4 rows"}},
      {"Height missing", "#@x#\nWidth=4\n", 4, 0, {"Height is missing"}},
      {"Width not a number", "#@x#\nWidth=four\nHeight=1\n", 0, 1, {"Width is not a number"}},
      {"bad colour",
       "#@x#\nWidth=4\nHeight=1\nBackWallColor=(300,1)\nSideWallColor=red\nPlatformColor=(1,2,3)\n",
       4,
       1,
       {"BackWallColor is not a colour", "SideWallColor is not a colour"}},
      {"decor lines without @ or position",
       "#@x#\nWidth=4\nHeight=1\nDecor1=Torch.dec\nDecor2=Torch.dec@here\n",
       4,
       1,
       {"(Decor1) has no \"@\"", "(Decor2) has the position"}},
      {"KillEmAll not a boolean", "#@x#\nWidth=4\nHeight=1\nKillEmAll=maybe\n", 4, 1, {"KillEmAll is not"}},
  };
  for (const auto& c : cases) {
    const TEditLevel level = Loaded(c.Bytes);
    EXPECT_EQ(level.Width(), c.Width) << c.What;
    EXPECT_EQ(level.Height(), c.Height) << c.What;
    for (const std::string& said : c.Said)
      EXPECT_TRUE(Mentions(level.ReadProblems(), said)) << c.What << ": nothing says " << said;
    // The editor shows them in Russian too: one for one, each translated.
    const std::vector<std::string> english = level.ReadProblems(), russian = level.ReadProblems(lnRussian);
    // Has to be an ASSERT, because the loop below indexes both lists by the size of one.
    ASSERT_EQ(russian.size(), english.size()) << c.What;
    for (size_t i = 0; i < russian.size(); ++i) EXPECT_NE(russian[i], english[i]) << c.What;
    // What could not be read is still written back: only the line endings differ from the input.
    EXPECT_EQ(level.Save(), Crlf(c.Bytes)) << c.What;
  }
  // The Russian words are code page 1251, and the file's own bytes are quoted as they stand.
  const std::string red = "\xEA\xF0\xE0\xF1\xED\xFB\xE9";
  // The other two colours are valid, so that the bad one is the single problem and can be compared
  // word for word.
  const TEditLevel named =
      Loaded("#@x#\nWidth=4\nHeight=1\nBackWallColor=(1,2,3)\nSideWallColor=" + red + "\nPlatformColor=(1,2,3)\n");
  const std::vector<std::string> russian = named.ReadProblems(lnRussian);
  ASSERT_EQ(russian.size(), 1u);
  // Only the literals go through Utf8ToCp1251. The quoted value is already in the file's
  // single-byte form and would be spoiled by a second conversion.
  EXPECT_EQ(russian[0], "SideWallColor" + Utf8ToCp1251(" не цвет (r,g,b) от 0 до 255 (\"") + red +
                            Utf8ToCp1251("\"): игра читает ") + TEditLevel::ColorText(named.ThemeColor(tcSideWall)));
  // Past a short row and in a missing row the game reads open space.
  const TEditLevel shortRows = Loaded("#@x\n#\nWidth=3\nHeight=5\n");
  EXPECT_EQ(shortRows.Cell(2, 1), ' ');
  EXPECT_EQ(shortRows.Cell(0, 4), ' ');
  // The lines after a short grid are its rows for the game, keys and all.
  EXPECT_EQ(shortRows.Cell(0, 2), 'W');
  EXPECT_EQ(shortRows.Cell(0, 3), 'H');
  // The game's white for what it cannot parse.
  EXPECT_EQ(Loaded("#@x#\nWidth=4\nHeight=1\n").ThemeColor(tcBackWall), colorWhite);
}

TEST(EditLevelRead, GridsBeyondTheLimitsAreRefusedWithAMessage) {
  // The last case has a grid of just 2 x 1, but its three lines and csMaxTextLines empty ones
  // exceed the line limit.
  const struct {
    std::string Bytes;
    const char* Said;
  } cases[] = {
      {"Width=5000\nHeight=1\n", "cells"},
      {"Width=2000\nHeight=2000\n", "cells"},
      // A text of more lines than any level has, however small its grid.
      {"@x\nWidth=2\nHeight=1\n" + std::string(csMaxTextLines, '\n'), "lines"},
  };
  for (const auto& c : cases) {
    // Loading goes over an existing document, to show that a refused load leaves it as it was and
    // does not clear it or fill it halfway.
    TEditLevel level = TEditLevel::NewLevel(3, 3);
    const std::string before = level.Save();
    std::string error;
    EXPECT_FALSE(level.Load(c.Bytes, error)) << c.Bytes.substr(0, 40);
    EXPECT_NE(error.find(c.Said), std::string::npos) << error;
    EXPECT_EQ(level.Save(), before);
  }
  EXPECT_FALSE(TEditLevel::SizeProblem(4097, 1).empty());
  EXPECT_FALSE(TEditLevel::SizeProblem(0, 5).empty());
  // The widest grid accepted here: 4096 x 256 is 1,048,576 cells. One column more is refused even
  // at a height of 1, and 2000 x 2000 above is refused with both sides below 4096.
  EXPECT_TRUE(TEditLevel::SizeProblem(4096, 256).empty());
}

TEST(EditLevelKeys, AKeyIsChangedInPlaceOrAddedInTheShippedKeyOrder) {
  const std::string grid = "#@x#\n";
  const struct {
    const char* What;
    std::string Before, Key, Value, After;
  } cases[] = {
      {"in place, its name's letter case kept", "Width=4\nHeight=1\nkillemall=False\nMood=x\n", "KillEmAll", "True",
       "Width=4\nHeight=1\nkillemall=True\nMood=x\n"},
      {"after the keys before it", "Width=4\nHeight=1\nMood=x\nPlatformColor=(1,2,3)\nDecor1=A.dec@(0,0)\n",
       "SideWallColor", "(4,5,6)",
       "Width=4\nHeight=1\nSideWallColor=(4,5,6)\nMood=x\nPlatformColor=(1,2,3)\nDecor1=A.dec@(0,0)\n"},
      {"a trigger before the decors", "Width=4\nHeight=1\nPlatformColor=(1,2,3)\nDecor1=A.dec@(0,0)\n", "Trig2",
       "%Door", "Width=4\nHeight=1\nPlatformColor=(1,2,3)\nTrig2=%Door\nDecor1=A.dec@(0,0)\n"},
      {"before the first key after it", "Mood=x\nHeight=1\nWidth=4\n", "KillEmAll", "True",
       "Mood=x\nHeight=1\nWidth=4\nKillEmAll=True\n"},
      {"an unknown key at the end", "Width=4\nHeight=1\nDecor1=A.dec@(0,0)\n", "Mood", "grim",
       "Width=4\nHeight=1\nDecor1=A.dec@(0,0)\nMood=grim\n"},
  };
  for (const auto& c : cases) {
    // The grid row is put in front here, so Before and After list only the key lines.
    TEditLevel level = Loaded(grid + c.Before);
    level.SetKey(c.Key, c.Value);
    EXPECT_EQ(level.Save(), Crlf(grid + c.After)) << c.What;
    // Looking up "KillEmAll" must also find the line spelt "killemall", so the lookup ignores
    // letter case.
    EXPECT_EQ(level.Key(c.Key), c.Value) << c.What;
  }
}

TEST(EditLevelKeys, AKeyAddedToAShortGridComesAfterEmptyRowsAndALineBreakCannotSplitIt) {
  // Every line of this file is a grid row for the game; a key written right after them
  // would be read as the fourth row.
  TEditLevel level = Loaded("#@x\nWidth=3\nHeight=5\n");
  // The line break is dropped and the two halves joined into one value, "%NewWidth=99". Kept, it
  // would have started a second Width line. Height is 5 and the text has three lines, so two empty
  // rows are added and the key becomes the sixth line.
  level.SetKey("Trig1", "%New\r\nWidth=99");
  EXPECT_EQ(level.Save(), Crlf("#@x\nWidth=3\nHeight=5\n\n\nTrig1=%NewWidth=99\n"));
  // The lines held in memory must match what a reload of the saved text would give, or cells and
  // keys would shift after saving.
  EXPECT_EQ(level.Lines(), SplitLines(level.Save()));
  EXPECT_EQ(level.Width(), 3);
}

TEST(EditLevelDecors, DecorLinesAreReadAsTheGameDoesAndRewrittenNumberedInOrder) {
  // The first decor line has a lower-case name and spaces around "=", "@" and the numbers, and is
  // still read. "Decor2=Bad" yields no decor, which leaves two.
  TEditLevel level = Loaded(
      "#@x#\nWidth=4\nHeight=1\ndecor7 = Torch.dec @ ( 3,4) \nMood=x\nDecor2=Bad\n"
      "Decor9=Chain.dec@(5 ,6)\n");
  ASSERT_EQ(level.Decors().size(), 2u);
  EXPECT_EQ(level.Decors()[0], (TEditDecor{"Torch.dec", 3, 4}));
  // The game's parser reads "5 " as 0, and the editor shows what the game will do.
  EXPECT_EQ(level.Decors()[1], (TEditDecor{"Chain.dec", 0, 6}));
  EXPECT_TRUE(Mentions(level.ReadProblems(), "(Decor9) has the position"));
  std::vector<TEditDecor> decors = level.Decors();
  // Removing Torch makes Chain the first, so it is written as Decor1 though it was read from
  // Decor9, and with the 0 that was read for its X. The new Decor2 then stands beside the kept
  // "Decor2=Bad".
  decors.erase(decors.begin());
  decors.push_back(TEditDecor{"Skulls.dec", 7, 8});
  level.SetDecors(decors);
  // The block stands where the first decor line stood; the line the game skips stays.
  EXPECT_EQ(level.Save(), Crlf("#@x#\nWidth=4\nHeight=1\nDecor1=Chain.dec@(0,6)\nDecor2=Skulls.dec@(7,8)\nMood=x\n"
                               "Decor2=Bad\n"));
  // With no decor line to mark the place, the block goes after Height and before the unknown key.
  TEditLevel bare = Loaded("#@x#\nWidth=4\nHeight=1\nMood=x\n");
  bare.SetDecors({TEditDecor{"Torch.dec", 1, 2}});
  EXPECT_EQ(bare.Save(), Crlf("#@x#\nWidth=4\nHeight=1\nDecor1=Torch.dec@(1,2)\nMood=x\n"));
}

TEST(EditLevelCells, PaintingPastAShortRowPadsItWithBackWallAndUndoRestoresTheBytes) {
  TEditLevel level = Loaded("#@x\n#\nWidth=3\nHeight=4\n");
  const std::string before = level.Save();
  // Row 1 is the single "#", so painting column 2 first fills column 1 with '.'.
  const TCellUndo a = level.SetCell(2, 1, '#');
  // The text has four lines and Height is 4, so row 3 of the grid is the "Height=4" line itself.
  const TCellUndo b = level.SetCell(1, 3, '*');
  EXPECT_EQ(level.Cell(1, 1), '.');
  EXPECT_EQ(level.Cell(2, 1), '#');
  EXPECT_EQ(level.Cell(1, 3), '*');
  // Undone last first, so that each undo meets the document as its own SetCell left it.
  level.UndoCell(1, 3, b);
  level.UndoCell(2, 1, a);
  EXPECT_EQ(level.Save(), before);
}

TEST(EditLevelStorage, LoadsFromTheModFolderBeforeThePack) {
  using namespace testing_support;
  const std::string mod = MakeTempDir();
  // The two copies of Level2 differ in width, 4 here and 2 in the pack, so the width tells which
  // one was loaded.
  WriteTextFile(mod + "/Level2", "#@x#\nWidth=4\nHeight=1\n");
  TStorage pack(
      WriteTestPack({TextEntry("Level1", "@x\nWidth=2\nHeight=1\n"), TextEntry("Level2", "x@\nWidth=2\nHeight=1\n")}));
  ASSERT_TRUE(pack.LoadResource());
  pack.UseModFolder(mod, true, [](const std::string&) {});
  TEditLevel level;
  std::string error;
  ASSERT_TRUE(level.LoadFromStorage(pack, 2, error)) << error;
  EXPECT_EQ(level.Width(), 4);
  // The mod folder has no Level1 yet, so this load falls through to the pack.
  ASSERT_TRUE(level.LoadFromStorage(pack, 1, error)) << error;
  EXPECT_EQ(level.Cell(1, 0), 'x');
  EXPECT_FALSE(level.LoadFromStorage(pack, 3, error));
  EXPECT_NE(error.find("no level 3"), std::string::npos) << error;

  // A mod level too large for the game is refused, not swapped for the pack's level.
  WriteTextFile(mod + "/Level1", "@x\nWidth=5000\nHeight=1\n");
  pack.ModFolder()->Scan();
  TEditLevel refused = TEditLevel::NewLevel(3, 3);
  EXPECT_FALSE(refused.LoadFromStorage(pack, 1, error));
  EXPECT_NE(error.find(mod + "/Level1: the level has a grid of 5000 x 1 cells"), std::string::npos) << error;
  EXPECT_EQ(refused.Width(), 3);
  // An unsaved document in a play test is what the game reads.
  pack.SetOverride("Level1", "@x.\nWidth=3\nHeight=1\n");
  // The oversized Level1 is still in the mod folder, so this load succeeds only because the
  // override is taken ahead of it.
  ASSERT_TRUE(refused.LoadFromStorage(pack, 1, error)) << error;
  EXPECT_EQ(refused.Cell(2, 0), '.');
}

}  // namespace
