/*
 * Checks the arithmetic and text parsing of the engine's value types against tables of inputs and
 * expected results. The random generator Rng is a single shared object whose state moves on with a
 * draw, so the tests seed it first, and equal seeds give equal sequences. The colour and flag
 * tables overwrite their target before parsing, so that leftovers cannot pass for parsed values.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/Random.h"
#include "engine/Values.h"

namespace {

TEST(RandomTest, FollowsTheLinearCongruentialFormula) {
  Rng.Seed(0);
  EXPECT_EQ(Rng.Random(100), 0);  // s = 1: (1 * 100) >> 32
  EXPECT_EQ(Rng.State(), 1u);
  Rng.Seed(123456);
  // Runs in step with the generator and wraps modulo 2^32. The product is widened to 64 bits first
  // because the answer is its high half, the fraction s / 2^32 of n.
  uint32_t s = 123456;
  for (int n : {1, 7, 100, 1000000, 2147483647}) {
    s = s * 134775813u + 1u;
    int32_t expected = static_cast<int32_t>((static_cast<uint64_t>(s) * static_cast<uint64_t>(n)) >> 32);
    EXPECT_EQ(Rng.Random(n), expected) << "range " << n;
  }
}

TEST(RandomTest, EmptyRangeAnswersZeroAndStillAdvances) {
  Rng.Seed(5);
  EXPECT_EQ(Rng.Random(0), 0);
  EXPECT_EQ(Rng.State(), 5u * 134775813u + 1u);
}

TEST(RangeTest, DrawsFromTheHalfOpenIntervalInEitherOrder) {
  struct Case {
    int32_t from, to, lo, hi;
  } cases[] = {{25, 35, 25, 34}, {35, 25, 25, 34}, {-50, 50, -50, 49}, {7, 7, 7, 7}};
  for (const Case& c : cases) {
    TRange r;
    r.Set(c.from, c.to);
    Rng.Seed(42);
    std::set<int32_t> seen;
    // The fixed seed makes the draws repeatable. Smallest, largest and distinct count together
    // rule out gaps: 25 to 35 must give 25..34, ten values.
    for (int i = 0; i < 5000; ++i) seen.insert(r.Get());
    EXPECT_EQ(*seen.begin(), c.lo) << c.from << ".." << c.to;
    EXPECT_EQ(*seen.rbegin(), c.hi) << c.from << ".." << c.to;
    EXPECT_EQ(static_cast<int32_t>(seen.size()), c.hi - c.lo + 1);
  }
  TRange up, down;
  up.Set(25, 35);
  down.Set(35, 25);
  Rng.Seed(9);
  int32_t a = up.Get();
  Rng.Seed(9);
  EXPECT_EQ(down.Get(), a);
}

TEST(ColorTest, ParsesTheColourTextForm) {
  struct Case {
    const char* text;
    TRGBA expected;
  } cases[] = {
      {"(200,100,50)", {200, 100, 50, 255}},
      {"300,-5", {255, 0, 255, 255}},
      {"", {255, 255, 255, 255}},
      {"10,x,20,128", {10, 0, 20, 128}},
      {"(1, 2, 3)", {1, 2, 3, 255}},
      {"(1 ,2)", {0, 2, 255, 255}},
      {"1,2,3,4,5", {1, 2, 3, 4}},
      {"\"7\",$10", {7, 16, 255, 255}},
      {"()", {255, 255, 255, 255}},
  };
  for (const Case& c : cases) {
    TRGBA col;
    // Zeroes red, green and blue, so a 255 for a missing part must come from FromString. Text that
    // is no number gives 0 instead, and 300 and -5 are clamped to 255 and 0.
    col.Black();
    col.FromString(c.text);
    EXPECT_EQ(col, c.expected) << c.text;
  }
  TRGB rgb;
  rgb.FromString("(9,8,7,6)");
  EXPECT_EQ(rgb, (TRGB{9, 8, 7}));
  rgb.FromString("4");
  EXPECT_EQ(rgb, (TRGB{4, 255, 255}));
}

TEST(ColorTest, NamedColours) {
  TRGBA c;
  c.Black();
  EXPECT_EQ(c, (TRGBA{0, 0, 0, 255}));
  c.White();
  EXPECT_EQ(c, colorWhite);
  c.Color(1, 2, 3, 4);
  EXPECT_EQ(c, (TRGBA{1, 2, 3, 4}));
}

// Y grows downwards, so (0, -10) is straight up. Bearings to the left are negative, and coinciding
// points give 0.
TEST(GetAngleTest, BearingClockwiseFromUp) {
  struct Case {
    int32_t x, y;
    float angle;
  } cases[] = {{0, 10, 180}, {0, -10, 0},   {10, 0, 90},    {-10, 0, -90}, {10, 10, 135},
               {-10, 10, -135}, {-10, -10, -45}, {10, -10, 45}, {0, 0, 0}};
  for (const Case& c : cases) {
    EXPECT_NEAR(GetAngle(0, 0, c.x, c.y), c.angle, 1e-3) << c.x << "," << c.y;
    EXPECT_NEAR(GetAngle(TPoint{5, 5}, TPoint{5 + c.x, 5 + c.y}), c.angle, 1e-3);
  }
  EXPECT_NEAR(GetAngle(0, 0, 10, -20), 26.565051f, 1e-4);
  EXPECT_NEAR(GetAngle(0, 0, -20, 10), -(90.0f + 26.565051f), 1e-4);
}

TEST(PointFromStringTest, Cases) {
  struct Case {
    const char* text;
    TPoint expected;
  } cases[] = {{"(12,-4)", {12, -4}}, {"12", {0, 0}}, {"a,5", {0, 5}}, {"1,2,3", {1, 0}}, {"( 3, 4)", {3, 4}}};
  for (const Case& c : cases) EXPECT_EQ(PointFromString(c.text), c.expected) << c.text;
}

TEST(AllowsTest, LoadFromStringBySubstring) {
  struct Case {
    const char* text;
    uint8_t value;
  } cases[] = {{"SpriteSound", (1 << alSound) | (1 << alSprite)},
               {"", 0},
               {"TEXT", 1 << alText},
               {"sprite, text; SOUND", 7},
               {"nothing", 0}};
  for (const Case& c : cases) {
    TAllows a;
    a.Value = 0xFF;
    a.LoadFromString(c.text);
    EXPECT_EQ(a.Value, c.value) << c.text;
  }
}

TEST(SwapVarTest, Exchanges) {
  double a = 1.5, b = -2.0;
  SwapVar(a, b);
  EXPECT_EQ(a, -2.0);
  EXPECT_EQ(b, 1.5);
}

}  // namespace
