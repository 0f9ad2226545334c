// The decors of the levels the game ships stand where they can be: none but a pool's surface is
// drawn on rock, what hangs (banners, chains, roots, drips) hangs from rock or a platform right
// above its cell, and what lies on the floor (crystals, fungus, skulls) has rock or a platform
// right under its cell; a statue, two cells tall, has its floor two cells under its top. A decor
// is placed by its top-left corner, so its cell is the one that corner falls in. The menu
// (level 0) is left out: its doors and their words are drawn over rock on purpose.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "editor/EditLevel.h"
#include "engine/LevelFile.h"
#include "engine/Storage.h"

namespace {

enum TStand : uint8_t { stAnywhere, stHangs, stOnFloor, stTwoCellsTall };

struct TDecorRule {
  const char* Name;
  TStand Stand;
};

const TDecorRule cRules[] = {
    {"Banner.dec", stHangs},    {"Chain.dec", stHangs},     {"Roots.dec", stHangs},
    {"Drip.dec", stHangs},      {"Crystals.dec", stOnFloor}, {"Fungus.dec", stOnFloor},
    {"Skulls.dec", stOnFloor},  {"Statue.dec", stTwoCellsTall},
};

TStand StandOf(const std::string& AName) {
  for (const TDecorRule& r : cRules)
    if (AName == r.Name) return r.Stand;
  return stAnywhere;
}

bool IsSurface(const std::string& AName) { return AName == "LavaSurface.dec" || AName == "AcidSurface.dec"; }

bool Holds(char ACell) { return ACell == '#' || ACell == '-'; }

// Every rule this level's decors break, one line each ("Banner.dec@(1504,64): on rock").
std::vector<std::string> Misplaced(const TEditLevel& ALevel) {
  std::vector<std::string> found;
  for (const TEditDecor& d : ALevel.Decors()) {
    const int32_t x = d.X / 32, y = d.Y / 32;
    const auto say = [&](const char* AWhat) {
      found.push_back(d.Name + "@(" + std::to_string(d.X) + "," + std::to_string(d.Y) + "): " + AWhat);
    };
    if (!IsSurface(d.Name) && ALevel.Cell(x, y) == '#') say("on rock");
    switch (StandOf(d.Name)) {
      case stHangs:
        if (!Holds(ALevel.Cell(x, y - 1))) say("hangs from nothing");
        break;
      case stOnFloor:
        if (!Holds(ALevel.Cell(x, y + 1))) say("no floor under it");
        break;
      case stTwoCellsTall:
        if (!Holds(ALevel.Cell(x, y + 2))) say("no floor under it");
        break;
      case stAnywhere:
        break;
    }
  }
  return found;
}

TEditLevel LevelOf(const std::string& AText) {
  TEditLevel level;
  std::string error;
  EXPECT_TRUE(level.Load(AText, error)) << error;
  return level;
}

TEST(LevelDecors, EachRuleFindsItsMisplacedDecor) {
  // Rock overhead at (2..3,1), a platform at (4,2), the floor under row 4.
  const std::string grid = "#######\n#.##..#\n#...-.#\n#.....#\n#.....#\n#######\nWidth=7\nHeight=6\n";
  const struct {
    const char* What;
    std::string Decor;
    std::vector<std::string> Expected;
  } cases[] = {
      {"a banner under the rock", "Banner.dec@(64,64)", {}},
      {"a banner beside the rock", "Banner.dec@(32,64)", {"Banner.dec@(32,64): hangs from nothing"}},
      {"a chain under a platform", "Chain.dec@(128,96)", {}},
      {"a chain on the rock", "Chain.dec@(96,32)", {"Chain.dec@(96,32): on rock"}},
      {"a torch on the rock", "Torch.dec@(200,0)", {"Torch.dec@(200,0): on rock"}},
      {"a torch on the back wall", "Torch.dec@(160,64)", {}},
      {"crystals on the floor", "Crystals.dec@(32,128)", {}},
      {"crystals on a platform", "Crystals.dec@(128,32)", {}},
      {"crystals a cell above the floor", "Crystals.dec@(32,96)", {"Crystals.dec@(32,96): no floor under it"}},
      {"a statue standing on the floor", "Statue.dec@(160,96)", {}},
      {"a statue a cell above the floor", "Statue.dec@(160,64)", {"Statue.dec@(160,64): no floor under it"}},
      {"a pool's surface in a rock cell", "LavaSurface.dec@(0,160)", {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Misplaced(LevelOf(grid + "Decor1=" + c.Decor + "\n")), c.Expected) << c.What;
}

TEST(LevelDecors, NoShippedLevelHasADecorOutOfPlace) {
  TStorage pack(GRIMHOLLOW_BINARY_DIR "/Grimhollow.scd");
  ASSERT_TRUE(pack.LoadResource());
  const int32_t count = LevelCount(pack);
  ASSERT_GE(count, 16);
  for (int32_t n = 1; n <= count; ++n) {
    TEditLevel level;
    std::string error;
    ASSERT_TRUE(level.LoadFromStorage(pack, n, error)) << "level " << n << ": " << error;
    ASSERT_FALSE(level.Decors().empty()) << "level " << n;
    EXPECT_EQ(Misplaced(level), std::vector<std::string>{}) << "level " << n;
  }
}

}  // namespace
