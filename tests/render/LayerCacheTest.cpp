#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "render/LayerCache.h"

namespace {

constexpr int32_t W = 768, H = 608;

int64_t Area(const TWorldRect& R) { return int64_t{R.X1 - R.X0} * (R.Y1 - R.Y0); }

TWorldRect Intersection(const TWorldRect& A, const TWorldRect& B) {
  TWorldRect r{std::max(A.X0, B.X0), std::max(A.Y0, B.Y0), std::min(A.X1, B.X1), std::min(A.Y1, B.Y1)};
  return r.Empty() ? TWorldRect{} : r;
}

TWorldRect ViewAt(int32_t X, int32_t Y) { return TWorldRect{X, Y, X + 640, Y + 480}; }

}  // namespace

// Along a walk of small steps, turns and jumps the cache always holds the view, draws only
// what it did not hold, and draws each pixel once.
TEST(LayerCachePlan, HoldsTheViewAndDrawsOnlyWhatWasMissing) {
  const std::vector<TPoint> walk = {{0, 0},    {3, 0},     {64, 0},      {65, 0},     {65, 70},  {-200, 70},
                                    {-200, -9}, {2000, 1500}, {1990, 1497}, {1300, 900}, {1301, 901}};
  TWorldRect held;
  for (const TPoint& at : walk) {
    const TWorldRect view = ViewAt(at.X, at.Y);
    const TCachePlan plan = PlanLayerCache(held, view, W, H);
    SCOPED_TRACE(testing::Message() << "view at " << at.X << ", " << at.Y);
    EXPECT_TRUE(plan.Held.Contains(view));
    EXPECT_EQ(plan.Held.X1 - plan.Held.X0, W);
    EXPECT_EQ(plan.Held.Y1 - plan.Held.Y0, H);
    const TWorldRect kept = Intersection(held, plan.Held);
    int64_t drawn = 0;
    for (size_t i = 0; i < plan.Draw.size(); ++i) {
      EXPECT_TRUE(plan.Held.Contains(plan.Draw[i]));
      EXPECT_TRUE(Intersection(plan.Draw[i], kept).Empty());
      for (size_t j = 0; j < i; ++j) EXPECT_TRUE(Intersection(plan.Draw[i], plan.Draw[j]).Empty());
      drawn += Area(plan.Draw[i]);
    }
    EXPECT_EQ(drawn + Area(kept), Area(plan.Held));
    held = plan.Held;
  }
}

TEST(LayerCachePlan, MovesOnlyWhenTheViewLeavesAndThenCentresIt) {
  const TCachePlan first = PlanLayerCache(TWorldRect{}, ViewAt(100, 100), W, H);
  EXPECT_EQ(first.Held, (TWorldRect{36, 36, 36 + W, 36 + H}));
  ASSERT_EQ(first.Draw.size(), 1u);

  // Within the margin: nothing to draw.
  EXPECT_TRUE(PlanLayerCache(first.Held, ViewAt(160, 40), W, H).Draw.empty());

  // One pixel past the right edge: the held world moves so that the view sits in the middle
  // across, and only the uncovered column is drawn.
  const TCachePlan right = PlanLayerCache(first.Held, ViewAt(165, 100), W, H);
  EXPECT_EQ(right.Held, (TWorldRect{101, 36, 101 + W, 36 + H}));
  ASSERT_EQ(right.Draw.size(), 1u);
  EXPECT_EQ(right.Draw[0], (TWorldRect{36 + W, 36, 101 + W, 36 + H}));

  // A held world of another size is drawn again whole.
  EXPECT_EQ(PlanLayerCache(first.Held, ViewAt(100, 100), W + 32, H).Draw.size(), 1u);
}

TEST(LayerCachePlan, PiecesNeverCrossAWrapOfTheTexture) {
  for (const TWorldRect& area : {TWorldRect{-100, -50, 700, 600}, TWorldRect{0, 0, W, H}, TWorldRect{767, 607, 769, 609},
                                 TWorldRect{5, 5, 5, 9}}) {
    int64_t covered = 0;
    for (const TWorldRect& piece : SplitAtWrap(area, W, H)) {
      EXPECT_TRUE(area.Contains(piece));
      EXPECT_FALSE(piece.Empty());
      // Start and end (exclusive) of the piece lie in the same copy of the texture.
      EXPECT_EQ(piece.X0 - ((piece.X0 % W) + W) % W, (piece.X1 - 1) - (((piece.X1 - 1) % W) + W) % W);
      EXPECT_EQ(piece.Y0 - ((piece.Y0 % H) + H) % H, (piece.Y1 - 1) - (((piece.Y1 - 1) % H) + H) % H);
      covered += Area(piece);
    }
    EXPECT_EQ(covered, area.Empty() ? 0 : Area(area));
  }
}
