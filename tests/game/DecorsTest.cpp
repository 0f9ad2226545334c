/*
 * Exercises the level's list of decors: adding, lookup, removal, animation and positioned sound.
 * Decors is a global object, so each test starts a level and calls Init to begin with an empty
 * list. An index is a place in that list and shifts on removal, while a UID stays with its decor.
 * Removal and animation steps take effect in Update, not when a field is set.
 */
#include <gtest/gtest.h>

#include "LevelWorld.h"
#include "game/UMain.h"
#include "render/Camera.h"

using namespace level_world;

namespace {

std::vector<int32_t> Uids() {
  std::vector<int32_t> out;
  for (const TDecorItem& d : Decors.Decor) out.push_back(d.UID);
  return out;
}

}  // namespace

TEST(Decors, MissingFileStillGivesANamedDecor) {
  StartLevelOnly({});
  Decors.Init();
  EXPECT_EQ(Decors.Add("Nowhere.dec", {5, 6}), 0);
  ASSERT_EQ(Decors.Count(), 1);
  EXPECT_EQ(Decors.Decor[0].Name, "Nowhere.dec");
  EXPECT_EQ(Decors.Decor[0].UID, 0);
  EXPECT_EQ(Decors.Decor[0].Seq.Coord, (TPoint{5, 6}));
  EXPECT_EQ(Decors.Decor[0].Seq.Count, 0);
  // A decor without frames must still get through an update and a draw.
  Decors.Update();
  Decors.Render();
  EXPECT_EQ(Decors.Decor[0].Seq.SpriteID(), 0);
  EXPECT_EQ(Decors.Decor[0].Seq.SoundID(), 0);
}

TEST(Decors, LookupByNameFindsTheFirstIgnoringCase) {
  StartLevelOnly({});
  Decors.Init();
  EXPECT_EQ(Decors.IdByName("A.dec"), -1);
  EXPECT_EQ(Decors.GetIdxByUID(0), -1);
  Decors.Add("A.dec", {});
  Decors.Add("b.dec", {});
  Decors.Add("a.DEC", {});
  EXPECT_EQ(Decors.IdByName("A.DEC"), 0);
  EXPECT_EQ(Decors.IdByName("B.dec"), 1);
  EXPECT_EQ(Decors.IdByName("c.dec"), -1);
  EXPECT_EQ(Decors.IdByName("A.dec "), -1);
}

TEST(Decors, RemovalKeepsUidsAndShiftsIndices) {
  StartLevelOnly({});
  Decors.Init();
  for (const char* n : {"One.dec", "Two.dec", "Three.dec", "Four.dec"}) Decors.Add(n, {});
  Decors.Decor[1].RemoveMe = true;
  Decors.Update();
  EXPECT_EQ(Uids(), (std::vector<int32_t>{0, 2, 3}));
  EXPECT_EQ(Decors.GetIdxByUID(1), -1);
  EXPECT_EQ(Decors.GetIdxByUID(2), 1);
  EXPECT_EQ(Decors.GetIdxByUID(3), 2);
  EXPECT_EQ(Decors.Decor[1].Name, "Three.dec");

  // Marks both ends of the list, UIDs 0 and 3. A single Update must drop both and leave 2, so the
  // sweep may not stop at the first removal.
  Decors.Decor[0].RemoveMe = true;
  Decors.Decor[2].RemoveMe = true;
  Decors.Update();
  EXPECT_EQ(Uids(), (std::vector<int32_t>{2}));
  Decors.Init();
  EXPECT_EQ(Decors.Count(), 0);
}

TEST(Decors, AutoActiveDecorsRunFromTheirPlacement) {
  StartLevelOnly({Lines("Spin.dec", {"Count=2", "SpeedForward=1", "Looped=1", "AutoActive=1", "Contains=Sprite"}),
                  Lines("Still.dec", {"Count=2", "SpeedForward=1", "Looped=1", "Contains=Sprite"})});
  Decors.Init();
  Decors.Add("Spin.dec", {});
  Decors.Add("Still.dec", {});
  EXPECT_TRUE(Decors.Decor[0].Seq.Active);
  EXPECT_FALSE(Decors.Decor[1].Seq.Active);
  // Active from frame 0: the first step comes after two ticks at speed 1.
  Decors.Update();
  EXPECT_EQ(Decors.Decor[0].Seq.Frame, 0);
  Decors.Update();
  EXPECT_EQ(Decors.Decor[0].Seq.Frame, 1);
  EXPECT_TRUE(Decors.Decor[0].Seq.isNewFrame());
  EXPECT_EQ(Decors.Decor[1].Seq.Frame, 0);
}

TEST(Decors, FrameSoundsPlayAtTheDecorsStereoPosition) {
  const struct {
    int32_t X;          // decor x with the view's left edge at 0
    double RightShare;  // expected right / (left + right)
  } cases[] = {{320, 0.5}, {480, 1.0 / 1.5}, {160, 0.5 / 1.5}, {960, 1.0}};  // pan 2 is as far right as it goes
  // The shares follow from a pan of (x - 320) / 320, with the nearer side at full volume and the
  // other at 1 - |pan|. At x 480 the pan is 0.5, so left is 0.5, right is 1 and the right share is
  // 1 / 1.5.
  for (const auto& c : cases) {
    StartLevelOnly({ToneWav("Beep.wav"), Lines("Beeper.dec", {"Count=1", "SpeedForward=1", "AutoActive=1",
                                                              "Contains=Sound", "Frame1_Snd=Beep"})});
    Camera = TCamera{};
    Camera.Init(4000, 480, TPoint{320, 240});
    Decors.Init();
    Decors.Add("Beeper.dec", {c.X, 100});
    Decors.Update();
    EXPECT_EQ(MixedLoudness().Right, 0.0) << c.X;  // the frame has not started yet
    Decors.Update();
    const Loudness l = MixedLoudness();
    // Ends the test on silence, because the share below divides by this sum.
    ASSERT_GT(l.Left + l.Right, 0.0) << c.X;
    EXPECT_NEAR(l.Right / (l.Left + l.Right), c.RightShare, 0.01) << c.X;
  }
}
