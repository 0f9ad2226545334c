#include <gtest/gtest.h>

#include <string>

#include "LevelWorld.h"
#include "engine/Input.h"
#include "engine/Settings.h"
#include "game/UMain.h"
#include "platform/Keys.h"
#include "render/uOGL.h"

using namespace level_world;

namespace {

const std::string cLongText(80, 'a');

std::vector<TPackEntry> RadioPack() {
  return {Lines("Radio.txt", {"Bunch  :" + cLongText, "Radio  :Title at 4|second row", "Nobody :short"}),
          Lines("Title.txt", {"Line one", "Line two"})};
}

// Ticks until the intro reaches AState; answers the number of ticks, -1 if it never does.
int TicksUntil(TIntroState AState, int Limit = 3000) {
  for (int t = 1; t <= Limit; ++t) {
    TicksHolding(1, {});
    if (Intro.State == AState) return t;
  }
  return -1;
}


bool FaceShown() { return Intro.Ticks > 0 && Intro.Radio_FaceId >= 0; }

}  // namespace

TEST(Intro, RadioLinesAndTheirTiming) {
  Boot(RadioPack(), true);
  ASSERT_EQ(Intro.State, insPrepare);
  ASSERT_GT(TicksUntil(insDialog), 0);  // the tick in which the fade-in completed counts as 1
  EXPECT_GE(Intro.FadeInOut, 1.0f);
  int first = -1;
  for (int t = 2; t <= 100 && first < 0; ++t) {
    TicksHolding(1, {});
    if (Intro.Radio_Step == 0) first = t;
  }
  EXPECT_EQ(first, 60);
  EXPECT_EQ(Intro.Radio_Name, "Bunch");
  EXPECT_EQ(Intro.Radio_Text, cLongText);
  EXPECT_EQ(Intro.Radio_FaceId, OGL->Sprites().GetIdByName("Bunch"));
  EXPECT_EQ(Intro.Ticks, 400);

  // An 80-character line lasts 400 ticks; face and text show in the first 371.
  int shown = 1;
  int next = -1;
  for (int t = 1; t <= 450 && next < 0; ++t) {
    TicksHolding(1, {});
    if (FaceShown()) ++shown;
    if (Intro.Radio_Step == 1) next = t;
  }
  EXPECT_EQ(shown, 371 + 1);  // counting the first tick of the next line, which shows again
  EXPECT_EQ(next, 400);

  // The second line cues the title and lasts the 250-tick minimum.
  EXPECT_EQ(Intro.State, insTitle);
  EXPECT_EQ(Intro.Title_Ticks, 1);  // the cue tick already counts
  EXPECT_EQ(Intro.Ticks, 250);
  TicksHolding(99, {});
  EXPECT_EQ(Intro.Title_Ticks, 100);
  EXPECT_EQ(Intro.State, insTitle);
  TicksHolding(1, {});
  EXPECT_EQ(Intro.State, insEndDialog);
  // The truck leaves once the title is in and the line is nearly over.
  TicksHolding(100, {});
  EXPECT_EQ(Intro.Ticks, 50);
  EXPECT_NE(Intro.Truck_Target, 8000);
  TicksHolding(1, {});
  EXPECT_EQ(Intro.Ticks, 49);
  EXPECT_EQ(Intro.Truck_Target, 8000);
  EXPECT_EQ(Intro.Truck_Speed, 10);
}

TEST(Intro, EscDuringTheDialogueThenTheAboutScreenHoldsUntilEscAgain) {
  Boot(RadioPack(), true);
  ASSERT_GT(TicksUntil(insDialog), 0);
  TicksHolding(70, {});
  ASSERT_EQ(Intro.Radio_Step, 0);
  const float brightness = Intro.FadeInOut;
  TapEscape();
  EXPECT_EQ(Intro.State, insFadeOut);
  TicksHolding(1, {});
  EXPECT_LT(Intro.FadeInOut, brightness);
  ASSERT_GT(TicksUntil(insAboutIn), 0);
  EXPECT_EQ(Intro.FadeInOut, 0.0f);
  EXPECT_EQ(Intro.Title_Ticks, 0);  // the title had not shown: it fades in on the about screen
  ASSERT_GT(TicksUntil(insAbout), 0);
  EXPECT_EQ(Intro.About_Ticks, 499);
  TicksHolding(400, {});
  EXPECT_EQ(Intro.About_Ticks, 100);
  TicksHolding(1000, {});
  EXPECT_EQ(Intro.State, insAbout);
  EXPECT_EQ(Intro.About_Ticks, 100);
  EXPECT_EQ(TheGame.State(), gsIntro);

  // The second Esc lets it fade over 100 ticks, counting the tick of the release.
  TicksHolding(1, {vkEscape});
  TicksHolding(99, {});
  EXPECT_EQ(TheGame.State(), gsIntro);
  EXPECT_EQ(Intro.About_Ticks, 1);
  TicksHolding(1, {});
  EXPECT_EQ(TheGame.State(), gsMenu);
  EXPECT_FALSE(TheGame.ShowIntro);
}

TEST(Intro, EscDuringTheAboutCountdownCutsItShort) {
  Boot(RadioPack(), true);
  TapEscape();
  ASSERT_GT(TicksUntil(insAbout), 0);
  TicksHolding(50, {});
  ASSERT_EQ(Intro.About_Ticks, 449);
  TicksHolding(1, {vkEscape});
  TicksHolding(1, {});
  EXPECT_EQ(Intro.About_Ticks, 99);
  TicksHolding(98, {});
  EXPECT_EQ(TheGame.State(), gsIntro);
  TicksHolding(1, {});
  EXPECT_EQ(TheGame.State(), gsMenu);
}

TEST(Intro, TheAboutScreenMovesOnForEveryWayOfSayingGoOn) {
  struct Case {
    const char* Name;
    int Vk;
    bool Pad;
    bool MovesOn;
  } cases[] = {{"Esc", vkEscape, false, true},   {"Enter", vkReturn, false, true},  {"Space", vkSpace, false, true},
               {"a click or a tap", vkLButton, false, true}, {"pad A, Enter in lists", vkReturn, true, true},
               {"pad Start", vkEscape, true, true},          {"D walks, not here", vkD, false, false},
               {"the right button", vkRButton, false, false}};
  for (const Case& c : cases) {
    Boot(RadioPack(), true);
    TapEscape();
    ASSERT_GT(TicksUntil(insAboutIn), 0) << c.Name;
    // The hint shows from the first frame of the about screen.
    EXPECT_GT(Intro.Skip_Ticks, 0) << c.Name;
    ASSERT_GT(TicksUntil(insAbout), 0) << c.Name;
    TicksHolding(500, {});
    ASSERT_EQ(Intro.About_Ticks, 100) << c.Name;
    EXPECT_GT(Intro.Skip_Ticks, 0) << c.Name;
    // A press shorter than a tick, as a tap gives it.
    (c.Pad ? platform::NotePadEvent : platform::NoteKeyEvent)(c.Vk, true);
    (c.Pad ? platform::NotePadEvent : platform::NoteKeyEvent)(c.Vk, false);
    TicksHolding(150, {});
    EXPECT_EQ(TheGame.State(), c.MovesOn ? gsMenu : gsIntro) << c.Name;
    platform::ForgetKeyEdges();
  }
}

TEST(Intro, SkipHintClimbsAndFallsBack) {
  Boot(RadioPack(), true);
  Hold({}, {300, 200});
  TheGame.Update();
  EXPECT_EQ(Intro.Skip_Ticks, 1);
  int peak = 0, peakTick = 0, goneTick = -1;
  for (int t = 2; t <= 500 && goneTick < 0; ++t) {
    Hold({}, {300, 200});  // the mouse stays where it is
    TheGame.Update();
    if (Intro.Skip_Ticks > peak) {
      peak = Intro.Skip_Ticks;
      peakTick = t;
    }
    if (Intro.Skip_Ticks == 0) goneTick = t;
  }
  EXPECT_EQ(peak, 200);
  EXPECT_EQ(peakTick, 200);
  EXPECT_EQ(goneTick, 401);

  // Moving again on the way down sends it back up.
  Hold({}, {310, 200});
  TheGame.Update();
  for (int t = 0; t < 250; ++t) {
    Hold({}, {310, 200});
    TheGame.Update();
  }
  const int falling = Intro.Skip_Ticks;
  ASSERT_GT(falling, 0);
  Hold({}, {311, 200});
  TheGame.Update();
  EXPECT_EQ(Intro.Skip_Ticks, falling + 1);
}

TEST(Intro, WithoutRadioTextTheTruckIdlesUntilEsc) {
  Boot({}, true);
  ASSERT_GT(TicksUntil(insDialog), 0);
  TicksHolding(1500, {});
  EXPECT_EQ(Intro.State, insDialog);
  EXPECT_EQ(Intro.Radio_FaceId, -1);
  EXPECT_EQ(Intro.Title_Ticks, -1);
  EXPECT_GE(Intro.Truck_Position, 2000);
  EXPECT_LE(Intro.Truck_Position, 3000);
  TapEscape();
  EXPECT_EQ(Intro.State, insFadeOut);
}

TEST(Intro, ScrollingWrapsAround) {
  Boot({}, true);
  TicksHolding(1, {});
  EXPECT_EQ(Intro.BackGround_Position, 5120);
  EXPECT_EQ(Intro.Road_Position, 507);
  EXPECT_EQ(Intro.Wheels_Turn, 350);
  EXPECT_EQ(Intro.Truck_Position, -4990);
  EXPECT_EQ(Intro.State, insFadeIn);
}
