#include <gtest/gtest.h>

#include <cstdint>

#include "editor/EditorView.h"

namespace {

// Zooming out at the left end of a level wider than the screen keeps the level's left edge at
// the screen's: no empty band at the left while its right runs under the palette. Away from
// the edge the level point under the pointer stays where it was.
TEST(EditorView, ZoomingOutKeepsThePointUnderThePointerWithoutAGapLeftOfTheLevel) {
  for (const int32_t scale : {2, 4}) {
    TEditorView view;
    view.SetLevelSize(96, 15);  // 3072 x 480 pixels: wider than the screen at every scale
    view.SetScroll(TPoint{0, 0});
    view.SetScale(scale, TPoint{100, 240});
    EXPECT_EQ(view.ToScreen(TPoint{0, 0}).X, 0) << "1/" << scale;

    view.SetScale(1, TPoint{0, 0});
    view.SetScroll(TPoint{1200, 0});
    const TPoint held = view.ToLevel(TPoint{320, 200});
    view.SetScale(scale, TPoint{320, 200});
    EXPECT_EQ(view.ToLevel(TPoint{320, 200}).X, held.X) << "1/" << scale;
  }
}

}  // namespace
