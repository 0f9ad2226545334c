// What would stop a level being played: the checks the editor's problem line and scdlint share.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Language.h"
#include "engine/Text.h"
#include "game/LevelCheck.h"

namespace {

// Turns a problem list into failure text, one indented line for each problem with its cell. An
// empty list gives an empty string.
std::string Describe(const std::vector<TLevelProblem>& AProblems) {
  std::string s;
  for (const TLevelProblem& p : AProblems)
    s += "  " + p.Message + " at (" + std::to_string(p.X) + "," + std::to_string(p.Y) + ")\n";
  return s;
}

// Each row of the table is a small level run twice, once in each language. A row either expects no
// problem at all or names a piece of one message and the cell that message must point at.
TEST(LevelCheck, FindsWhatStopsALevelBeingPlayed) {
  const struct {
    const char* What;
    // The level as its file holds it: the grid rows from the top, then the key lines. Width and
    // Height tell the check how much of the text is grid, so a row added to a case needs its
    // Height changed too.
    const char* Text;
    // The level's number, which changes the rules: 0 is the menu, where a missing exit is reported
    // as a menu that cannot quit, while level 1 is reported as one that cannot be finished.
    int32_t Number;
    const char* Fragment;  // empty: the level is fine
    const char* RussianFragment;
    // The cell the message must carry, counted from 0 with the column first, or -1, -1 for a
    // problem that belongs to no single cell. With two spawns it is the first one: "#@.@x#" in row
    // 1 expects (1, 1), not (3, 1).
    int32_t X, Y;
  } cases[] = {
      {"all fine", "######\n#....#\n#@.*x#\n######\nWidth=6\nHeight=4\n", 1, "", "", -1, -1},
      {"a platform, lava and an enemy are in the way but not walls",
       "########\n#......#\n#@-~w*x#\n########\nWidth=8\nHeight=4\n", 1, "", "", -1, -1},
      {"no spawn", "######\n#..*x#\n######\nWidth=6\nHeight=3\n", 1,
       "has no respawn point", "нет точки появления", -1, -1},
      {"two spawns", "######\n#@.@x#\n######\nWidth=6\nHeight=3\n", 1,
       "has 2 respawn points", "точек появления \"@\": 2", 1, 1},
      {"no exit", "######\n#@.*.#\n######\nWidth=6\nHeight=3\n", 1,
       "it cannot be finished", "уровень не пройти", -1, -1},
      {"no exit in the menu", "######\n#@.1.#\n######\nWidth=6\nHeight=3\nTrig1=%NewGame\n", 0,
       "the menu cannot quit", "из меню не выйти",
       -1, -1},
      {"a heart walled off by rock", "#######\n#@.x#*#\n#######\nWidth=7\nHeight=3\n", 1,
       "heart \"*\" at cell (5, 1) that the respawn point cannot reach",
       "до сердца \"*\" в клетке (5, 1) не добраться", 5, 1},
      {"a heart behind an invisible wall", "#######\n#@x.|*#\n#######\nWidth=7\nHeight=3\n", 1,
       "cell (5, 1) that the respawn point cannot reach", "в клетке (5, 1) не добраться", 5, 1},
      {"the exit walled off", "######\n#@*#x#\n######\nWidth=6\nHeight=3\n", 1,
       "no exit \"x\" that the respawn point can reach", "ни до одного выхода \"x\" не добраться", 4, 1},
      {"the fill follows the last spawn, the one the game uses", "#######\n#@*#@x#\n#######\nWidth=7\nHeight=3\n", 1,
       "cell (2, 1) that the respawn point cannot reach", "в клетке (2, 1) не добраться", 2, 1},
      {"a short row reads as open space", "######\n#@\n#*.x#\n######\nWidth=6\nHeight=4\n", 1,
       "grid row 1 has 2 cells", "в ряду сетки 1 клеток 2",
       2, 1},
      {"fewer rows than Height", "@x\nWidth=2\nHeight=5\n", 1,
       "has 3 lines but Height says 5", "строк в файле 3, а по Height рядов сетки 5", -1, -1},
      {"too large", "@x\nWidth=5000\nHeight=2\n", 1, "a grid of 5000 x 2 cells", "сетка 5000 x 2 клеток", -1, -1},
      {"too many cells", "@x\nWidth=2000\nHeight=2000\n", 1,
       "a grid of 2000 x 2000 cells", "сетка 2000 x 2000 клеток", -1, -1},
      {"no size", "@x\n", 1, "needs Width and Height", "Width и Height должны быть больше 0", -1, -1},
      {"a trigger digit without its key", "#####\n#@7x#\n#####\nWidth=5\nHeight=3\n", 1,
       "has no Trig7 key", "ключа Trig7 нет", -1, -1},
      {"an open cell of the outer column", "######\n#@.*x.\n######\nWidth=6\nHeight=3\n", 1,
       "is open at its edge, cell (5, 1)", "край уровня открыт в клетке (5, 1)", 5, 1},
      {"an open run of the top row", "#..###\n#@.*x#\n######\nWidth=6\nHeight=3\n", 1,
       "is open at its edge, cells (1, 0) to (2, 0)", "край уровня открыт в клетках от (1, 0) до (2, 0)", 1, 0},
      {"lava and acid close the floor: nothing falls out alive",
       "######\n#....#\n#@.*x#\n#~~==#\nWidth=6\nHeight=4\n", 1,
       "", "", -1, -1},
      {"a spawn under rock", "######\n##.#.#\n#@.*x#\n######\nWidth=6\nHeight=4\n", 1,
       "respawn point \"@\" at cell (1, 2) inside rock", "точка появления \"@\" в клетке (1, 2) внутри скалы", 1, 2},
      {"an exit under an invisible wall", "######\n#...|#\n#@.*x#\n######\nWidth=6\nHeight=4\n", 1,
       "an exit \"x\" at cell (4, 2) inside rock", "выход \"x\" в клетке (4, 2) внутри скалы", 4, 2},
      {"a heart under rock", "#######\n#@.x#*#\n#######\nWidth=7\nHeight=3\n", 1,
       "a heart \"*\" at cell (5, 1) inside rock", "сердце \"*\" в клетке (5, 1) внутри скалы", 5, 1},
  };
  for (const auto& c : cases)
    for (const TLanguage language : {lnEnglish, lnRussian}) {
      const std::string what = std::string(c.What) + (language == lnEnglish ? " (English)" : " (Russian)");
      // Becomes a std::string so that empty() below can tell the cases that expect a fine level.
      const std::string fragment = language == lnEnglish ? c.Fragment : c.RussianFragment;
      const std::vector<TLevelProblem> problems = LevelProblems(SplitLines(c.Text), c.Number, language);
      // Both languages come from the same rules: the same problems at the same cells.
      const std::vector<TLevelProblem> english = LevelProblems(SplitLines(c.Text), c.Number);
      // Stops the test here on a mismatch, because the loop below uses the same index for both
      // lists and would read past the end of a shorter one.
      ASSERT_EQ(problems.size(), english.size()) << what << "\n" << Describe(problems);
      // Only the cells are compared, since the wording differs between the languages.
      for (size_t i = 0; i < problems.size(); ++i) {
        EXPECT_EQ(problems[i].X, english[i].X) << what;
        EXPECT_EQ(problems[i].Y, english[i].Y) << what;
      }
      // A fine level must give no problem whatever. It has to leave before the search, which would
      // find nothing in an empty list and fail.
      if (fragment.empty()) {
        EXPECT_TRUE(problems.empty()) << what << "\n" << Describe(problems);
        continue;
      }
      // Other problems may stand beside the expected one. The level "#@.x#*#" between two rows of
      // rock serves two cases: its heart at (5, 1) is both out of reach and inside rock, and each
      // case looks for its own message.
      bool found = false;
      for (const TLevelProblem& p : problems)
        if (p.Message.find(fragment) != std::string::npos) {
          // The loop goes on after a match, so every message that holds the fragment must point at
          // the expected cell.
          found = true;
          EXPECT_EQ(p.X, c.X) << what;
          EXPECT_EQ(p.Y, c.Y) << what;
        }
      EXPECT_TRUE(found) << what << ": expected \"" << fragment << "\", got\n" << Describe(problems);
    }
}

TEST(LevelCheck, AnOpenStretchOfTheEdgeIsOneProblemThatSpansItsCells) {
  // Column 0 is open in rows 1 and 2, so the two cells join into one problem at (0, 1) that is 1
  // wide and 2 high.
  const std::vector<TLevelProblem> problems =
      LevelProblems(SplitLines("#####\n....#\n.@.x#\n#####\nWidth=5\nHeight=4\n"), 1);
  ASSERT_EQ(problems.size(), 1u) << Describe(problems);
  // Comparing the four numbers as one vector shows the whole rectangle when the test fails.
  EXPECT_EQ((std::vector<int32_t>{problems[0].X, problems[0].Y, problems[0].Width, problems[0].Height}),
            (std::vector<int32_t>{0, 1, 1, 2}));
  // The same along a row: columns 1 to 3 of the top row are open, which gives (1, 0), 3 wide and 1
  // high.
  const std::vector<TLevelProblem> row =
      LevelProblems(SplitLines("#...#\n#@.x#\n#####\nWidth=5\nHeight=3\n"), 1);
  ASSERT_EQ(row.size(), 1u) << Describe(row);
  EXPECT_EQ((std::vector<int32_t>{row[0].X, row[0].Y, row[0].Width, row[0].Height}),
            (std::vector<int32_t>{1, 0, 3, 1}));
}

TEST(LevelCheck, ALargeOpenLevelIsCheckedWhole) {
  // The fill must not recurse: a level at the cell limit is one open region inside its rock.
  std::string text;
  // 1024 x 1024 is 1048576 cells, nearly all of them open and joined.
  const int w = 1024, h = 1024;
  for (int y = 0; y < h; ++y) {
    std::string row(w, '.');
    row.front() = row.back() = '#';
    // Replaces the whole row, so the top and bottom edges are closed as well as the sides.
    if (y == 0 || y == h - 1) row = std::string(w, '#');
    // The spawn stands in row 2, not row 1, because a spawn with rock right above it is a problem
    // of its own.
    if (y == 2) row[1] = '@';
    // The exit is at (1022, 1022), the corner opposite the spawn at (1, 2), so the fill has to
    // cross the whole level to reach it.
    if (y == h - 2) row[w - 2] = 'x';
    text += row + "\n";
  }
  text += "Width=1024\nHeight=1024\n";
  const std::vector<TLevelProblem> problems = LevelProblems(SplitLines(text), 3);
  EXPECT_TRUE(problems.empty()) << Describe(problems);
}

}  // namespace
