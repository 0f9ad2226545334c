#include "render/TouchOverlay.h"

#include "render/GL.h"

#include <algorithm>
#include <vector>

#include "platform/Touch.h"

namespace {

using platform::TouchButton;

// 8 x 8 glyphs, one row a byte, the top bit leftmost.
using TGlyph = uint8_t[8];
constexpr TGlyph kGlyphs[platform::tbCount] = {
    {0x08, 0x18, 0x38, 0x7E, 0x7E, 0x38, 0x18, 0x08},  // walk left
    {0x10, 0x18, 0x1C, 0x7E, 0x7E, 0x1C, 0x18, 0x10},  // walk right
    {0x18, 0x18, 0x18, 0x18, 0xFF, 0x7E, 0x3C, 0x18},  // drop
    {0x18, 0x3C, 0x7E, 0xFF, 0x18, 0x18, 0x18, 0x18},  // jump
    {0xF8, 0xF0, 0xF0, 0xD8, 0x8C, 0x06, 0x03, 0x01},  // jump to the left
    {0x1F, 0x0F, 0x0F, 0x1B, 0x31, 0x60, 0xC0, 0x80},  // jump to the right
    {0x3C, 0x42, 0x81, 0x81, 0x87, 0x43, 0x3F, 0x03},  // reload: a turning arrow
    {0x00, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x00},  // pause
    {0x18, 0x3C, 0x7E, 0xFF, 0x42, 0x5A, 0x5A, 0x7E},  // back to the menu: a house
    {0x40, 0x60, 0x70, 0x78, 0x78, 0x70, 0x60, 0x40},  // continue
    {0x18, 0x5A, 0x3C, 0xE7, 0xE7, 0x3C, 0x5A, 0x18},  // options: a cog
    {0x03, 0x07, 0x0E, 0x1C, 0x38, 0x70, 0xA0, 0xC0},  // edit: a pencil
    {0xFE, 0x82, 0x82, 0xFE, 0xFF, 0xC3, 0xDB, 0xFF},  // save: a disk
    {0x40, 0x60, 0x70, 0x78, 0x78, 0x70, 0x60, 0x40},  // play the level
};

struct TBox {
  int32_t X, Y, W, H;
};

// The browser's GL emulation takes a colour between glBegin and glEnd as part of the next
// vertex, so each colour gets quads of its own.
void DrawBoxes(const std::vector<TBox>& ABoxes, float AR, float AG, float AB, float AA) {
  if (ABoxes.empty()) return;
  glColor4f(AR, AG, AB, AA);
  glBegin(GL_QUADS);
  for (const TBox& b : ABoxes) {
    glVertex2f(static_cast<GLfloat>(b.X), static_cast<GLfloat>(b.Y));
    glVertex2f(static_cast<GLfloat>(b.X + b.W), static_cast<GLfloat>(b.Y));
    glVertex2f(static_cast<GLfloat>(b.X + b.W), static_cast<GLfloat>(b.Y + b.H));
    glVertex2f(static_cast<GLfloat>(b.X), static_cast<GLfloat>(b.Y + b.H));
  }
  glEnd();
}

void DrawControl(const platform::TouchControlView& AControl) {
  const platform::TouchRect& r = AControl.Rect;
  const int32_t side = std::min(r.W, r.H);
  // Everything in whole blocks, as the game's own pixels are.
  const int32_t block = std::max(1, side / 16);
  const bool on = AControl.Pressed;
  DrawBoxes({{r.X, r.Y, r.W, r.H}}, on ? 0.55f : 0.08f, on ? 0.38f : 0.05f, on ? 0.16f : 0.04f, on ? 0.75f : 0.45f);
  DrawBoxes({{r.X, r.Y, r.W, block},
             {r.X, r.Y + r.H - block, r.W, block},
             {r.X, r.Y + block, block, r.H - 2 * block},
             {r.X + r.W - block, r.Y + block, block, r.H - 2 * block}},
            0.91f, 0.72f, 0.38f, on ? 0.95f : 0.6f);
  const int32_t dot = std::max(1, side / 14);
  const int32_t glyphX = r.X + (r.W - 8 * dot) / 2, glyphY = r.Y + (r.H - 8 * dot) / 2;
  std::vector<TBox> dots;
  const TGlyph& glyph = kGlyphs[AControl.Button];
  for (int32_t row = 0; row < 8; ++row)
    for (int32_t column = 0; column < 8; ++column)
      if (glyph[row] & (0x80 >> column)) dots.push_back({glyphX + column * dot, glyphY + row * dot, dot, dot});
  DrawBoxes(dots, 0.95f, 0.88f, 0.74f, on ? 1.0f : 0.75f);
}

}  // namespace

void DrawTouchOverlay(int32_t AClientW, int32_t AClientH) {
  const std::vector<platform::TouchControlView> controls = platform::TouchControlsToDraw();
  if (controls.empty() || AClientW <= 0 || AClientH <= 0) return;
  glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_TEXTURE_BIT | GL_VIEWPORT_BIT);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_ALPHA_TEST);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glViewport(0, 0, AClientW, AClientH);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0, AClientW, AClientH, 0, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  for (const platform::TouchControlView& c : controls) DrawControl(c);
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopAttrib();
}
