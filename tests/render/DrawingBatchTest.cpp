// Batching the renderer's quads changes how many calls reach the driver, never the picture:
// the same frame drawn with the batching off and on must give the same pixels.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "render/GL.h"
#include "render/uOGL.h"
#include "support/DrawingFixture.h"
#include "support/FrameScene.h"

namespace {

class DrawingBatch : public testing_support::DrawingFixture {
 protected:
  void TearDown() override {
    glshim::SetBatching(false);
    DrawingFixture::TearDown();
  }

  // The colourful scene drawn with batching on or off; the draw calls it took.
  std::vector<uint8_t> Scene(bool Batched, uint32_t& DrawCalls) {
    glshim::SetBatching(Batched);
    glshim::TakeDrawCalls();
    testing_support::DrawColourfulScene();
    // Sprites after a line and a state change that must not be drawn out of order.
    const TSprites& s = OGL->Sprites();
    OGL->Blend(blSub);
    OGL->Color(1.0f, 1.0f, 1.0f, 0.5f);
    s.DrawStatic(1, 20, 420, 0, 2, 2);
    s.Draw(2, 500, 100, -71, 0.5, 0.5, flHoriz, 1.5, 3);
    s.SampleNearest(false);
    s.DrawStatic(2, 200, 380, 0, 3.3, 1.7);
    s.SampleNearest(true);
    glshim::Flush();
    DrawCalls = glshim::TakeDrawCalls();
    return Window.ReadPixels();
  }
};

TEST_F(DrawingBatch, BatchedQuadsGiveThePictureOfQuadsDrawnOneByOne) {
  StartRenderer(testing_support::ColourfulAtlas());
  uint32_t single = 0, batched = 0;
  const std::vector<uint8_t> one = Scene(false, single);
  const std::vector<uint8_t> many = Scene(true, batched);
  ASSERT_EQ(one.size(), many.size());
  int lit = 0, differing = 0;
  for (size_t i = 0; i < one.size(); i += 4) {
    lit += one[i] != 0 || one[i + 1] != 0 || one[i + 2] != 0;
    differing += one[i] != many[i] || one[i + 1] != many[i + 1] || one[i + 2] != many[i + 2];
  }
  ASSERT_GT(lit, 10000) << "the scene drew too little to compare";
  EXPECT_EQ(differing, 0);
  // Each sprite and the text were a call of their own; batched, only the changes of blending,
  // sampling, the line and the points split them.
  EXPECT_LT(batched, single);
}

}  // namespace
