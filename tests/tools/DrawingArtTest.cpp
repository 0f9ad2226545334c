// The real pack's art on screen: the pause backdrop is dark enough for its white text, and
// spiders stand out from every level's back wall.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/Settings.h"
#include "game/UMain.h"
#include "platform/Keys.h"
#include "render/uOGL.h"
#include "support/DrawingFixture.h"

namespace {

using testing_support::Rgb;

double Luminance(Rgb C) { return (0.2126 * C.R + 0.7152 * C.G + 0.0722 * C.B) / 255.0; }

class DrawingArt : public testing_support::DrawingFixture {
 protected:
  void SetUp() override {
    DrawingFixture::SetUp();
    std::vector<TPackEntry> entries;
    ASSERT_TRUE(testing_support::ReadPackEntries(std::string(GRIMHOLLOW_BINARY_DIR) + "/Grimhollow.scd", entries))
        << "build the pack first (target grimhollow_pack)";
    StartRenderer(entries);
    Settings->SetValue("Game", "ShowIntro", false);
    TheGame = TGame{};
    TheGame.Create();
  }

  void TearDown() override {
    platform::SetKeySource(nullptr);
    DrawingFixture::TearDown();
  }

  static void Tick(bool Esc) {
    platform::SetKeySource([Esc](int Vk) { return Esc && Vk == vkEscape; });
    Input.Update(TPoint{320, 240}, 0);
    TheGame.Update();
  }

  double MeanLuminance() const {
    double sum = 0;
    for (int y = 0; y < Height; ++y)
      for (int x = 0; x < Width; ++x) sum += Luminance(At(x, y));
    return sum / (Width * Height);
  }
};

TEST_F(DrawingArt, ThePauseBackdropInTheMenuIsDark) {
  ASSERT_EQ(TheGame.State(), gsMenu);
  for (int t = 0; t < 600 && Level.State != lsPlay; ++t) Tick(false);
  ASSERT_EQ(Level.State, lsPlay);
  Tick(true);
  ASSERT_EQ(Level.State, lsPause);
  OGL->Clear();
  OGL->Blend(blSub);
  TheGame.Render();
  Grab();
  // White help text reads on it.
  EXPECT_LE(MeanLuminance(), 0.25);
}

// Fills the screen with the back-wall tile in level Number's colour.
void DrawBackWall(int32_t Back) {
  OGL->Clear();
  OGL->Blend(blSub);
  OGL->Color(Level.Theme.BackWallColor);
  for (int y = 0; y < 480; y += 32)
    for (int x = 0; x < 640; x += 32) OGL->Sprites().DrawStatic(static_cast<uint32_t>(Back), x, y, 0, 1, 1);
}

TEST_F(DrawingArt, SpidersAndRockStandOutFromEveryLevelsBackWall) {
  const int32_t back = OGL->Sprites().GetIdByName("Back01");
  ASSERT_GT(back, 0);
  for (int32_t number = 0; number <= 8; ++number) {
    SCOPED_TRACE("level " + std::to_string(number));
    TheGame.FGameState = number == 0 ? gsMenu : gsGame;
    ASSERT_TRUE(Level.Load(number));

    // A waiting spider, in its dimmest frame, over the bare wall: the pixels it changes.
    Enemies.Init();
    const TPoint ul = Camera.UpperLeft();
    Enemies.Add(enmSpider, TPoint{ul.X + 320, ul.Y + 224}, false);
    DrawBackWall(back);
    Grab();
    const std::vector<uint8_t> wall = Pixels;
    double wallSum = 0;
    for (size_t i = 0; i < wall.size(); i += 4) wallSum += Luminance(Rgb{wall[i], wall[i + 1], wall[i + 2]});
    const double wallMean = wallSum / (Width * Height);
    Enemies.Render();
    Grab();
    int covered = 0, clear = 0;
    for (int y = 0; y < Height; ++y)
      for (int x = 0; x < Width; ++x) {
        const uint8_t* w = &wall[(static_cast<size_t>(y) * Width + x) * 4];
        const Rgb c = At(x, y);
        if (c == Rgb{w[0], w[1], w[2]}) continue;
        ++covered;
        if (std::abs(Luminance(c) - Luminance(Rgb{w[0], w[1], w[2]})) >= 0.15) ++clear;
      }
    ASSERT_GT(covered, 100);
    // A quarter of the spider differs clearly from the wall behind it.
    EXPECT_GE(clear * 4, covered) << clear << " of " << covered << " pixels";

    // Rock, as its last pass draws it, is no darker than the wall it stands against.
    OGL->Clear();
    OGL->Color(Level.Theme.SideWallColor);
    for (int y = 0; y < 480; y += 32)
      for (int x = 0; x < 640; x += 32) OGL->Sprites().DrawStatic(static_cast<uint32_t>(Level.Solid.Id), x, y, 0, 1, 1);
    Grab();
    const double rock = MeanLuminance();
    EXPECT_GE(rock, wallMean) << "rock " << rock << ", wall " << wallMean;
  }
}

}  // namespace
