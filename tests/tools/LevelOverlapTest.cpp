// No two levels the game ships are copies of each other: counted over the features of a level
// (every cell that is neither back wall nor rock: platforms, lava, acid, invisible walls,
// hearts, enemies, doors and the respawn point), no two share more than a third of them at the
// same places, against the level with fewer. Levels added later are held to the same rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <utility>

#include "editor/EditLevel.h"
#include "engine/LevelFile.h"
#include "engine/Storage.h"

namespace {

using TFeatures = std::set<std::pair<int32_t, int32_t>>;

TFeatures Features(const TEditLevel& ALevel) {
  TFeatures f;
  for (int32_t y = 0; y < ALevel.Height(); ++y)
    for (int32_t x = 0; x < ALevel.Width(); ++x) {
      const char c = ALevel.Cell(x, y);
      if (c != '.' && c != ' ' && c != '#') f.insert({x, y});
    }
  return f;
}

// The share of the smaller feature set that the other has at the same places; 0 when either has none.
double Overlap(const TFeatures& A, const TFeatures& B) {
  const TFeatures& fewer = A.size() <= B.size() ? A : B;
  const TFeatures& more = A.size() <= B.size() ? B : A;
  if (fewer.empty()) return 0;
  const auto shared = std::count_if(fewer.begin(), fewer.end(), [&more](const auto& P) { return more.count(P) > 0; });
  return static_cast<double>(shared) / static_cast<double>(fewer.size());
}

TFeatures FeaturesOf(const std::string& AText) {
  TEditLevel level;
  std::string error;
  EXPECT_TRUE(level.Load(AText, error)) << error;
  return Features(level);
}

TEST(LevelOverlap, TheMeasureCountsSharedFeaturesAgainstTheLevelWithFewer) {
  const std::string a = "#######\n#@.*.x#\n#--~~-#\n#######\nWidth=7\nHeight=4\n";
  const struct {
    const char* What;
    std::string Other;
    double Expected;
  } cases[] = {
      {"the same level", a, 1.0},
      // The same door, heart and respawn two rows lower: nothing stands where it stood.
      {"the same things elsewhere", "#######\n#.....#\n#.....#\n#@.*.x#\nWidth=7\nHeight=4\n", 0.0},
      // Three features, two of them at a's places (spawn and exit): two thirds of the fewer.
      {"a smaller level on the same spots", "#######\n#@...x#\n#.....#\n#....=#\nWidth=7\nHeight=4\n", 2.0 / 3},
      {"one without features", "####\n#..#\nWidth=4\nHeight=2\n", 0.0},
  };
  for (const auto& c : cases) EXPECT_NEAR(Overlap(FeaturesOf(a), FeaturesOf(c.Other)), c.Expected, 1e-9) << c.What;
}

TEST(LevelOverlap, NoTwoShippedLevelsShareMoreThanAThirdOfTheirFeatures) {
  TStorage pack(GRIMHOLLOW_BINARY_DIR "/Grimhollow.scd");
  ASSERT_TRUE(pack.LoadResource());
  const int32_t count = LevelCount(pack);
  ASSERT_GE(count, 8);
  std::vector<TFeatures> levels;
  for (int32_t n = 0; n <= count; ++n) {
    TEditLevel level;
    std::string error;
    ASSERT_TRUE(level.LoadFromStorage(pack, n, error)) << "level " << n << ": " << error;
    levels.push_back(Features(level));
    EXPECT_FALSE(levels.back().empty()) << "level " << n;
  }
  for (size_t a = 0; a < levels.size(); ++a)
    for (size_t b = a + 1; b < levels.size(); ++b)
      EXPECT_LE(Overlap(levels[a], levels[b]), 1.0 / 3) << "levels " << a << " and " << b;
}

}  // namespace
