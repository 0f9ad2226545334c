/*
 * Checks what a loaded grid answers about pixels and which sprites its cells get. Tests write the
 * grid as rows of characters, load it as level 1 and then read the global Level, either through
 * its pixel queries or cell by cell. Edge and back-wall variants are picked at random, yet a load
 * must give the same picks each time, so several tests compare exact offsets. The pan test needs
 * only the Camera and loads no level.
 */
#include <gtest/gtest.h>

#include <array>

#include "LevelWorld.h"
#include "engine/Random.h"
#include "game/UMain.h"
#include "render/Camera.h"
#include "support/TestSupport.h"

using namespace level_world;

namespace {

// Items is indexed by column first, the reverse of the row strings. Nothing is checked here, so x
// and y must lie inside the grid.
const TLevelItem& CellAt(int x, int y) { return Level.Items[static_cast<size_t>(x)][static_cast<size_t>(y)]; }

// Returns void because ASSERT_TRUE leaves the function with a plain return; a failure ends this
// helper but not the test that called it.
void LoadRows(const std::vector<std::string>& Rows) {
  StartLevelOnly({LevelEntry(1, Rows)});
  ASSERT_TRUE(Level.Load(1));
}

// The edge sprite ids of one cell, where 0 means no edge on that side.
struct Edges {
  int32_t U, D, L, R;
};

Edges EdgesAt(int x, int y) { return {CellAt(x, y).WallU, CellAt(x, y).WallD, CellAt(x, y).WallL, CellAt(x, y).WallR}; }

}  // namespace

TEST(LevelGeometry, CollisionAtTheEdgesOfTheGrid) {
  LoadRows({"#..", "..-", "~.."});  // 3 x 3 cells, 96 x 96 pixels
  // An empty set names no wall kind, so only a point outside the grid can block with it.
  const TWallsTypeSet none = 0, rock = WallsSet({liSolid}), lava = WallsSet({liLava, liAcid});
  const struct {
    TPoint P;
    TWallsTypeSet Set;
    bool Blocked;
  } cases[] = {
      {{-5, 40}, rock, false},     // cell (0, 1): open space
      {{-5, 10}, rock, true},      // cell (0, 0) through truncation toward zero
      {{-31, -31}, rock, true},    // still cell (0, 0)
      {{-32, 40}, none, true},     // outside blocks whatever the set
      {{40, -32}, none, true},
      {{95, 40}, cSetPlayerNoFall, true},   // last column, platform cell (2, 1)
      {{95, 40}, cSetPlayerNoPass, false},  // platforms block only when asked for
      {{96, 40}, none, true},      // first pixel right of the grid
      {{40, 96}, none, true},      // first pixel below the grid
      {{10, 80}, lava, true},      // lava cell (0, 2)
      {{40, 80}, lava, false},
  };
  for (const auto& c : cases) EXPECT_EQ(Level.isCollide(c.P, c.Set), c.Blocked) << c.P.X << "," << c.P.Y;
  EXPECT_EQ(Level.XYtoCell({-5, 40}), (TPoint{0, 1}));
  // Division by 32 truncates toward zero: -40 gives -1 and -70 gives -2, while -31 to 31 all give
  // 0. Column 0 and row 0 therefore reach 31 pixels beyond the grid's left and top edges.
  EXPECT_EQ(Level.XYtoCell({-40, -70}), (TPoint{-1, -2}));
  EXPECT_TRUE(Level.IsValidItem(2, 2));
  EXPECT_FALSE(Level.IsValidItem(3, 0));
  EXPECT_FALSE(Level.IsValidItem(0, -1));
}

// Pixels go through the same truncating division, so x = -1 still finds the exit in cell (0, 1),
// while x = -32 and x = 64 fall outside the 2 x 2 grid and give an empty trigger. The trailing
// space in the key's value is kept.
TEST(LevelGeometry, TriggersByPixel) {
  StartLevelOnly({LevelEntry(1, {".1", "x."}, {"Trig1=%Intro "})});
  ASSERT_TRUE(Level.Load(1));
  EXPECT_EQ(Level.GetTrigByCoord({40, 5}), "%Intro ");
  EXPECT_EQ(Level.GetTrigByCoord({-1, 40}), "%Exit");
  EXPECT_EQ(Level.GetTrigByCoord({5, 5}), "");
  EXPECT_EQ(Level.GetTrigByCoord({64, 5}), "");
  EXPECT_EQ(Level.GetTrigByCoord({-32, 40}), "");
}

// Pan is the distance from the middle of the view divided by half its width, 320: x = 160 gives
// (160 - 320) / 320 = -0.5. It is not clamped, so x = 960 gives 2. Moving the camera to 1000 moves
// the zero point with it.
TEST(LevelGeometry, PanFollowsTheCamera) {
  Camera = TCamera{};
  Camera.Init(4000, 480, TPoint{320, 240});
  ASSERT_EQ(Camera.UpperLeft().X, 0);
  const struct {
    int32_t X;
    float Pan;
  } cases[] = {{0, -1.0f}, {320, 0.0f}, {640, 1.0f}, {960, 2.0f}, {160, -0.5f}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(Level.GetPan(c.X), c.Pan) << c.X;
  Camera.Init(4000, 480, TPoint{1000, 240});
  EXPECT_FLOAT_EQ(Level.GetPan(1000), 0.0f);
}

// These offsets pin the order of the random picks as well as the edge rules, so an added, dropped
// or reordered pick in the loader shows up here. Sides at the border of the grid get no edge: in
// the first grid only the right side of the rock faces open space.
TEST(LevelGeometry, TileVariantsOfTwoSmallGrids) {
  LoadRows({"#."});
  EXPECT_EQ(CellAt(0, 0).RenderBack_Id, Level.Solid.Id);
  EXPECT_EQ(CellAt(0, 0).WallR, Level.WallR.Id + 2);
  EXPECT_EQ(CellAt(0, 0).WallU, 0);
  EXPECT_EQ(CellAt(0, 0).WallD, 0);
  EXPECT_EQ(CellAt(0, 0).WallL, 0);
  EXPECT_EQ(CellAt(1, 0).RenderBack_Id, Level.Back.Id + 0);
  EXPECT_EQ(CellAt(1, 0).RenderFront_Id, 0);

  LoadRows({"..", "#."});
  EXPECT_EQ(CellAt(0, 0).RenderBack_Id, Level.Back.Id + 0);
  EXPECT_EQ(CellAt(1, 0).RenderBack_Id, Level.Back.Id + 3);
  EXPECT_EQ(CellAt(1, 1).RenderBack_Id, Level.Back.Id + 0);
  EXPECT_EQ(CellAt(0, 1).WallU, Level.WallU.Id + 0);
  EXPECT_EQ(CellAt(0, 1).WallR, Level.WallR.Id + 1);
  EXPECT_EQ(CellAt(0, 1).WallD, 0);
  EXPECT_EQ(CellAt(0, 1).WallL, 0);
}

// Lava and acid share one front sprite, and the invisible wall has none, but each of the four
// still gets a back-wall tile behind it.
TEST(LevelGeometry, FrontSpritesByKind) {
  LoadRows({"-~=|"});
  EXPECT_EQ(CellAt(0, 0).RenderFront_Id, Level.Plat.Id);
  EXPECT_EQ(CellAt(1, 0).RenderFront_Id, Level.SolidWhite.Id);
  EXPECT_EQ(CellAt(2, 0).RenderFront_Id, Level.SolidWhite.Id);
  EXPECT_EQ(CellAt(3, 0).RenderFront_Id, 0);
  for (int x = 0; x < 4; ++x) {
    EXPECT_GE(CellAt(x, 0).RenderBack_Id, Level.Back.Id);
    EXPECT_LT(CellAt(x, 0).RenderBack_Id, Level.Back.Id + Level.Back.Count);
  }
}

TEST(LevelGeometry, SameTilesOnEveryLoad) {
  LoadRows({"#..#.#", ".#-..~", "##.#.#", "..=..#"});
  const auto first = Level.Items;
  // Leaves the generator in an unrelated state, so the second load matches only if the picks do
  // not depend on what was drawn before it.
  Rng.Seed(987654321);  // whatever ran in between
  ASSERT_TRUE(Level.Load(1));
  for (int x = 0; x < 6; ++x)
    for (int y = 0; y < 4; ++y) {
      const TLevelItem& a = first[static_cast<size_t>(x)][static_cast<size_t>(y)];
      const TLevelItem& b = CellAt(x, y);
      EXPECT_EQ(a.RenderBack_Id, b.RenderBack_Id);
      EXPECT_EQ(a.RenderFront_Id, b.RenderFront_Id);
      EXPECT_EQ(a.WallU, b.WallU);
      EXPECT_EQ(a.WallD, b.WallD);
      EXPECT_EQ(a.WallL, b.WallL);
      EXPECT_EQ(a.WallR, b.WallR);
    }
}

// A side gets an edge only toward a neighbour inside the grid that is not rock. Each edge set has
// four variants, so a valid id lies from the set's Id to Id + 3.
TEST(LevelGeometry, AllRockHasNoEdgesAndALoneRockHasAllFour) {
  LoadRows({"###", "###"});
  for (int x = 0; x < 3; ++x)
    for (int y = 0; y < 2; ++y) {
      const Edges e = EdgesAt(x, y);
      EXPECT_EQ(e.U + e.D + e.L + e.R, 0) << x << "," << y;
    }

  LoadRows({"...", ".#.", "..."});
  const Edges e = EdgesAt(1, 1);
  EXPECT_GE(e.U, Level.WallU.Id);
  EXPECT_LT(e.U, Level.WallU.Id + 4);
  EXPECT_GE(e.D, Level.WallD.Id);
  EXPECT_LT(e.D, Level.WallD.Id + 4);
  EXPECT_GE(e.L, Level.WallL.Id);
  EXPECT_LT(e.L, Level.WallL.Id + 4);
  EXPECT_GE(e.R, Level.WallR.Id);
  EXPECT_LT(e.R, Level.WallR.Id + 4);
}

// The centre rock has a platform above, acid below, an invisible wall on the left and lava on the
// right; none of them counts as rock.
TEST(LevelGeometry, RockEdgesFaceEveryNonRockKind) {
  LoadRows({".-.", "|#~", ".=."});
  const Edges e = EdgesAt(1, 1);
  EXPECT_GT(e.U, 0);
  EXPECT_GT(e.D, 0);
  EXPECT_GT(e.L, 0);
  EXPECT_GT(e.R, 0);
}

TEST(LevelGeometry, SetsMissingFromTheAtlasDrawNothingAndKeepTheOtherChoices) {
  // Each cell's edge variants as offsets into their runs (-1 for no edge).
  using EdgeVariants = std::vector<std::array<int32_t, 4>>;
  auto edgeVariants = [] {
    EdgeVariants out;
    for (int y = 0; y < Level.Height; ++y)
      for (int x = 0; x < Level.Width; ++x) {
        const TLevelItem& c = CellAt(x, y);
        // Ids shift when the atlas holds other sprites, so only the distance from the start of the
        // set can be compared between the two loads.
        auto offset = [](int32_t wall, const TSets& set) { return wall ? wall - set.Id : -1; };
        out.push_back({offset(c.WallU, Level.WallU), offset(c.WallD, Level.WallD), offset(c.WallL, Level.WallL),
                       offset(c.WallR, Level.WallR)});
      }
    return out;
  };
  const std::vector<std::string> rows = {"..#", "#.#", "..."};
  LoadRows(rows);
  const EdgeVariants full = edgeVariants();
  // Where the generator stands after the load tells how far the picks advanced it.
  const uint32_t stateAfter = Rng.State();

  // The same level with an atlas that lacks the back-wall tiles.
  std::vector<testing_support::AtlasRect> rects = {{"Unused", 32, 32, 0, 0}, {"Solid", 32, 32, 0, 0}};
  for (const char* side : {"D", "L", "U", "R"})
    for (int i = 1; i <= 4; ++i) rects.emplace_back(std::string("Wall ") + side + "0" + std::to_string(i), 4, 4, 0, 0);
  StartLevelOnly({LevelEntry(1, rows), TPackEntry{"MegaTex.atl", testing_support::AtlasIndexBytes(rects)}});
  // Makes sure the back-wall set really is missing; otherwise the comparisons below would prove
  // nothing.
  ASSERT_EQ(Level.Back.Id, -1);
  ASSERT_TRUE(Level.Load(1));
  // The picks for the missing tiles must still be drawn. Skipping them would shift each later pick
  // and change the edges of the whole level.
  EXPECT_EQ(Rng.State(), stateAfter);
  EXPECT_EQ(edgeVariants(), full);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x)
      if (CellAt(x, y).Type_Id != liSolid) {
        EXPECT_EQ(CellAt(x, y).RenderBack_Id, -1) << x << "," << y;
      }
}
