/*
 * Holds the shipped texts and levels to the limits of the screens that show them. Each file is
 * read from the source tree and converted to the one-byte code page the pack uses, so the size of
 * a line is its width in characters. The text tests check line lengths, line counts and the radio
 * format. The level tests read a grid from the first lines of a file and its keys from the lines
 * after it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/KeyBindings.h"
#include "engine/Text.h"
#include "game/HelpKeys.h"
#include "platform/Keys.h"
#include "support/TestSupport.h"

namespace {

// The source as the pack holds it: code page 1251 lines.
std::vector<std::string> AssetLines(const std::string& RelativePath) {
  // Sizes must not be taken before the conversion: a Cyrillic letter is two bytes in UTF-8 and one
  // in the code page.
  std::string utf8 = testing_support::ReadTextFile(std::string(GRIMHOLLOW_SOURCE_DIR) + "/assets/" + RelativePath);
  EXPECT_FALSE(utf8.empty()) << RelativePath;
  std::string cp1251 = Utf8ToCp1251(utf8);
  // Characters the code page lacks would turn into '?'.
  EXPECT_EQ(std::count(cp1251.begin(), cp1251.end(), '?'), std::count(utf8.begin(), utf8.end(), '?')) << RelativePath;
  return SplitLines(cp1251);
}

// Checks the lines with their braces still in place; the test after this one checks them with key
// names put in.
TEST(TextAssets, HelpScrollsAndFitsTheScreen) {
  for (const char* name : {"text/Help.txt", "text/Help.en.txt"}) {
    SCOPED_TRACE(name);
    std::vector<std::string> lines = AssetLines(name);
    ASSERT_GE(lines.size(), 30u) << "the pause screen shows 24 lines; more make it scroll";
    for (size_t i = 0; i < lines.size(); ++i)
      EXPECT_LE(lines[i].size(), 78u) << "line " << i + 1 << " runs past the right edge";
    // The scrolling window never draws the first and the last line.
    EXPECT_EQ(Trim(lines.front()), "");
    EXPECT_EQ(Trim(lines.back()), "");
  }
}

// The keys put in for the braces make a line longer: with three keys bound to every control,
// the long names first, every line still fits.
TEST(TextAssets, HelpFitsWithThreeKeysBoundToEveryControl) {
  // Starts from the default keys and fills only the free slots, so the defaults stay part of what
  // is measured.
  TKeyBindings bindings;
  const int pool[] = {vkMButton, vkNext, vkPrior, vkDelete, vkHome, vkEnd, vkTab, 0x71, 0x72, 0x73,
                      0x74,      0x75,   0x76,    0x77,     0x78,   0x79,  0x7A, vkB,  vkC,  vkG};
  // Each pool key is used once. If a control or a slot is added and the pool runs out, the ASSERT
  // below says so before anything is read past its end; add keys to the pool then.
  size_t next = 0;
  for (uint8_t c = 0; c < ctCount; ++c)
    for (size_t slot = 0; slot < cKeysPerControl; ++slot)
      if (bindings.Keys(static_cast<TControl>(c))[slot] == 0) {
        ASSERT_LT(next, std::size(pool));
        ASSERT_TRUE(bindings.Assign(static_cast<TControl>(c), slot, pool[next++]));
      }
  for (const auto& [name, language] :
       {std::pair{"text/Help.txt", lnRussian}, std::pair{"text/Help.en.txt", lnEnglish}}) {
    SCOPED_TRACE(name);
    const std::vector<std::string> lines = AssetLines(name);
    // Worked out once from the whole unfilled text, so that each line is filled against the same
    // column.
    const size_t column = HelpColumn(lines);
    for (size_t i = 0; i < lines.size(); ++i) {
      // Key names are ASCII, so the length in the code page is the length on screen.
      const std::string filled = FillHelpKeys(lines[i], bindings, language, column);
      EXPECT_LE(filled.size(), 78u) << "line " << i + 1 << " runs past the right edge: " << filled;
    }
  }
}

// The first seven columns hold the padded speaker, the eighth a separator, the rest the text:
// "Base   :Bunch?" gives "Base" and "Bunch?".
TEST(TextAssets, RadioHasSpeakersAndExactlyOneTitleCue) {
  for (const char* name : {"text/Radio.txt", "text/Radio.en.txt"}) {
    SCOPED_TRACE(name);
    std::vector<std::string> lines = AssetLines(name);
    ASSERT_GE(lines.size(), 4u);
    int cues = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
      SCOPED_TRACE("line " + std::to_string(i + 1));
      const std::string& line = lines[i];
      // Ends the test on a short line, so the cuts at 7 and 8 stay inside the string and the text
      // is never empty.
      ASSERT_GT(line.size(), 8u);
      std::string speaker = Trim(line.substr(0, 7));
      EXPECT_TRUE(speaker == "Bunch" || speaker == "Base") << speaker;
      std::string text = line.substr(8);
      // Any digit 4 makes the line a cue, so the texts can't use that digit for anything else. Two
      // of them in one line count once.
      if (text.find('4') != std::string::npos) ++cues;
      size_t start = 0;
      // Walks the pieces between bars. For "ab|c" it finds the bar at 2, measures "ab", goes on
      // from 3, finds no more bars, measures "c" and stops.
      while (true) {
        size_t bar = text.find('|', start);
        std::string piece = text.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        EXPECT_LE(piece.size(), 64u) << piece;
        if (bar == std::string::npos) break;
        start = bar + 1;
      }
    }
    EXPECT_EQ(cues, 1);
  }
}

TEST(TextAssets, AboutScreenFitsBelowTheTitle) {
  for (const char* name : {"text/Title.txt", "text/Title.en.txt"}) {
    std::vector<std::string> lines = AssetLines(name);
    // Lines are drawn centred from y 140, 20 pixels apart, on a 640 x 480 screen.
    EXPECT_LE(lines.size(), 17u) << name;
    for (const std::string& line : lines) EXPECT_LE(line.size(), 80u) << line;
  }
}

// Lines holds the whole file, grid rows first and keys after, so only the first Height lines are
// cells.
struct TGrid {
  std::vector<std::string> Lines;
  int Width = 0, Height = 0;
  int Count(char C) const {
    int n = 0;
    // Stopping at Height keeps the keys out of the count: a line like "Decor1=Heart.dec@(3,4)"
    // would otherwise add an "@" and a few digits. The second limit covers a file with fewer lines
    // than Height says.
    for (int y = 0; y < Height && y < static_cast<int>(Lines.size()); ++y)
      n += static_cast<int>(std::count(Lines[y].begin(), Lines[y].end(), C));
    return n;
  }
};

TGrid LoadGrid(const std::string& Name) {
  TGrid g;
  g.Lines = AssetLines("levels/" + Name);
  // A missing or unreadable number becomes 0, which the size checks of the tests then reject.
  g.Width = StrToIntDef(KeyValueDef(g.Lines, "Width"), 0);
  g.Height = StrToIntDef(KeyValueDef(g.Lines, "Height"), 0);
  EXPECT_GE(g.Lines.size(), static_cast<size_t>(g.Height));
  for (int y = 0; y < g.Height && y < static_cast<int>(g.Lines.size()); ++y)
    EXPECT_EQ(g.Lines[y].size(), static_cast<size_t>(g.Width)) << Name << " row " << y;
  return g;
}

TEST(LevelAssets, MenuIsOneScreenWithEveryDoor) {
  TGrid g = LoadGrid("Level0");
  EXPECT_EQ(g.Width, 20);
  EXPECT_EQ(g.Height, 15);
  EXPECT_EQ(g.Count('@'), 1);
  EXPECT_EQ(g.Count('x'), 1);
  // Only digits that occur in the grid are looked up, so a key for an unused digit doesn't count
  // as a door. A digit without its key adds an empty string and fails the comparison.
  std::vector<std::string> triggers;
  for (char d = '1'; d <= '9'; ++d)
    if (g.Count(d) > 0) triggers.push_back(KeyValueDef(g.Lines, std::string("Trig") + d));
  // Sorted, so the level may give any digit to any door.
  std::sort(triggers.begin(), triggers.end());
  EXPECT_EQ(triggers, (std::vector<std::string>{"%Continue", "%Intro", "%Levels", "%NewGame"}));
  // The truck stands at (18, 242) with its wheels down to y 320: back wall there, right of
  // the rock that keeps the hero on the screen.
  for (int y = 7; y <= 9; ++y) {
    // 20 x 15 cells on 640 x 480 make a cell 32 pixels, so rows 7 to 9 cover y 224 to 319, the
    // height of the truck.
    EXPECT_EQ(g.Lines[y][0], '#') << "row " << y;
    for (int x = 1; x <= 6; ++x) EXPECT_EQ(g.Lines[y][x], '.') << "cell " << x << "," << y;
  }
}

TEST(LevelAssets, FirstLevelTeachesEveryMove) {
  TGrid g = LoadGrid("Level1");
  // One screen is 20 cells wide, as in the menu level.
  EXPECT_GT(g.Width, 20) << "wider than one screen";
  EXPECT_EQ(g.Count('@'), 1);
  EXPECT_EQ(g.Count('x'), 1);
  // These are lower limits, so the level can grow without a change here, while the start and the
  // exit above must stay single.
  EXPECT_GE(g.Count('*'), 3);
  EXPECT_GE(g.Count('w'), 1);
  EXPECT_GE(g.Count('s'), 1);
  EXPECT_GE(g.Count('-'), 1);
  for (const char* key : {"BackWallColor", "SideWallColor", "PlatformColor"})
    EXPECT_NE(KeyValueDef(g.Lines, key), "") << key;
}

}  // namespace
