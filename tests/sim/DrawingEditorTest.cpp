// The editor draws a level exactly as the game does: the same pixels as the game's own drawing
// of the freshly loaded level at the same view, with the hero out of sight and no HUD.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/Editor.h"
#include "editor/EditorScreen.h"
#include "editor/LevelSave.h"
#include "editor/PaintCells.h"
#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/Storage.h"
#include "platform/Keys.h"
#include "game/UMain.h"
#include "sim/SimRun.h"
#include "support/DrawingFixture.h"
#include "support/TestSupport.h"

namespace {

class DrawingEditor : public testing_support::DrawingFixture {};

size_t DifferentPixels(const std::vector<uint8_t>& A, const std::vector<uint8_t>& B) {
  size_t n = 0;
  for (size_t i = 0; i + 3 < A.size() && i + 3 < B.size(); i += 4)
    if (A[i] != B[i] || A[i + 1] != B[i + 1] || A[i + 2] != B[i + 2]) ++n;
  return n + (A.size() > B.size() ? A.size() - B.size() : B.size() - A.size()) / 4;
}

TEST_F(DrawingEditor, TheLevelIsDrawnAsTheGameDrawsItAtTheSameView) {
  std::vector<TPackEntry> entries;
  ASSERT_TRUE(testing_support::ReadPackEntries(RealPackPath(), entries)) << RealPackPath();
  StartRenderer(entries);
  TheGame.Create();
  ShowHud = false;
  // Levels with decors, hearts, doors and enemies of every kind; a view off the respawn point.
  for (int32_t level : {2, 3, 5}) {
    SCOPED_TRACE("level " + std::to_string(level));
    TheGame.SetGameState(gsGame);
    Rng.Seed(TEditor::csShowSeed);
    ASSERT_TRUE(Level.Load(level));
    Decors.ShowFirstFrames();
    Camera.SetTargetPoint(TPoint{Camera.CurrentPoint.X + 200, Camera.CurrentPoint.Y - 40});
    Camera.Update();
    const TPoint view = Camera.GetUpperLeft();
    Player.Position = TPoint{-100000, -100000};
    OGL->Clear();
    Level.Render();
    Grab();
    const std::vector<uint8_t> game = Pixels;

    std::string error;
    ASSERT_TRUE(Editor.Open(level, view, error)) << error;
    ASSERT_EQ(Editor.View().Scroll(), view);
    const TEditorScreen screen(Editor);
    OGL->Clear();
    screen.DrawLevel();
    Grab();
    EXPECT_EQ(DifferentPixels(game, Pixels), 0u);
    size_t lit = 0;
    for (size_t i = 0; i < Pixels.size(); i += 4) lit += Pixels[i] + Pixels[i + 1] + Pixels[i + 2] > 60;
    EXPECT_GT(lit, Pixels.size() / 4 / 2) << "most of the screen should show the level";
    // The overlays do draw over it.
    OGL->Clear();
    screen.Draw();
    Grab();
    EXPECT_GT(DifferentPixels(game, Pixels), 10000u);
    Editor.Discard();
  }
}

// A pool painted in the editor and saved, loaded by the game, looks exactly like the shipped one:
// the pool of level 1 wiped to back wall (its surface decors go with it), painted anew cell by
// cell, saved into the mod folder and drawn by the game at the same view, pixel for pixel.
TEST_F(DrawingEditor, APoolPaintedAnewAndSavedIsDrawnLikeTheShippedOne) {
  std::vector<TPackEntry> entries;
  ASSERT_TRUE(testing_support::ReadPackEntries(RealPackPath(), entries)) << RealPackPath();
  StartRenderer(entries);
  const std::string mod = testing_support::MakeTempDir() + "/mods";
  Storage->UseModFolder(mod, false, [](const std::string&) {});
  TheGame.Create();
  ShowHud = false;
  auto drawLevelOne = [this](std::vector<uint8_t>& APixels) {
    TheGame.SetGameState(gsGame);
    Rng.Seed(TEditor::csShowSeed);
    ASSERT_TRUE(Level.Load(1));
    Decors.ShowFirstFrames();
    // The pool of level 1 is cells 13 to 15 of row 13.
    Camera.SetTargetPoint(TPoint{32 * 14, 32 * 10});
    for (int i = 0; i < 200; ++i) Camera.Update();
    Player.Position = TPoint{-100000, -100000};
    OGL->Clear();
    Level.Render();
    Grab();
    APixels = Pixels;
  };
  std::vector<uint8_t> shipped, painted;
  drawLevelOne(shipped);

  std::string error;
  ASSERT_TRUE(Editor.Open(1, std::nullopt, error)) << error;
  std::vector<TPoint> pool;
  for (int32_t x = 0; x < Editor.Document().Width(); ++x)
    if (Editor.Document().Cell(x, 13) == '~') pool.push_back(TPoint{x, 13});
  ASSERT_EQ(pool.size(), 3u);
  const size_t decors = Editor.Document().Decors().size();
  ASSERT_TRUE(Editor.Edit(TPaintCells::Rectangle(pool.front().X, 13, pool.back().X, 13, '.', Editor.Document())));
  ASSERT_EQ(Editor.Document().Decors().size(), decors - 3) << "wiping the pool leaves its surfaces";
  for (size_t i = 0; i < pool.size(); ++i)
    ASSERT_TRUE(Editor.Edit(TPaintCells(pool[i].X, pool[i].Y, '~'), i > 0));
  ASSERT_EQ(Editor.Document().Decors().size(), decors);
  ASSERT_EQ(SaveLevelFile(*Storage, 1, Editor.Document().Save()), "");
  Editor.Discard();
  ASSERT_FALSE(Storage->ModFileOf("Level1").empty()) << "the game would not read the saved level";

  drawLevelOne(painted);
  EXPECT_EQ(DifferentPixels(shipped, painted), 0u);
  // Without its surfaces the pool is drawn otherwise: the comparison sees them.
  TEditLevel bare;
  ASSERT_TRUE(bare.LoadFromStorage(*Storage, 1, error)) << error;
  std::vector<TEditDecor> kept;
  for (const TEditDecor& d : bare.Decors())
    if (d.Name != "LavaSurface.dec") kept.push_back(d);
  bare.SetDecors(kept);
  ASSERT_EQ(SaveLevelFile(*Storage, 1, bare.Save()), "");
  std::vector<uint8_t> without;
  drawLevelOne(without);
  EXPECT_GT(DifferentPixels(shipped, without), 100u);
}

// Zoomed out, each cell is drawn where the view puts it, the cell under the pointer for every
// tool: lava red, rock in the level's rock colour, back wall dark, at 1/2 and at 1/4.
TEST_F(DrawingEditor, ZoomedOutTheCellsAreDrawnWhereTheViewPutsThem) {
  std::vector<TPackEntry> entries;
  ASSERT_TRUE(testing_support::ReadPackEntries(RealPackPath(), entries)) << RealPackPath();
  StartRenderer(entries);
  TheGame.Create();
  std::string error;
  ASSERT_TRUE(Editor.Open(1, std::nullopt, error)) << error;
  bool zHeld = false;
  platform::SetKeySource([&zHeld](int Vk) { return zHeld && Vk == vkZ; });
  const TEditorScreen screen(Editor);
  for (const int32_t scale : {2, 4}) {
    SCOPED_TRACE("1/" + std::to_string(scale));
    for (const bool held : {true, false}) {
      zHeld = held;
      Input.Update(TPoint{100, 100}, 0);
      Editor.Update();
    }
    ASSERT_EQ(Editor.View().Scale(), scale);
    OGL->Clear();
    screen.DrawLevel();
    Grab();
    // The middle of a cell on the screen, in window pixels.
    auto at = [this](TPoint ACell) {
      const TPoint s = Editor.View().ToScreen(TPoint{32 * ACell.X + 16, 32 * ACell.Y + 20});
      return At(s.X * static_cast<int>(Width) / 640, s.Y * static_cast<int>(Height) / 480);
    };
    const testing_support::Rgb lava = at(TPoint{14, 13}), rock = at(TPoint{20, 14}), back = at(TPoint{20, 8});
    EXPECT_GT(lava.R, 150) << "lava";
    EXPECT_LT(lava.G, lava.R / 2) << "lava";
    EXPECT_GT(rock.R + rock.G + rock.B, back.R + back.G + back.B + 60) << "rock against back wall";
  }
  platform::SetKeySource(nullptr);
  Editor.Discard();
}

}  // namespace
