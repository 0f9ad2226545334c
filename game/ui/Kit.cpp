/*
 * Draws rectangles, text, sprites and panels through the global OGL, and draws nothing while that
 * is null. Filled shapes and outlines end in one stretched atlas sprite, and each drawing path
 * sets blend and colour first, so no call relies on state left by another. Panel answers its
 * layout even when nothing is drawn.
 */
#include "game/ui/Kit.h"

#include <algorithm>

#include "render/OGL.h"

namespace ui {

namespace {

// The atlas's white square, stretched to any rectangle.
void WhiteSquare(const TRect& ARect, TColour AColour) {
  const int32_t w = ARect.Right - ARect.Left, h = ARect.Bottom - ARect.Top;
  if (OGL == nullptr || w <= 0 || h <= 0) return;
  const int32_t id = OGL->Sprites().GetIdByName("SolidWhite");
  if (id <= 0) return;
  OGL->Blend(blSub);
  OGL->Color(AColour.R, AColour.G, AColour.B, AColour.A);
  // The scale takes the sprite as 32 pixels a side, so a rectangle 640 wide is stretched 20 times.
  OGL->Sprites().DrawStatic(static_cast<uint32_t>(id), ARect.Left, ARect.Top, 0, w / 32.0, h / 32.0);
}

constexpr int32_t cPanelPadding = 8;

}  // namespace

// Centred on 100, a width of 300 would start at -50 and is held at 0. A left edge is answered as
// given, even a negative one.
int32_t AlignedLeft(int32_t AX, int32_t AWidth, TAlign AAlign) {
  switch (AAlign) {
    case alCentre: return std::max(0, AX - AWidth / 2);
    case alRight: return std::max(0, AX - AWidth);
    case alLeft: break;
  }
  return AX;
}

std::string Fit(const std::string& ACp1251, int32_t AWidth) {
  const size_t columns = static_cast<size_t>(std::max(0, AWidth / cGlyphWidth));
  if (ACp1251.size() <= columns) return ACp1251;
  if (columns == 0) return "";
  // The mark takes the last column: with room for 10, a text of 12 keeps 9 characters.
  return ACp1251.substr(0, columns - 1) + "~";
}

void Fill(const TRect& ARect, TColour AColour) { WhiteSquare(ARect, AColour); }

void Outline(const TRect& ARect, TColour AColour) {
  const int32_t l = ARect.Left, t = ARect.Top, r = ARect.Right, b = ARect.Bottom;
  WhiteSquare({l, t, r, t + 1}, AColour);
  WhiteSquare({l, b - 1, r, b}, AColour);
  WhiteSquare({l, t, l + 1, b}, AColour);
  WhiteSquare({r - 1, t, r, b}, AColour);
}

void Text(const std::string& ACp1251, int32_t AX, int32_t AY, TColour AColour, TAlign AAlign) {
  if (OGL == nullptr || ACp1251.empty()) return;
  OGL->Blend(blSub);
  OGL->Color(AColour.R, AColour.G, AColour.B, AColour.A);
  OGL->Sprites().TextOut(ACp1251, AlignedLeft(AX, TextWidth(ACp1251), AAlign), AY);
}

void ShadowedText(const std::string& ACp1251, int32_t AX, int32_t AY, TColour AColour, TAlign AAlign) {
  // Settled once for both copies: aligned separately, a text too wide for its side would start at
  // 0 twice and cover its shadow.
  const int32_t left = AlignedLeft(AX, TextWidth(ACp1251), AAlign);
  Text(ACp1251, left + 1, AY + 1, TColour{0.0f, 0.0f, 0.0f, 0.8f * AColour.A});
  Text(ACp1251, left, AY, AColour);
}

void Sprite(const std::string& AName, int32_t AX, int32_t AY, TColour AColour) {
  if (OGL == nullptr) return;
  const int32_t id = OGL->Sprites().GetIdByName(AName);
  if (id <= 0) return;
  OGL->Blend(blSub);
  OGL->Color(AColour.R, AColour.G, AColour.B, AColour.A);
  OGL->Sprites().DrawStatic(static_cast<uint32_t>(id), AX, AY, 0, 1, 1);
}

int32_t Panel(const TRect& ARect, const std::string& ATitle, const TPanelStyle& AStyle) {
  Fill(ARect, AStyle.Back);
  Outline(ARect, AStyle.Edge);
  int32_t top = ARect.Top + cPanelPadding;
  if (!ATitle.empty()) {
    const int32_t centre = (ARect.Left + ARect.Right) / 2;
    Text(Fit(ATitle, ARect.Right - ARect.Left - 2 * cPanelPadding), centre, top, AStyle.Title, alCentre);
    // PanelAround adds this same amount for a title, so the two must change together.
    top += cLineHeight + cPanelPadding / 2;
  }
  return top;
}

TRect PanelAround(int32_t AX, int32_t AY, int32_t AWidth, int32_t ALines, bool ATitled) {
  // The cap keeps the upper limit below from going under 0, which std::clamp does not allow. A
  // panel 200 wide around 600 moves from 500 to 440.
  const int32_t w = std::min(cScreenWidth, AWidth + 2 * cPanelPadding);
  const int32_t h = 2 * cPanelPadding + ALines * cLineHeight + (ATitled ? cLineHeight + cPanelPadding / 2 : 0);
  const int32_t left = std::clamp(AX - w / 2, 0, cScreenWidth - w);
  return RectAt(left, AY, w, h);
}

}  // namespace ui
