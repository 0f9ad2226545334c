// What the game says killed the hero: on the real pack, one small level in a mod folder per
// cause and a short input script that walks (or waits) into it; the runner's dump names the
// cause from the first dying tick on, and the line over him in the game's language.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "sim/Json.h"
#include "sim/SimRun.h"
#include "support/TestSupport.h"

namespace {

struct TDeathCase {
  const char* What;
  const char* Grid;    // rows of a level 1; its Width and Height follow from them
  const char* Script;  // the input that leads the hero into it
  const char* Cause;
  const char* English;
  const char* Russian;
};

// The hero stands on the floor at "@"; the walk right reaches every cell of the row.
const TDeathCase kCases[] = {
    {"lava in his path", "##########|#........#|#.@..~...#|##########", "200 right mouse 600 240", "dcLava", "Lava",
     "Лава"},
    {"an acid pit", "##########|#........#|#.@......#|#####=####", "200 right mouse 600 240", "dcAcid", "Acid",
     "Кислота"},
    {"a spider over the path", "##########|#....w...#|#.@......#|##########", "200 right mouse 600 240", "dcSpider",
     "A spider", "Паук"},
    {"a skeleton on the floor", "##########|#........#|#.@...s..#|##########", "200 right mouse 600 240",
     "dcSkeleton", "A skeleton", "Скелет"},
    // An invisible wall keeps the angry skeleton away; its bones fly through it.
    {"a bone thrown from afar", "####################|#..................#|#.@.|..........S...#|####################",
     "400 - mouse 600 240", "dcBone", "A skeleton's bone", "Кость скелета"},
    {"a ghost through the air", "##########|#......g.#|#.@......#|##########", "400 - mouse 600 240", "dcGhost",
     "A ghost", "Призрак"},
};

std::string LevelText(const std::string& AGrid) {
  std::string text;
  int rows = 0;
  size_t width = 0, start = 0;
  while (start <= AGrid.size()) {
    const size_t bar = std::min(AGrid.find('|', start), AGrid.size());
    text += AGrid.substr(start, bar - start) + "\r\n";
    width = bar - start;
    ++rows;
    start = bar + 1;
  }
  return text + "Width=" + std::to_string(width) + "\r\nHeight=" + std::to_string(rows) + "\r\n";
}

TEST(DeathCauseRunner, TheDumpNamesWhatKilledTheHeroInEitherLanguage) {
  for (const TDeathCase& c : kCases) {
    for (const char* language : {"en", "ru"}) {
      SCOPED_TRACE(std::string(c.What) + ", " + language);
      const std::string mod = testing_support::MakeTempDir();
      const std::string appData = testing_support::MakeTempDir();
      std::filesystem::create_directories(appData + "/Grimhollow");
      testing_support::WriteTextFile(appData + "/Grimhollow/Settings.ini",
                                     std::string("[Game]\nLanguage=") + language + "\n");
      testing_support::WriteTextFile(mod + "/Level1", LevelText(c.Grid));
      const std::string script = mod + "/input.txt";
      testing_support::WriteTextFile(script, std::string(c.Script) + "\n");
      SimResult r = RunSim({"--pack", RealPackPath(), "--mod", mod, "--appdata", appData, "--level", "1", "--input",
                            script, "--dump", "every"});
      ASSERT_EQ(r.ExitCode, 0) << r.Err;
      const std::vector<Json> lines = ParseJsonLines(r.Out);
      size_t dying = 0;
      while (dying < lines.size() && lines[dying]["player"]["state"].Str() != "psDiyng") {
        // Alive, nothing is named over him.
        EXPECT_EQ(lines[dying]["player"]["deathLine"].Str(), "");
        ++dying;
      }
      ASSERT_LT(dying, lines.size()) << "the hero never died";
      EXPECT_EQ(lines[dying]["player"]["deathCause"].Str(), c.Cause);
      EXPECT_EQ(lines[dying]["player"]["deathLine"].Str(), std::string(language) == "en" ? c.English : c.Russian);
      // The line stays for the whole fall and is gone once he stands again at the respawn point.
      size_t back = dying;
      while (back < lines.size() && lines[back]["player"]["state"].Str() == "psDiyng") {
        EXPECT_EQ(lines[back]["player"]["deathCause"].Str(), c.Cause);
        ++back;
      }
      ASSERT_LT(back, lines.size()) << "the hero never came back";
      EXPECT_GT(back - dying, 30u);
      EXPECT_EQ(lines[back]["player"]["deathLine"].Str(), "");
    }
  }
}

}  // namespace
