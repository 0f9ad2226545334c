/*
 * Paints the editor's picture from a const TEditor and keeps no state but that reference. Draw
 * paints the level first and the overlays over it; the play test has a separate entry that leaves
 * the overlays out. At scale 1 the session draws the level, at other scales DrawZoomed builds it
 * from plain bands and shrunk sprites. Within the overlays the order of calls is the stacking
 * order: grid, edge and problem frames, the tool's marks, map or side list, text lines, the open
 * panel, then notices.
 */
#include "editor/EditorScreen.h"

#include <algorithm>

#include "editor/Editor.h"
#include "editor/EditorCanvas.h"
#include "editor/EditorTexts.h"
#include "engine/LevelFile.h"
#include "engine/Text.h"
#include "game/CellKinds.h"
#include "render/GL.h"
#include "render/OGL.h"

namespace {

using namespace shades;
void Band(int32_t X, int32_t Y, int32_t W, int32_t H, TShade C) { TEditorCanvas::Band(X, Y, W, H, C); }
void Frame(int32_t X, int32_t Y, int32_t W, int32_t H, TShade C) { TEditorCanvas::Frame(X, Y, W, H, C); }

// At most AColumns characters, the cut marked with "~".
std::string Fit(const std::string& ACp1251, size_t AColumns) {
  // Columns become pixels here, since ui::Fit measures its room in pixels.
  return ui::Fit(ACp1251, static_cast<int32_t>(AColumns) * cGlyphWidth);
}

int32_t Centred(const std::string& ACp1251) {
  return ui::AlignedLeft(ui::cScreenWidth / 2, TextWidth(ACp1251), ui::alCentre);
}

// The colour a cell kind stands for on the palette and the level map; grey for a byte of no kind.
TShade CellShade(char ACell) {
  // Only the palette shows this shade: the zoomed level and the map pass '.' in place of a space.
  if (ACell == ' ') return {0.12f, 0.1f, 0.12f, 1.0f};
  const TCellKind* kind = FindCellKind(ACell);
  if (!kind) return {0.5f, 0.5f, 0.5f, 1.0f};
  const TRGBA c = kind->MapColour;
  return {c.R / 255.0f, c.G / 255.0f, c.B / 255.0f, c.A / 255.0f};
}

std::string CellName(const TEditor& AEditor, char ACell) {
  if (ACell >= '1' && ACell <= '9') {
    // The digit is on the swatch: the name says what the cell does.
    const std::string word = Trim(AEditor.Document().Trigger(ACell - '0'));
    // On level 0 a digit is a door named by its trigger word, and an empty word means it is shut.
    // On other levels an empty word falls through to the cell kind's own name.
    if (AEditor.Number() == 0) return word.empty() ? cEdDoorShut.Text() : cEdDoorCell.Text() + word;
    if (!word.empty()) return cEdTriggerCell.Text() + word;
  }
  const TCellKind* kind = FindCellKind(ACell);
  if (kind) return kind->Name.Text();
  return cEdUnknownCell.Text() + "\"" + std::string(1, ACell) + "\"";
}

// The number key that chooses palette row I: 1..9, 0, then the same with Shift.
std::string RowKey(size_t I) {
  if (I >= 20) return " ";
  // Row 0 gives "1", row 9 gives "0", and row 12 gives k = 2 and so "3", the same key as row 2 but
  // with Shift.
  const size_t k = I % 10;
  return std::string(1, static_cast<char>(k == 9 ? '0' : '1' + k));
}

}  // namespace

void TEditorScreen::DrawPlayTest() const {
  if (!OGL) return;
  const TEditor& e = FEditor;
  e.Session().DrawPlayTest();
  const std::string line = cEdPlayLine.Text();
  Band(0, 0, 640, 18, cPanel);
  ui::Text(line, Centred(line), 1, cChosen);
  // What was said as the test began (a run of unsaved edits is no proof) stays a while.
  const std::vector<std::string> said = SplitLines(e.Message());
  for (size_t i = 0; i < said.size(); ++i) {
    const int32_t top = 18 + static_cast<int32_t>(i) * 18;
    Band(0, top, 640, 18, cPanel);
    ui::Text(Fit(said[i], 79), 4, top + 1, cChosen);
  }
}

void TEditorScreen::Draw() const {
  DrawLevel();
  DrawOverlays();
}

void TEditorScreen::DrawLevel() const {
  if (!OGL) return;
  if (FEditor.View().Scale() == 1) {
    FEditor.Session().DrawLevel();
    return;
  }
  // Zoomed out, a large level is hundreds of small bands: gathered into one vertex array they
  // reach the driver in a few calls instead of one each.
  const bool batching = glshim::Batching();
  // The setting in force is kept in batching first, so that it can be put back after the drawing.
  glshim::SetBatching(true);
  DrawZoomed();
  // Goes back to the caller's setting and not to plain false, so that batching already on outside
  // stays on.
  glshim::SetBatching(batching);
}

void TEditorScreen::DrawOverlays() const {
  if (!OGL) return;
  const TEditor& e = FEditor;
  const TEditorCanvas canvas(e.View());
  if (e.Grid() && e.View().Scale() == 1) DrawGrid();
  DrawEdgeAndProblems();
  // Over the list the tool's marks are left out, as the pointer is choosing a row there. A
  // rectangle or a decor being dragged is still drawn, so that it does not vanish when the pointer
  // crosses the list.
  const bool overList = e.OverList();
  if (!e.Minimap() && (!overList || e.DragRectangle() || e.DraggedDecor() >= 0))
    e.CurrentTool().Draw(e, canvas, e.PointerEvent());
  // The map takes the place of the side list. The empty branch is the case of a list that is not
  // shown, and it must stay ahead of the two list branches.
  if (e.Minimap()) DrawMinimap();
  else if (!e.ListShown()) {
  } else if (e.CurrentTool().UsesCells()) DrawPalette();
  else DrawDecorList();
  DrawTopLine();
  DrawBottomLines();
  // Panels come after the text lines and so lie over them; a panel value without a case here draws
  // nothing.
  switch (e.Panel()) {
    case TEditor::epHelp: DrawHelp(); break;
    case TEditor::epProperties: DrawProperties(); break;
    case TEditor::epLeave: DrawLeavePrompt(); break;
    case TEditor::epOpen: DrawOpenPrompt(); break;
    case TEditor::epKeepProof: DrawKeepProofPrompt(); break;
    case TEditor::epExport: DrawExportPrompt(); break;
    default: break;
  }
  // The help covers the whole screen, the map's caption included.
  e.Session().DrawNotices(e.Panel() == TEditor::epHelp ? TEditSession::npUnderHelp
                          : e.Minimap()                ? TEditSession::npUnderMap
                                                       : TEditSession::npTopLine);
}

void TEditorScreen::DrawZoomed() const {
  const TEditor& e = FEditor;
  const TEditLevel& doc = e.Document();
  const TEditorView& view = e.View();
  // A cell is 16 pixels wide at scale 2 and 8 at scale 4. The division is exact only for scales
  // that divide 32; with another one the bands would leave gaps.
  const int32_t scale = view.Scale(), cell = 32 / scale;
  // Only the cells on the screen, each row as runs of one kind; the screen past the level's
  // edges dark, in four bands rather than one under everything.
  const TPoint first = view.CellAt(TPoint{0, 0}), last = view.CellAt(TPoint{639, 479});
  // Clamped to the level, so that Cell is asked only for columns and rows inside the grid. If the
  // view lies wholly past an edge the range is empty and the loops below do not run.
  const int32_t left = std::max(0, first.X), right = std::min(doc.Width() - 1, last.X);
  const int32_t top = std::max(0, first.Y), bottom = std::min(doc.Height() - 1, last.Y);
  const TShade outside{0.02f, 0.02f, 0.03f, 1.0f};
  const TPoint a = view.ToScreen(TPoint{32 * left, 32 * top});
  const TPoint b = view.ToScreen(TPoint{32 * (right + 1), 32 * (bottom + 1)});
  // The top and bottom bands run the full width, the side ones take only the rows between a.Y and
  // b.Y, so that no part is painted twice.
  Band(0, 0, 640, std::max(0, a.Y), outside);
  Band(0, b.Y, 640, 480 - b.Y, outside);
  Band(0, a.Y, std::max(0, a.X), b.Y - a.Y, outside);
  Band(b.X, a.Y, 640 - b.X, b.Y - a.Y, outside);
  const TRGBA back = doc.ThemeColor(tcBackWall), side = doc.ThemeColor(tcSideWall);
  // Multiplies a grey by the theme colour, channel by channel: 0.5 with a red of 204 gives 0.4.
  // The result is opaque whatever the tint's alpha.
  auto tinted = [](TShade AShade, const TRGBA& ATint) {
    return TShade{AShade.R * ATint.R / 255.0f, AShade.G * ATint.G / 255.0f, AShade.B * ATint.B / 255.0f, 1.0f};
  };
  for (int32_t y = top; y <= bottom; ++y) {
    int32_t x = left;
    while (x <= right) {
      const char c = doc.Cell(x, y);
      // Starts at 1 for the cell at x itself, so x moves on at each turn and the loop ends. Three
      // equal cells at scale 2 make one band of 3 * 16 = 48 pixels.
      int32_t run = 1;
      while (x + run <= right && doc.Cell(x + run, y) == c) ++run;
      const TPoint s = view.ToScreen(TPoint{32 * x, 32 * y});
      // A space is looked up as '.', and the next line gives both the back wall's tint. Walls take
      // the side wall's tint, and the other kinds keep their map colour.
      TShade shade = CellShade(c == ' ' ? '.' : c);
      if (c == '.' || c == ' ') shade = tinted(TShade{0.5f, 0.5f, 0.5f, 1.0f}, back);
      else if (c == '#') shade = tinted(TShade{0.8f, 0.8f, 0.8f, 1.0f}, side);
      Band(s.X, s.Y, run * cell, cell, shade);
      x += run;
    }
  }
  // Decors by their first frame, shrunk with the view; those off the screen are passed over.
  const std::vector<TEditDecor>& decors = doc.Decors();
  // The screen's corners in level pixels, the unit of the decors' places and boxes, so that the
  // tests below need no scaling.
  const TPoint from = view.ToLevel(TPoint{0, 0}), to = view.ToLevel(TPoint{640, 480});
  // A decor's first frame lies near its place: the far ones are passed over before their look
  // is asked for.
  constexpr int32_t cNear = 512;
  for (const TEditDecor& d : decors) {
    if (d.X < from.X - cNear || d.Y < from.Y - cNear || d.X > to.X + cNear || d.Y > to.Y + cNear) continue;
    const TRect box = e.DecorBox(d);
    // The exact test, on the real box: the one above looks only at the decor's place and lets
    // through those up to cNear outside the view.
    if (box.Right < from.X || box.Bottom < from.Y || box.Left > to.X || box.Top > to.Y) continue;
    const TEditor::TDecorLook& look = e.Look(d.Name);
    const TPoint s = view.ToScreen(TPoint{box.Left, box.Top});
    // Only the size is scaled here, by 0.5 at scale 2, as s is already a screen point. A look
    // without a sprite, such as a text decor, is not drawn at these scales.
    if (look.Sprite > 0) TEditorCanvas::Sprite(look.Sprite, s.X, s.Y, 1.0 / scale, TShade{1.0f, 1.0f, 1.0f, 1.0f});
  }
}

void TEditorScreen::DrawGrid() const {
  const TEditor& e = FEditor;
  // DrawOverlays calls this only at scale 1, so a cell is 32 screen pixels here and no scale
  // enters the sums.
  const TPoint origin = e.View().ToScreen(TPoint{0, 0});
  const int32_t w = e.Document().Width() * 32, h = e.Document().Height() * 32;
  constexpr TShade line{1.0f, 1.0f, 1.0f, 0.16f};
  const int32_t top = std::max(0, origin.Y), bottom = std::min(480, origin.Y + h);
  const int32_t left = std::max(0, origin.X), right = std::min(640, origin.X + w);
  const int32_t x0 = std::max(0, -origin.X / 32), x1 = std::min(e.Document().Width(), (640 - origin.X) / 32);
  const int32_t y0 = std::max(0, -origin.Y / 32), y1 = std::min(e.Document().Height(), (480 - origin.Y) / 32);
  for (int32_t x = x0; x <= x1; ++x) {
    const int32_t sx = origin.X + 32 * x;
    if (sx >= 0 && sx < 640) Band(sx, top, 1, bottom - top, line);
  }
  for (int32_t y = y0; y <= y1; ++y) {
    const int32_t sy = origin.Y + 32 * y;
    if (sy >= 0 && sy < 480) Band(left, sy, right - left, 1, line);
  }
}

void TEditorScreen::DrawEdgeAndProblems() const {
  const TEditor& e = FEditor;
  const TEditorCanvas canvas(e.View());
  // The level's edge, so that the space past it is never taken for back wall.
  const TRect edge = canvas.CellsOnScreen(TRect{0, 0, e.Document().Width() - 1, e.Document().Height() - 1});
  // Frame draws inside its rectangle, so this one is a pixel larger on each side: the line then
  // runs around the outer cells and not over them.
  Frame(edge.Left - 1, edge.Top - 1, edge.Right - edge.Left + 2, edge.Bottom - edge.Top + 2,
        TShade{1.0f, 0.8f, 0.3f, 0.7f});
  // 2 pixels at scale 1, 1 at scale 2 and 0 at scale 4, so that the frame does not eat up a small
  // cell.
  const int32_t inset = 2 / e.View().Scale();
  // A problem with a negative X or Y has no cells to outline and is passed over.
  for (const TLevelProblem& p : e.Problems())
    if (p.X >= 0 && p.Y >= 0) {
      // CellsOnScreen takes both ends as included, hence the - 1: X = 5 with Width = 2 covers
      // cells 5 and 6.
      const TRect s = canvas.CellsOnScreen(TRect{p.X, p.Y, p.X + p.Width - 1, p.Y + p.Height - 1});
      if (s.Right < 0 || s.Bottom < 0 || s.Left > 640 || s.Top > 480) continue;
      Frame(s.Left + inset, s.Top + inset, s.Right - s.Left - 2 * inset, s.Bottom - s.Top - 2 * inset, cBad);
    }
}

void TEditorScreen::DrawPalette() const {
  const TEditor& e = FEditor;
  const ui::TListView& list = e.PaletteList();
  const TRect& a = list.Layout().Area;
  const int32_t step = list.Layout().Step;
  Band(a.Left, a.Top, a.Right - a.Left, a.Bottom - a.Top, cPanel);
  const std::vector<char>& cells = e.Palette();
  // -1 equals no row index, so nothing is lit when the pointer is elsewhere or below the last row.
  const int32_t hover = e.OverList() ? list.RowAt(e.Pointer(), cells.size()) : -1;
  for (size_t i = 0; i < cells.size(); ++i) {
    if (!list.Shown(i)) continue;
    const int32_t y = list.RowTop(i);
    const bool chosen = cells[i] == e.Cell();
    const bool hot = static_cast<int32_t>(i) == hover;
    if (chosen || hot)
      Band(a.Left + 1, y, a.Right - a.Left - 2, step,
           chosen ? TShade{1.0f, 0.85f, 0.5f, 0.22f} : TShade{1.0f, 1.0f, 1.0f, 0.08f});
    // The Shift rows are set apart, so that their keys are not read as the first ten.
    if (i == 10) Band(a.Left + 2, y, a.Right - a.Left - 4, 1, cDim);
    ui::Text(RowKey(i), a.Left + 4, y + 1, i < 10 ? cText : cDim);
    Band(a.Left + 16, y + 2, 14, 14, CellShade(cells[i]));
    // The cell's own character in black over its swatch, which is why the swatch has to be painted
    // first.
    ui::Text(std::string(1, cells[i]), a.Left + 19, y + 1, TShade{0.0f, 0.0f, 0.0f, 1.0f});
    // The name starts 34 pixels in, and the 36 taken off its room leaves 2 free at the right edge.
    ui::Text(ui::Fit(CellName(e, cells[i]), a.Right - a.Left - 36), a.Left + 34, y + 1,
         chosen ? cChosen : cText);
  }
}

void TEditorScreen::DrawDecorPreview(const std::string& AName, int32_t X, int32_t Y, int32_t ASize) const {
  const TEditor::TDecorLook& look = FEditor.Look(AName);
  if (look.Sprite > 0) {
    // The first frame fitted to the square: large ones shrunk, small ones (eyes) enlarged.
    const double scale = std::min(4.0, static_cast<double>(ASize) / std::max(look.Width, look.Height));
    // The sprite is centred in the square by its scaled size. In a square of 32, a 64 x 16 frame
    // gets scale 0.5, becomes 32 x 8 and sits 12 pixels down. A 4 x 4 one would need 8, is held to
    // 4, and so becomes 16 x 16 with 8 pixels around it.
    const int32_t w = static_cast<int32_t>(look.Width * scale), h = static_cast<int32_t>(look.Height * scale);
    TEditorCanvas::Sprite(look.Sprite, X + (ASize - w) / 2, Y + (ASize - h) / 2, scale,
                          TShade{1.0f, 1.0f, 1.0f, 1.0f});
  } else if (!look.Text.empty()) {
    // A text decor shows its text, as much as fits.
    Band(X, Y + ASize / 2 - 6, ASize, 12, TShade{0.0f, 0.0f, 0.0f, 0.6f});
    ui::Text(ui::Fit(look.Text, ASize), X, Y + ASize / 2 - 4, cText);
  } else {
    // Nothing to see in its first frame: a marked box says so.
    Frame(X + 2, Y + 2, ASize - 4, ASize - 4, cDim);
    Band(X + 4, Y + ASize / 2, ASize - 8, 1, cDim);
    Band(X + ASize / 2, Y + 4, 1, ASize - 8, cDim);
  }
}

void TEditorScreen::DrawDecorList() const {
  const TEditor& e = FEditor;
  const ui::TListView& list = e.DecorList();
  const TRect& a = list.Layout().Area;
  const int32_t step = list.Layout().Step;
  Band(a.Left, a.Top, a.Right - a.Left, a.Bottom - a.Top, cPanel);
  const std::vector<std::string>& names = e.DecorNames();
  const int32_t hover = e.OverList() ? list.RowAt(e.Pointer(), names.size()) : -1;
  for (size_t i = 0; i < names.size(); ++i) {
    if (!list.Shown(i)) continue;
    const int32_t y = list.RowTop(i);
    const bool chosen = i == e.DecorChoice();
    if (chosen || static_cast<int32_t>(i) == hover)
      Band(a.Left + 1, y, a.Right - a.Left - 2, step,
           chosen ? TShade{1.0f, 0.85f, 0.5f, 0.22f} : TShade{1.0f, 1.0f, 1.0f, 0.08f});
    DrawDecorPreview(names[i], a.Left + 4, y + 2, 32);
    std::string name = names[i];
    // The extension is dropped for display only, from a copy. A name that is nothing but ".dec"
    // keeps it, as cutting would leave an empty row.
    if (name.size() > 4 && SameText(name.substr(name.size() - 4), ".dec")) name.resize(name.size() - 4);
    ui::Text(ui::Fit(name, a.Right - a.Left - 44), a.Left + 40, y + 10, chosen ? cChosen : cText);
  }
  // A dash marks an empty list, so that the bare panel is not taken for a drawing failure.
  if (names.empty()) ui::Text("-", a.Left + 40, a.Top + 10, cDim);
}

void TEditorScreen::DrawTopLine() const {
  const TEditor& e = FEditor;
  Band(0, 0, 640, TEditor::csTopLine, cPanel);
  std::string line = cEdTitle.Text() + std::to_string(e.Number());
  if (e.History().Changed()) line += cEdChanged.Text();
  // The literal is UTF-8 while the rest of the line is code page 1251, so it is converted before
  // it is joined on.
  line += Utf8ToCp1251(" · ") + e.CurrentTool().Name() + ": ";
  if (e.CurrentTool().UsesCells()) line += CellName(e, e.Cell());
  else line += e.DecorChoice() < e.DecorNames().size() ? e.DecorNames()[e.DecorChoice()] : std::string("-");
  if (e.View().Scale() > 1) line += Utf8ToCp1251(" · ") + "1/" + std::to_string(e.View().Scale());
  if (e.ListFolded()) line += Utf8ToCp1251(" · ") + cEdListFolded.Text();
  const TPoint c = e.View().CellAt(e.Pointer());
  const TPoint p = e.View().ToLevel(e.Pointer());
  // Tools that work on cells show the cell under the pointer, the others the level pixel.
  const std::string where = e.CurrentTool().UsesCells()
                                ? "(" + std::to_string(c.X) + "," + std::to_string(c.Y) + ")"
                                : "(" + std::to_string(p.X) + "," + std::to_string(p.Y) + ")";
  // The left text gives way to the coordinates: "(12,34)" takes 7 columns and leaves it 71, so the
  // two do not run into each other.
  ui::Text(Fit(line, 78 - where.size()), 4, 1, cText);
  // The colour goes by the pointer's cell even when pixels are shown: dim means that the pointer
  // is outside the level.
  ui::Text(where, 636, 1, e.Document().InGrid(c.X, c.Y) ? cChosen : cDim, ui::alRight);
}

void TEditorScreen::DrawBottomLines() const {
  const TEditor& e = FEditor;
  std::string message;
  // A message comes before the hint, and the same test picks the colour below: dim for the hint,
  // bright for a message.
  if (!e.Message().empty()) message = e.Message();
  else if (e.HintShown()) message = cEdHint.Text();
  // A message of more lines than one grows upwards from the line above the problems.
  const std::vector<std::string> lines = SplitLines(message);
  for (size_t i = 0; i < lines.size(); ++i) {
    // The last line stays at 444 and earlier ones stack above it: three lines start at 408, 426
    // and 444.
    const int32_t top = 444 - static_cast<int32_t>(lines.size() - 1 - i) * 18;
    Band(0, top, 640, 18, cPanel);
    ui::Text(Fit(lines[i], 79), 4, top + 1, e.Message().empty() ? cDim : cChosen);
  }
  Band(0, TEditor::csBottomLine, 640, 480 - TEditor::csBottomLine, cPanel);
  const std::vector<TLevelProblem>& problems = e.Problems();
  if (problems.empty()) {
    ui::Text(cEdNoProblems.Text(), 4, 463, cGood);
    return;
  }
  // The problem's message is UTF-8 and needs converting; the other two parts are joined as they
  // are.
  std::string line = LevelResName(e.Number()) + cEdProblemAfterName.Text() + Utf8ToCp1251(problems.front().Message);
  std::string more;
  // The count leaves out the problem already named, and the closing bracket pairs with the one in
  // the text: three problems give " (+2)" in English.
  if (problems.size() > 1) more = cEdMoreProblems.Text() + std::to_string(problems.size() - 1) + ")";
  // Only the first part is cut, so the count stays in sight however long the message is: " (+2)"
  // takes 5 columns and leaves 74.
  line = Fit(line, 79 - more.size()) + more;
  ui::Text(line, 4, 463, cBad);
}

TEditorScreen::TMapPlace TEditorScreen::MapPlace(int32_t AWidth, int32_t AHeight) {
  TMapPlace m;
  // The largest whole cell size that keeps the map within 560 x 360, held to 1..12. A level of 60
  // x 40 gets min(9, 9) = 9, so the map is 540 x 360 and starts at 50, 50. The inner max keeps a
  // size of 0 from dividing by zero.
  m.Cell = std::clamp(std::min(560 / std::max(1, AWidth), 360 / std::max(1, AHeight)), 1, 12);
  m.Left = (640 - m.Cell * AWidth) / 2;
  m.Top = 40 + (380 - m.Cell * AHeight) / 2;
  return m;
}

void TEditorScreen::DrawMinimap() const {
  const TEditor& e = FEditor;
  const TEditLevel& doc = e.Document();
  const TMapPlace m = MapPlace(doc.Width(), doc.Height());
  // The whole screen between the top and bottom lines, palette included, so that the level
  // beneath is not read as a second map.
  Band(0, TEditor::csTopLine, 640, TEditor::csBottomLine - TEditor::csTopLine, TShade{0.03f, 0.03f, 0.05f, 0.94f});
  const std::string caption = cEdMinimapCaption.Text();
  ui::Text(caption, Centred(caption), 22, cChosen);
  // Large levels get one band per run of equal cells in a row.
  for (int32_t y = 0; y < doc.Height(); ++y) {
    int32_t x = 0;
    while (x < doc.Width()) {
      const char c = doc.Cell(x, y);
      int32_t run = 1;
      while (x + run < doc.Width() && doc.Cell(x + run, y) == c) ++run;
      // Spaces are coloured as '.', as in the zoomed level, so that open cells look alike.
      Band(m.Left + x * m.Cell, m.Top + y * m.Cell, run * m.Cell, m.Cell, CellShade(c == ' ' ? '.' : c));
      x += run;
    }
  }
  // What the screen shows, on the map.
  const TPoint s = e.View().Scroll();
  const int32_t scale = e.View().Scale();
  // Multiplied before dividing, so that a scroll by part of a cell still moves the frame: 48
  // pixels at 9 per cell give 432 / 32 = 13, where whole cells alone would give 9.
  const int32_t vx = m.Left + s.X * m.Cell / 32, vy = m.Top + s.Y * m.Cell / 32;
  // The screen is 20 x 15 cells at scale 1 and shows scale times as many each way: 40 x 30 at
  // scale 2.
  Frame(vx, vy, 20 * scale * m.Cell, 15 * scale * m.Cell, cChosen);
}

void TEditorScreen::DrawHelp() const {
  const TEditor& e = FEditor;
  ui::TPanelStyle style;
  style.Back = TShade{0.03f, 0.03f, 0.05f, 0.94f};
  const int32_t top = ui::Panel(ui::RectAt(0, 0, ui::cScreenWidth, ui::cScreenHeight), cEdHelpCaption.Text(), style);
  std::vector<std::string> toolLines;
  // The tools supply their own help lines, in the order of their ids, so a new tool id below
  // etCount shows up here by itself.
  for (int id = 0; id < TEditor::etCount; ++id)
    toolLines.push_back(e.ToolOf(static_cast<TEditor::TToolId>(id)).HelpLine());
  const std::vector<std::string> lines = EditorHelpLines(toolLines);
  // The lines end 4 pixels above the notice's band, which starts 4 above its text.
  const int32_t first = top + 4, end = TEditSession::cNoticeUnderHelpTop - 8;
  // At least 1, so that a single line does not divide by zero.
  const int32_t gaps = std::max<int32_t>(1, static_cast<int32_t>(lines.size()) - 1);
  // The step is 20 pixels or less, whatever lets all lines fit: 16 gaps in 256 pixels give 16. The
  // height of the last line is taken off first, since its text hangs below its own start.
  const int32_t step = std::min<int32_t>(20, (end - ui::cLineHeight - first) / gaps);
  for (size_t i = 0; i < lines.size(); ++i)
    ui::Text(ui::Fit(lines[i], ui::cScreenWidth - 16), 8, first + step * static_cast<int32_t>(i), cText);
}

void TEditorScreen::DrawProperties() const { FEditor.Properties().Render(FEditor.Document()); }

void TEditorScreen::DrawPrompt(const std::string& AQuestion, const std::string& AKeys) const {
  ui::TPanelStyle style;
  style.Back = TShade{0.03f, 0.03f, 0.05f, 0.97f};
  style.Edge = cChosen;
  const TRect area = ui::RectAt(40, 180, 560, 100);
  ui::Panel(area, std::string(), style);
  // 544 is the box's 560 less 8 pixels on each side, and half the screen's width is also the
  // middle of the box, 40 + 280.
  ui::Text(ui::Fit(AQuestion, 544), ui::cScreenWidth / 2, 204, cChosen, ui::alCentre);
  ui::Text(ui::Fit(AKeys, 544), ui::cScreenWidth / 2, 240, cText, ui::alCentre);
}

void TEditorScreen::DrawLeavePrompt() const {
  // One panel serves both ways out of a changed level; PromptOpens tells whether another level is
  // to be opened or the editor left.
  if (FEditor.PromptOpens()) DrawPrompt(cEdOpenQuestion.Text(), cEdOpenPromptKeys.Text());
  else DrawPrompt(cEdLeaveQuestion.Text(), cEdLeaveKeys.Text());
}

void TEditorScreen::DrawOpenPrompt() const {
  const TEditor& e = FEditor;
  const std::vector<int32_t> numbers = e.Session().LevelNumbers();
  const bool isNew = numbers.empty() || e.OpenChoice() >= numbers.back();
  // While a number is being typed it shows with a cursor, as "12_"; otherwise the arrows of "< 12
  // >" hint that it can be stepped.
  std::string choice = e.OpenTyping() ? *e.OpenTyping() + "_" : "< " + std::to_string(e.OpenChoice()) + " >";
  choice = cEdOpenCaption.Text() + ": " + choice + (isNew ? cEdOpenNew.Text() : std::string());
  DrawPrompt(choice, cEdOpenKeys.Text());
}

// Five lines of 24 pixels with 16 above and 16 below, 152 in all. A line added to
// ExportPromptLines needs the 5 changed too.
TRect TEditorScreen::ExportPromptBox() { return ui::RectAt(40, 160, 560, 5 * 24 + 32); }

std::vector<std::string> TEditorScreen::ExportPromptLines(const TExportPrompt& APrompt) {
  // The idle field has a space where the active one has its bracket, so the text does not jump
  // sideways when the focus changes. In code page 1251 a letter is one byte, so size() counts
  // letters.
  auto field = [](const std::string& AText, bool AOn) {
    if (!AOn) return " " + AText + " ";
    return "[" + AText + "_] " + std::to_string(AText.size()) + "/" + std::to_string(TExportPrompt::cMaxLength);
  };
  // The order matters to DrawExportPrompt, which treats the first line as the caption and the last
  // as the keys; the empty one is a gap before them.
  return {cEdExportCaption.Text(), cEdExportTitle.Text() + field(APrompt.Title, !APrompt.OnAuthor),
          cEdExportAuthor.Text() + field(APrompt.Author, APrompt.OnAuthor), std::string(), cEdExportKeys.Text()};
}

void TEditorScreen::DrawExportPrompt() const {
  ui::TPanelStyle style;
  style.Back = TShade{0.03f, 0.03f, 0.05f, 0.97f};
  style.Edge = cChosen;
  const TRect area = ExportPromptBox();
  ui::Panel(area, std::string(), style);
  const std::vector<std::string> lines = ExportPromptLines(FEditor.ExportPrompt());
  const int32_t room = area.Right - area.Left - 16;
  for (size_t i = 0; i < lines.size(); ++i) {
    const int32_t top = area.Top + 16 + static_cast<int32_t>(i) * 24;
    const bool keys = i + 1 == lines.size();
    // The caption and keys are centred, the fields start at the left: centred, they would shift
    // with each letter typed.
    if (i == 0 || keys) ui::Text(ui::Fit(lines[i], room), ui::cScreenWidth / 2, top, keys ? cText : cChosen, ui::alCentre);
    else ui::Text(ui::Fit(lines[i], room), area.Left + 16, top, cChosen);
  }
}

void TEditorScreen::DrawKeepProofPrompt() const {
  DrawPrompt(cEdKeepProofQuestion.Text() + " (Y/N)", cEdKeepProofKeys.Text());
}
