/*
 * Places, drags and deletes decors in level pixels rather than cells. A left press either takes
 * hold of the topmost decor under the pointer or adds the chosen one. While a decor is held, Drag
 * moves only FPlace, and the document keeps the old position until Release issues a single move
 * edit. FDragged is an index into the document's decor list, with -1 for none, and ties the three
 * calls and the preview in Draw together.
 */
#include "editor/DecorTool.h"

#include "editor/DecorEdit.h"
#include "editor/EditorCanvas.h"
#include "editor/EditorView.h"
#include "engine/Language.h"

namespace {

const TFixedText cName("декор", "decors");
const TFixedText cHelp("F2: декор · ЛКМ ставит (8 px, Shift: 1 px), тащить: сдвиг · Delete: убрать",
                       "F2: decors · LMB: place (8 px grid, Shift: 1 px), drag: move · Delete: remove");

TPoint Minus(TPoint A, TPoint B) { return TPoint{A.X - B.X, A.Y - B.Y}; }

}  // namespace

int32_t DecorAt(const TToolHost& AHost, TPoint ALevel) {
  const std::vector<TEditDecor>& decors = AHost.Doc().Decors();
  // Later decors are drawn over earlier ones, so the search runs from the end. The box is half
  // open: one from 8 to 24 is hit at 8 but not at 24.
  for (size_t i = decors.size(); i-- > 0;) {
    const TRect box = AHost.DecorBox(decors[i]);
    if (ALevel.X >= box.Left && ALevel.X < box.Right && ALevel.Y >= box.Top && ALevel.Y < box.Bottom)
      return static_cast<int32_t>(i);
  }
  return -1;
}

std::string TDecorTool::Name() const { return cName.Text(); }
std::string TDecorTool::HelpLine() const { return cHelp.Text(); }

void TDecorTool::Press(TToolHost& AHost, const TToolEvent& AAt) {
  if (AAt.Button != 1) return;
  const int32_t i = DecorAt(AHost, AAt.Level);
  if (i >= 0) {
    const TEditDecor& d = AHost.Doc().Decors()[static_cast<size_t>(i)];
    FDragged = i;
    // Where the decor was gripped, so that it does not jump to the pointer: a decor at (100,50)
    // gripped at (110,57) keeps the offset (10,7), and a pointer at (130,57) then asks for
    // (120,50) before snapping.
    FOffset = Minus(AAt.Level, TPoint{d.X, d.Y});
    FPlace = TPoint{d.X, d.Y};
    return;
  }
  const std::string name = AHost.ChosenDecor();
  if (name.empty()) return;
  const TPoint place = TEditorView::Snap(AAt.Level, AAt.Shift);
  AHost.Edit(TDecorEdit::Add(TEditDecor{name, place.X, place.Y}));
}

void TDecorTool::Drag(TToolHost& AHost, const TToolEvent& AAt) {
  (void)AHost;
  if (FDragged >= 0) FPlace = TEditorView::Snap(Minus(AAt.Level, FOffset), AAt.Shift);
}

void TDecorTool::Release(TToolHost& AHost, const TToolEvent& AAt) {
  if (FDragged < 0) return;
  FPlace = TEditorView::Snap(Minus(AAt.Level, FOffset), AAt.Shift);
  AHost.Edit(TDecorEdit::Move(static_cast<size_t>(FDragged), FPlace.X, FPlace.Y));
  FDragged = -1;
}

bool TDecorTool::Key(TToolHost& AHost, TToolKey AKey, const TToolEvent& AAt) {
  if (AKey != tkDelete) return false;
  const int32_t i = DecorAt(AHost, AAt.Level);
  if (i >= 0) AHost.Edit(TDecorEdit::Remove(static_cast<size_t>(i)));
  // Delete counts as handled even with no decor under the pointer.
  return true;
}

void TDecorTool::Draw(const TToolHost& AHost, const TEditorCanvas& ACanvas, const TToolEvent& APointer) const {
  const std::vector<TEditDecor>& decors = AHost.Doc().Decors();
  const int32_t under = DecorAt(AHost, APointer.Level);
  // Decors far off the screen are passed over before their look is asked for.
  constexpr int32_t cNear = 512;
  const TPoint from = ACanvas.View().ToLevel(TPoint{0, 0}), to = ACanvas.View().ToLevel(TPoint{640, 480});
  for (size_t i = 0; i < decors.size(); ++i) {
    const TEditDecor& d = decors[i];
    // A decor's box can reach away from its position, hence the margin around the screen.
    if (d.X < from.X - cNear || d.Y < from.Y - cNear || d.X > to.X + cNear || d.Y > to.Y + cNear) continue;
    const bool hot = static_cast<int32_t>(i) == under || static_cast<int32_t>(i) == FDragged;
    ACanvas.LevelFrame(AHost.DecorBox(decors[i]), hot ? shades::cChosen : shades::cDecor);
    const TPoint at = ACanvas.View().ToScreen(TPoint{decors[i].X, decors[i].Y});
    TEditorCanvas::Band(at.X - 2, at.Y - 2, 5, 5, hot ? shades::cChosen : TShade{0.4f, 0.85f, 1.0f, 0.9f});
  }
  // The decor being moved, or the one a click would place, where it would go.
  TEditDecor shown;
  // The list may have become shorter during the drag, so the index is checked again.
  if (FDragged >= 0 && static_cast<size_t>(FDragged) < decors.size()) {
    shown = TEditDecor{decors[static_cast<size_t>(FDragged)].Name, FPlace.X, FPlace.Y};
  } else if (under < 0 && !AHost.ChosenDecor().empty()) {
    const TPoint p = TEditorView::Snap(APointer.Level, APointer.Shift);
    shown = TEditDecor{AHost.ChosenDecor(), p.X, p.Y};
  } else {
    return;
  }
  TPoint offset;
  const int32_t sprite = AHost.DecorSprite(shown.Name, offset);
  ACanvas.LevelSprite(sprite, TPoint{shown.X + offset.X, shown.Y + offset.Y}, TShade{1.0f, 1.0f, 1.0f, 0.6f});
  ACanvas.LevelFrame(AHost.DecorBox(shown), shades::cChosen);
}
