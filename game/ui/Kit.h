#pragma once
// The screen kit: what every screen draws with. Rectangles filled or outlined, text placed by
// its left edge, centre or right edge with its width taken from the font, a panel with a
// title, and a table of labels that must name every value of an enum. Lists are in
// game/ui/ListView.h. Everything is in screen units (640 x 480), drawn over what is there.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/Language.h"
#include "engine/Values.h"
#include "render/Sprites.h"

namespace ui {

inline constexpr int32_t cScreenWidth = 640, cScreenHeight = 480;
inline constexpr int32_t cLineHeight = cGlyphHeight;

struct TColour {
  float R = 1.0f, G = 1.0f, B = 1.0f, A = 1.0f;
  // The same colour at AAlpha times its opacity, for a fade.
  constexpr TColour Faded(float AAlpha) const { return {R, G, B, A * AAlpha}; }
};

// The colours the screens share.
inline constexpr TColour cWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr TColour cPlainText{0.85f, 0.8f, 0.7f, 1.0f};
inline constexpr TColour cChosenText{1.0f, 0.9f, 0.45f, 1.0f};
inline constexpr TColour cDimText{0.6f, 0.58f, 0.55f, 1.0f};
inline constexpr TColour cGoodText{0.55f, 1.0f, 0.55f, 1.0f};
inline constexpr TColour cBadText{1.0f, 0.45f, 0.4f, 1.0f};
inline constexpr TColour cGoldText{1.0f, 0.85f, 0.4f, 1.0f};
// A chosen row's band, a dark panel, the dark band behind a notice.
inline constexpr TColour cChosenBand{1.0f, 0.85f, 0.5f, 0.12f};
inline constexpr TColour cDarkPanel{0.05f, 0.05f, 0.07f, 0.82f};

enum TAlign : uint8_t { alLeft, alCentre, alRight };

inline TRect RectAt(int32_t AX, int32_t AY, int32_t AW, int32_t AH) { return TRect{AX, AY, AX + AW, AY + AH}; }
inline bool Contains(const TRect& ARect, TPoint APoint) {
  return APoint.X >= ARect.Left && APoint.X < ARect.Right && APoint.Y >= ARect.Top && APoint.Y < ARect.Bottom;
}

// Where a text of that width starts when AX is its left edge, its centre or its right edge. A text
// too wide for the room on that side starts at the screen's left edge, so that its beginning reads.
int32_t AlignedLeft(int32_t AX, int32_t AWidth, TAlign AAlign);
// At most AWidth pixels of the text, the cut marked with "~".
std::string Fit(const std::string& ACp1251, int32_t AWidth);

void Fill(const TRect& ARect, TColour AColour);
// A line one pixel wide just inside the rectangle.
void Outline(const TRect& ARect, TColour AColour);
// Text in code page 1251 at the top AY.
void Text(const std::string& ACp1251, int32_t AX, int32_t AY, TColour AColour, TAlign AAlign = alLeft);
// The same with a dark copy one pixel down and right, readable over any tile.
void ShadowedText(const std::string& ACp1251, int32_t AX, int32_t AY, TColour AColour, TAlign AAlign = alLeft);
// A sprite of the atlas by name at its natural size (the heart that marks a chosen row).
void Sprite(const std::string& AName, int32_t AX, int32_t AY, TColour AColour = cWhite);

// A filled rectangle with an outline and, when ATitle is not empty, the title centred on its
// first line. Answers the top of the room below the title.
struct TPanelStyle {
  TColour Back = cDarkPanel;
  TColour Edge{0.6f, 0.58f, 0.55f, 1.0f};
  TColour Title = cChosenText;
};
int32_t Panel(const TRect& ARect, const std::string& ATitle, const TPanelStyle& AStyle = {});
// The rectangle a panel needs to hold ALines lines of text AWidth wide with its padding, centred
// on AX at the top AY.
TRect PanelAround(int32_t AX, int32_t AY, int32_t AWidth, int32_t ALines, bool ATitled);

// One label per value of an enum whose values run from 0 to ACount - 1. The table must name
// every value: a missing one does not compile (see LabelsFor below) instead of reading past it.
template <size_t ACount>
class TLabels {
 public:
  template <size_t AGiven>
    requires(AGiven == ACount)
  explicit TLabels(const TFixedText (&ATexts)[AGiven]) {
    for (size_t i = 0; i < ACount; ++i) FTexts[i] = &ATexts[i];
  }
  // The table is kept by reference: it must be a named array that outlives the labels.
  template <size_t AGiven>
  explicit TLabels(const TFixedText (&&ATexts)[AGiven]) = delete;
  const TFixedText& operator[](size_t AValue) const { return *FTexts[AValue < ACount ? AValue : 0]; }
  const std::string& Text(size_t AValue, TLanguage ALanguage) const { return (*this)[AValue].Text(ALanguage); }
  static constexpr size_t Size() { return ACount; }

 private:
  std::array<const TFixedText*, ACount> FTexts{};
};

}  // namespace ui
