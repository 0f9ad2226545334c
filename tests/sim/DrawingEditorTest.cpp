// The editor draws a level exactly as the game does: the same pixels as the game's own drawing
// of the freshly loaded level at the same view, with the hero out of sight and no HUD.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/Editor.h"
#include "editor/EditorScreen.h"
#include "engine/Random.h"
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

}  // namespace
