#include "editor/EditorScreen.h"

#include <algorithm>

#include "editor/Editor.h"
#include "editor/EditorTexts.h"
#include "engine/LevelFile.h"
#include "engine/Text.h"
#include "game/CellKinds.h"
#include "game/Level.h"
#include "game/NoticeLine.h"
#include "render/OGL.h"

namespace {

struct TShade {
  float R, G, B, A;
};

constexpr TShade cPanel{0.05f, 0.05f, 0.07f, 0.82f};
constexpr TShade cText{0.85f, 0.8f, 0.7f, 1.0f};
constexpr TShade cChosen{1.0f, 0.9f, 0.45f, 1.0f};
constexpr TShade cDim{0.6f, 0.58f, 0.55f, 1.0f};
constexpr TShade cBad{1.0f, 0.45f, 0.4f, 1.0f};
constexpr TShade cGood{0.55f, 1.0f, 0.55f, 1.0f};
// The game's notice (language, sound) goes just below the top line instead of over it.
constexpr int32_t cNoticeTop = TEditor::csTopLine + 8;

void Band(int32_t X, int32_t Y, int32_t W, int32_t H, TShade C) {
  if (Level.SolidWhite.Id <= 0 || W <= 0 || H <= 0) return;
  OGL->Blend(blSub);
  OGL->Color(C.R, C.G, C.B, C.A);
  OGL->Sprites().DrawStatic(static_cast<uint32_t>(Level.SolidWhite.Id), X, Y, 0, W / 32.0, H / 32.0);
}

// An outline one pixel wide, inside the rectangle.
void Frame(int32_t X, int32_t Y, int32_t W, int32_t H, TShade C) {
  Band(X, Y, W, 1, C);
  Band(X, Y + H - 1, W, 1, C);
  Band(X, Y, 1, H, C);
  Band(X + W - 1, Y, 1, H, C);
}

void Text(const std::string& ACp1251, int32_t X, int32_t Y, TShade C) {
  OGL->Blend(blSub);
  OGL->Color(C.R, C.G, C.B, C.A);
  OGL->Sprites().TextOut(ACp1251, X, Y);
}

// At most AColumns characters, the cut marked with "~".
std::string Fit(const std::string& ACp1251, size_t AColumns) {
  if (ACp1251.size() <= AColumns) return ACp1251;
  return ACp1251.substr(0, AColumns > 0 ? AColumns - 1 : 0) + "~";
}

int32_t Centred(const std::string& ACp1251) {
  return std::max(0, (640 - 8 * static_cast<int32_t>(ACp1251.size())) / 2);
}

// The colour a cell kind stands for on the palette and the level map; grey for a byte of no kind.
TShade CellShade(char ACell) {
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
  const size_t k = I % 10;
  return std::string(1, static_cast<char>(k == 9 ? '0' : '1' + k));
}

}  // namespace

void TEditorScreen::DrawPlayTest() const {
  if (!OGL) return;
  Level.Render();
  RenderNoticeLine(cNoticeTop);
  const std::string line = cEdPlayLine.Text();
  Band(0, 0, 640, 18, cPanel);
  Text(line, Centred(line), 1, cChosen);
}

void TEditorScreen::Draw() const {
  DrawLevel();
  DrawOverlays();
}

void TEditorScreen::DrawLevel() const {
  if (OGL) Level.RenderScene();
}

void TEditorScreen::DrawOverlays() const {
  if (!OGL) return;
  const TEditor& e = FEditor;
  if (e.Grid()) DrawGrid();
  if (e.Tool() == TEditor::etDecors) DrawDecorMarks();
  DrawPointer();
  if (e.Minimap()) DrawMinimap();
  else if (e.Tool() == TEditor::etCells) DrawPalette();
  else DrawDecorList();
  DrawTopLine();
  DrawBottomLines();
  switch (e.Panel()) {
    case TEditor::epHelp: DrawHelp(); break;
    case TEditor::epProperties: DrawProperties(); break;
    case TEditor::epLeave: DrawLeavePrompt(); break;
    default: break;
  }
  RenderNoticeLine(cNoticeTop);
}

void TEditorScreen::DrawGrid() const {
  const TEditor& e = FEditor;
  const TPoint origin = e.View().ToScreen(TPoint{0, 0});
  const int32_t w = e.Document().Width() * 32, h = e.Document().Height() * 32;
  constexpr TShade line{1.0f, 1.0f, 1.0f, 0.16f};
  const int32_t top = std::max(0, origin.Y), bottom = std::min(480, origin.Y + h);
  const int32_t left = std::max(0, origin.X), right = std::min(640, origin.X + w);
  for (int32_t x = 0; x <= e.Document().Width(); ++x) {
    const int32_t sx = origin.X + 32 * x;
    if (sx >= 0 && sx < 640) Band(sx, top, 1, bottom - top, line);
  }
  for (int32_t y = 0; y <= e.Document().Height(); ++y) {
    const int32_t sy = origin.Y + 32 * y;
    if (sy >= 0 && sy < 480) Band(left, sy, right - left, 1, line);
  }
}

void TEditorScreen::DrawPointer() const {
  const TEditor& e = FEditor;
  const TPoint origin = e.View().ToScreen(TPoint{0, 0});
  // The level's edge, so that the space past it is never taken for back wall.
  Frame(origin.X - 1, origin.Y - 1, e.Document().Width() * 32 + 2, e.Document().Height() * 32 + 2,
        TShade{1.0f, 0.8f, 0.3f, 0.7f});
  for (const TLevelProblem& p : e.Problems())
    if (p.X >= 0 && p.Y >= 0) {
      const TPoint s = e.View().ToScreen(TPoint{32 * p.X, 32 * p.Y});
      Frame(s.X + 2, s.Y + 2, 28, 28, cBad);
    }
  if (e.Tool() != TEditor::etCells) return;
  if (const std::optional<TRect> r = e.DragRectangle()) {
    const TPoint s = e.View().ToScreen(TPoint{32 * r->Left, 32 * r->Top});
    const int32_t w = 32 * (r->Right - r->Left + 1), h = 32 * (r->Bottom - r->Top + 1);
    Band(s.X, s.Y, w, h, TShade{1.0f, 0.9f, 0.45f, 0.15f});
    Frame(s.X, s.Y, w, h, cChosen);
    return;
  }
  const TPoint c = e.View().CellAt(e.Pointer());
  if (!e.Document().InGrid(c.X, c.Y)) return;
  const TPoint s = e.View().ToScreen(TPoint{32 * c.X, 32 * c.Y});
  Frame(s.X, s.Y, 32, 32, cChosen);
  Frame(s.X + 1, s.Y + 1, 30, 30, TShade{0.0f, 0.0f, 0.0f, 0.6f});
}

void TEditorScreen::DrawDecorMarks() const {
  const TEditor& e = FEditor;
  const std::vector<TEditDecor>& decors = e.Document().Decors();
  const int32_t under = e.DecorAt(e.Pointer());
  for (size_t i = 0; i < decors.size(); ++i) {
    const TRect box = e.DecorBox(decors[i].Name, TPoint{decors[i].X, decors[i].Y});
    const TPoint s = e.View().ToScreen(TPoint{box.Left, box.Top});
    const bool hot = static_cast<int32_t>(i) == under || static_cast<int32_t>(i) == e.DraggedDecor();
    Frame(s.X, s.Y, box.Right - box.Left, box.Bottom - box.Top,
          hot ? cChosen : TShade{0.4f, 0.85f, 1.0f, 0.55f});
    const TPoint at = e.View().ToScreen(TPoint{decors[i].X, decors[i].Y});
    Band(at.X - 2, at.Y - 2, 5, 5, hot ? cChosen : TShade{0.4f, 0.85f, 1.0f, 0.9f});
  }
  // The decor being moved, or the one a click would place, where it would go.
  std::string name;
  TPoint place;
  if (e.DraggedDecor() >= 0) {
    name = decors[static_cast<size_t>(e.DraggedDecor())].Name;
    place = e.DraggedDecorPlace();
  } else if (under < 0 && !e.DecorList().Contains(e.Pointer()) && e.DecorChoice() < e.DecorNames().size()) {
    name = e.DecorNames()[e.DecorChoice()];
    place = TEditorView::Snap(e.View().ToLevel(e.Pointer()), false);
  } else {
    return;
  }
  const TEditor::TDecorLook& look = e.Look(name);
  const TPoint s = e.View().ToScreen(TPoint{place.X + look.Offset.X, place.Y + look.Offset.Y});
  if (look.Sprite > 0) {
    OGL->Blend(blSub);
    OGL->Color(1.0f, 1.0f, 1.0f, 0.6f);
    OGL->Sprites().DrawStatic(static_cast<uint32_t>(look.Sprite), s.X, s.Y, 0, 1, 1);
  }
  Frame(s.X, s.Y, look.Width, look.Height, cChosen);
}

void TEditorScreen::DrawPalette() const {
  const TEditor& e = FEditor;
  const TEditorList& list = e.PaletteList();
  const TRect& a = list.Area();
  Band(a.Left, a.Top, a.Right - a.Left, a.Bottom - a.Top, cPanel);
  const std::vector<char>& cells = e.Palette();
  const int32_t hover = e.Minimap() ? -1 : list.RowAt(e.Pointer(), cells.size());
  for (size_t i = 0; i < cells.size(); ++i) {
    if (!list.Shown(i)) continue;
    const int32_t y = list.RowTop(i);
    const bool chosen = cells[i] == e.Cell();
    const bool hot = static_cast<int32_t>(i) == hover;
    if (chosen || hot)
      Band(a.Left + 1, y, a.Right - a.Left - 2, list.Step(),
           chosen ? TShade{1.0f, 0.85f, 0.5f, 0.22f} : TShade{1.0f, 1.0f, 1.0f, 0.08f});
    // The Shift rows are set apart, so that their keys are not read as the first ten.
    if (i == 10) Band(a.Left + 2, y, a.Right - a.Left - 4, 1, cDim);
    Text(RowKey(i), a.Left + 4, y + 1, i < 10 ? cText : cDim);
    Band(a.Left + 16, y + 2, 14, 14, CellShade(cells[i]));
    Text(std::string(1, cells[i]), a.Left + 19, y + 1, TShade{0.0f, 0.0f, 0.0f, 1.0f});
    Text(Fit(CellName(e, cells[i]), static_cast<size_t>((a.Right - a.Left - 36) / 8)), a.Left + 34, y + 1,
         chosen ? cChosen : cText);
  }
}

void TEditorScreen::DrawDecorList() const {
  const TEditor& e = FEditor;
  const TEditorList& list = e.DecorList();
  const TRect& a = list.Area();
  Band(a.Left, a.Top, a.Right - a.Left, a.Bottom - a.Top, cPanel);
  const std::vector<std::string>& names = e.DecorNames();
  for (size_t i = 0; i < names.size(); ++i) {
    if (!list.Shown(i)) continue;
    const int32_t y = list.RowTop(i);
    const bool chosen = i == e.DecorChoice();
    if (chosen) Band(a.Left + 1, y, a.Right - a.Left - 2, list.Step(), TShade{1.0f, 0.85f, 0.5f, 0.22f});
    const TEditor::TDecorLook& look = e.Look(names[i]);
    if (look.Sprite > 0) {
      // The first frame, shrunk to fit a 32-pixel square.
      const double scale = std::min(1.0, 32.0 / std::max(look.Width, look.Height));
      OGL->Blend(blSub);
      OGL->Color(1.0f, 1.0f, 1.0f, 1.0f);
      OGL->Sprites().DrawStatic(static_cast<uint32_t>(look.Sprite), a.Left + 4, y + 2, 0, scale, scale);
    }
    std::string name = names[i];
    if (name.size() > 4 && SameText(name.substr(name.size() - 4), ".dec")) name.resize(name.size() - 4);
    Text(Fit(name, static_cast<size_t>((a.Right - a.Left - 44) / 8)), a.Left + 40, y + 10, chosen ? cChosen : cText);
  }
  if (names.empty()) Text("-", a.Left + 40, a.Top + 10, cDim);
}

void TEditorScreen::DrawTopLine() const {
  const TEditor& e = FEditor;
  Band(0, 0, 640, TEditor::csTopLine, cPanel);
  std::string line = cEdTitle.Text() + std::to_string(e.Number());
  if (e.History().Changed()) line += cEdChanged.Text();
  line += Utf8ToCp1251(" · ");
  if (e.Tool() == TEditor::etCells) line += cEdCellsTool.Text() + ": " + CellName(e, e.Cell());
  else
    line += cEdDecorsTool.Text() + ": " +
            (e.DecorChoice() < e.DecorNames().size() ? e.DecorNames()[e.DecorChoice()] : std::string("-"));
  Text(Fit(line, 62), 4, 1, cText);
  const TPoint c = e.View().CellAt(e.Pointer());
  const TPoint p = e.View().ToLevel(e.Pointer());
  const std::string where = e.Tool() == TEditor::etCells
                                ? "(" + std::to_string(c.X) + "," + std::to_string(c.Y) + ")"
                                : "(" + std::to_string(p.X) + "," + std::to_string(p.Y) + ")";
  Text(where, 636 - 8 * static_cast<int32_t>(where.size()), 1, e.Document().InGrid(c.X, c.Y) ? cChosen : cDim);
}

void TEditorScreen::DrawBottomLines() const {
  const TEditor& e = FEditor;
  std::string message;
  if (!e.Message().empty()) message = e.Message();
  else if (e.HintShown()) message = cEdHint.Text();
  if (!message.empty()) {
    Band(0, 444, 640, 18, cPanel);
    Text(Fit(message, 79), 4, 445, e.Message().empty() ? cDim : cChosen);
  }
  Band(0, TEditor::csBottomLine, 640, 480 - TEditor::csBottomLine, cPanel);
  const std::vector<TLevelProblem>& problems = e.Problems();
  if (problems.empty()) {
    Text(cEdNoProblems.Text(), 4, 463, cGood);
    return;
  }
  std::string line = LevelResName(e.Number()) + cEdProblemAfterName.Text() + Utf8ToCp1251(problems.front().Message);
  std::string more;
  if (problems.size() > 1) more = cEdMoreProblems.Text() + std::to_string(problems.size() - 1) + ")";
  line = Fit(line, 79 - more.size()) + more;
  Text(line, 4, 463, cBad);
}

TEditorScreen::TMapPlace TEditorScreen::MapPlace(int32_t AWidth, int32_t AHeight) {
  TMapPlace m;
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
  Text(caption, Centred(caption), 22, cChosen);
  // Large levels get one band per run of equal cells in a row.
  for (int32_t y = 0; y < doc.Height(); ++y) {
    int32_t x = 0;
    while (x < doc.Width()) {
      const char c = doc.Cell(x, y);
      int32_t run = 1;
      while (x + run < doc.Width() && doc.Cell(x + run, y) == c) ++run;
      Band(m.Left + x * m.Cell, m.Top + y * m.Cell, run * m.Cell, m.Cell, CellShade(c == ' ' ? '.' : c));
      x += run;
    }
  }
  // What the screen shows, on the map.
  const TPoint s = e.View().Scroll();
  const int32_t vx = m.Left + s.X * m.Cell / 32, vy = m.Top + s.Y * m.Cell / 32;
  Frame(vx, vy, 20 * m.Cell, 15 * m.Cell, cChosen);
}

void TEditorScreen::DrawHelp() const {
  Band(0, 0, 640, 480, TShade{0.03f, 0.03f, 0.05f, 0.92f});
  const std::string caption = cEdHelpCaption.Text();
  Text(caption, Centred(caption), 8, cChosen);
  const std::vector<std::string> lines = EditorHelpLines();
  for (size_t i = 0; i < lines.size(); ++i) Text(Fit(lines[i], 78), 8, 36 + 20 * static_cast<int32_t>(i), cText);
}

void TEditorScreen::DrawProperties() const {
  const TEditor& e = FEditor;
  const int32_t rows = e.PropertyRows();
  // With the menu's nine door words the panel takes nearly the whole screen, in closer rows.
  const bool tall = rows > TEditor::prTrig1;
  const int32_t top = tall ? 20 : 40, height = tall ? 440 : 400, step = tall ? 18 : 26;
  Band(40, top, 560, height, TShade{0.03f, 0.03f, 0.05f, 0.92f});
  Frame(40, top, 560, height, TShade{1.0f, 0.85f, 0.5f, 0.5f});
  const std::string caption = cEdPropertiesCaption.Text();
  Text(caption, Centred(caption), top + 8, cChosen);
  for (int32_t row = 0; row < rows; ++row) {
    const auto p = static_cast<TEditor::TProperty>(row);
    const int32_t y = top + (tall ? 34 : 42) + step * row;
    const bool chosen = p == e.Property();
    if (chosen) Band(56, y - (step - 16) / 2, 528, step, TShade{1.0f, 0.85f, 0.5f, 0.15f});
    const std::string name = row < TEditor::prTrig1
                                 ? cEdPropertyNames[row].Text()
                                 : cEdTriggerName.Text() + std::to_string(row - TEditor::prTrig1 + 1);
    Text(name, 64, y, chosen ? cChosen : cText);
    std::string value = chosen && e.Typing() ? *e.Typing() + "_" : e.PropertyValue(p);
    if (!(chosen && e.Typing()) && p != TEditor::prKillEmAll) value = "< " + value + " >";
    Text(value, 400, y, chosen ? cChosen : cText);
    // The colour itself beside its three rows, as the level will show it.
    if (p == TEditor::prBackG || p == TEditor::prSideG || p == TEditor::prPlatG) {
      const TThemeColorKey key = p == TEditor::prBackG ? tcBackWall : p == TEditor::prSideG ? tcSideWall : tcPlatform;
      const TRGBA c = e.Document().ThemeColor(key);
      Band(520, y - step, 48, 3 * step - 4, TShade{c.R / 255.0f, c.G / 255.0f, c.B / 255.0f, 1.0f});
      Frame(520, y - step, 48, 3 * step - 4, cDim);
    }
  }
  const std::string keys = cEdPropertiesKeys.Text();
  Text(Fit(keys, 68), std::max(48, Centred(keys)), top + height - 28, cDim);
}

void TEditorScreen::DrawLeavePrompt() const {
  Band(40, 180, 560, 100, TShade{0.03f, 0.03f, 0.05f, 0.95f});
  Frame(40, 180, 560, 100, cChosen);
  const std::string question = cEdLeaveQuestion.Text(), keys = cEdLeaveKeys.Text();
  Text(question, Centred(question), 204, cChosen);
  Text(Fit(keys, 68), std::max(48, Centred(keys)), 240, cText);
}
