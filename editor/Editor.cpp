#include "editor/Editor.h"

#include <algorithm>

#include "editor/BrushTool.h"
#include "editor/DecorTool.h"
#include "editor/EditorScreen.h"
#include "editor/EditorTexts.h"
#include "editor/FillTool.h"
#include "editor/LineTool.h"
#include "editor/PickTool.h"
#include "editor/SelectTool.h"
#include "engine/Input.h"
#include "engine/LevelFile.h"
#include "engine/Text.h"
#include "game/CellKinds.h"
#include "game/Level.h"
#include "game/RunTimer.h"
#include "platform/Clock.h"
#include "platform/Keys.h"

TEditor Editor;

namespace {

// What the file held that the game could not read stays on screen for a minute.
constexpr int32_t cReadProblemTicks = 3600;
// A run to the exit is said for twenty seconds: the player may look away while it ends.
constexpr int32_t cExitMessageTicks = 1200;
constexpr int32_t cScrollStep = 8, cFastScrollStep = 32;
// A middle click that moves the pointer less than this is the eyedropper, not a pan.
constexpr int32_t cPanSlack = 3;

TPoint Minus(TPoint A, TPoint B) { return TPoint{A.X - B.X, A.Y - B.Y}; }
TPoint Plus(TPoint A, TPoint B) { return TPoint{A.X + B.X, A.Y + B.Y}; }

}  // namespace

TEditor::TEditor() {
  FTools[etCells] = std::make_unique<TBrushTool>();
  FTools[etLine] = std::make_unique<TLineTool>();
  FTools[etFill] = std::make_unique<TFillTool>();
  FTools[etPick] = std::make_unique<TPickTool>();
  FTools[etSelect] = std::make_unique<TSelectTool>();
  FTools[etDecors] = std::make_unique<TDecorTool>();
}

const TEditor::TDecorLook& TEditor::Look(const std::string& AName) const {
  static const TDecorLook none;
  const auto at = FLookOf.find(UpperAscii(AName));
  return at == FLookOf.end() || at->second >= FLooks.size() ? none : FLooks[at->second];
}

TRect TEditor::DecorBox(const std::string& AName, TPoint AAt) const {
  const TDecorLook& look = Look(AName);
  const TPoint p = Plus(AAt, look.Offset);
  return TRect{p.X, p.Y, p.X + look.Width, p.Y + look.Height};
}

int32_t TEditor::DecorAt(TPoint AScreen) const { return ::DecorAt(*this, FView.ToLevel(AScreen)); }

int32_t TEditor::DecorSprite(const std::string& AName, TPoint& AOffset) const {
  const TDecorLook& look = Look(AName);
  AOffset = look.Offset;
  return look.Sprite;
}

std::string TEditor::ChosenDecor() const {
  return FDecorChoice < FDecorNames.size() ? FDecorNames[FDecorChoice] : std::string();
}

bool TEditor::Open(int32_t ANumber, std::optional<TPoint> AView, std::string& Error) {
  // The play test runs on the document: opening one anew now would drop its unsaved edits.
  if (FSession.Playing()) {
    Error = cEdOpenDuringTest.Text();
    return false;
  }
  TEditLevel doc;
  if (!FSession.Read(ANumber, doc, Error)) return false;
  FDoc = std::move(doc);
  FUndo.Clear();
  FNumber = ANumber;
  FActive = true;
  FSession.Begin(ANumber);
  CancelTool();
  FTool = etCells;
  FPanel = epNone;
  FHint = true;
  FCloseAnswered = FCloseAfterLeave = false;
  FOpenAfter.reset();
  FButton = 0;
  FPanning = false;
  FProperties.Open(ANumber, TPoint{0, 0}, FSession.TrackNames());
  FCell = '#';
  FDecorNames = FSession.DecorNames();
  FDecorChoice = 0;
  FLooks.clear();
  FLookOf.clear();
  for (const std::string& name : FDecorNames) {
    // The first of two names that differ only in letter case is the one the game finds.
    FLookOf.emplace(UpperAscii(name), FLooks.size());
    FLooks.push_back(TEditSession::LookOf(name));
  }
  RefreshPalette();
  FView.SetScale(1, TPoint{0, 0});
  FView.SetLevelSize(FDoc.Width(), FDoc.Height());
  if (AView) {
    FView.SetScroll(*AView);
  } else {
    TPoint spawn{0, 0};
    for (int32_t y = 0; y < FDoc.Height(); ++y)
      for (int32_t x = 0; x < FDoc.Width(); ++x)
        if (FDoc.Cell(x, y) == '@') spawn = TPoint{32 * x + 16, 32 * y + 16};
    FView.CentreOn(spawn);
  }
  FMessage.clear();
  FMessageTicks = 0;
  const std::vector<std::string> unread = FDoc.ReadProblems(CurrentLanguage());
  if (!unread.empty()) {
    std::string text = cEdCouldNotRead.Text() + unread.front();
    if (unread.size() > 1) text += cEdMoreProblems.Text() + std::to_string(unread.size() - 1) + ")";
    Say(text, cReadProblemTicks);
  }
  // Keys held at the moment of opening (the E that opened it) are not presses.
  FKeys.HoldAllStale();
  Reload();
  return true;
}

void TEditor::Render() const {
  const TEditorScreen screen(*this);
  if (FSession.Playing()) screen.DrawPlayTest();
  else screen.Draw();
}

void TEditor::Say(const std::string& ACp1251, int32_t ATicks) {
  FMessage = ACp1251;
  FMessageTicks = ATicks;
}

bool TEditor::Edit(std::unique_ptr<TEditCommand> ACommand, bool AContinue) {
  if (!FUndo.Push(FDoc, std::move(ACommand), AContinue)) return false;
  Changed();
  return true;
}

ui::TListLayout TEditor::ListLayout(const TRect& AArea, int32_t AStep) {
  ui::TListLayout l;
  l.Area = AArea;
  l.Step = AStep;
  l.Wrap = false;
  return l;
}

void TEditor::ChooseCell(char ACell) {
  FCell = ACell;
  const auto at = std::find(FPalette.begin(), FPalette.end(), ACell);
  if (at != FPalette.end()) FPaletteList.Reveal(static_cast<size_t>(at - FPalette.begin()), FPalette.size());
}

void TEditor::ChooseTool(TToolId AId) {
  if (AId == FTool) return;
  CancelTool();
  FTool = AId;
}

void TEditor::CancelTool() {
  for (auto& tool : FTools) tool->Cancel();
  FButton = 0;
}

void TEditor::Changed() {
  FReload = true;
  FHint = false;
}

void TEditor::RefreshProblems() { FProblems = LevelProblems(FDoc.Lines(), FNumber, CurrentLanguage()); }

void TEditor::RefreshPalette() { FPalette = FDoc.PaletteCells(FNumber == 0); }

void TEditor::Reload() {
  FReload = false;
  RefreshProblems();
  FView.SetLevelSize(FDoc.Width(), FDoc.Height());
  RefreshPalette();
  FSession.Show(FDoc);
  FSession.PlaceCamera(FDoc, FView.Scroll());
}

void TEditor::Leave() {
  CancelTool();
  FSession.End();
  FActive = false;
  FPanel = epNone;
  FCloseAnswered = FCloseAfterLeave;
  if (OnLeave) OnLeave(FNumber);
}

bool TEditor::CloseRequested() {
  if (!FActive || FCloseAnswered) return true;
  if (FSession.Playing()) {
    FSession.StopPlayTest();
    EndPlayTest(TPlayTest::poLeft);
  }
  if (!FUndo.Changed()) return true;
  FCloseAfterLeave = true;
  FOpenAfter.reset();
  FPanel = epLeave;
  return false;
}

TToolEvent TEditor::PointerEvent() const {
  TToolEvent e;
  e.Level = FView.ToLevel(FPointer);
  e.Cell = FView.CellAt(FPointer);
  e.Shift = FKeys.Down(vkShift);
  e.Ctrl = FKeys.Down(vkControl);
  return e;
}

std::optional<TRect> TEditor::DragRectangle() const {
  return static_cast<const TBrushTool&>(*FTools[etCells]).DragRectangle();
}

int32_t TEditor::DraggedDecor() const { return static_cast<const TDecorTool&>(*FTools[etDecors]).Dragged(); }

TPoint TEditor::DraggedDecorPlace() const {
  return static_cast<const TDecorTool&>(*FTools[etDecors]).DraggedPlace();
}

std::optional<TRect> TEditor::Selection() const {
  return static_cast<const TSelectTool&>(*FTools[etSelect]).Selection();
}

bool TEditor::Pasting() const { return static_cast<const TSelectTool&>(*FTools[etSelect]).Pasting(); }

void TEditor::Update() {
  if (!FActive) return;
  FKeys.Poll();
  FPointer = TPoint{Input.MouseX.iState, Input.MouseY.iState};
  if (FMessageTicks > 0) --FMessageTicks;
  if (FSession.Playing()) {
    const bool stop = FKeys.Pressed(vkEscape) || (Input.Pause.bState && !Input.Pause.bStateOld);
    const TPlayTest::TOutcome outcome = FSession.TickPlayTest(stop, FReturnOnDeath);
    if (outcome != TPlayTest::poGoing) EndPlayTest(outcome);
    return;
  }
  FSession.TickNotices();
  const bool shift = FKeys.Down(vkShift), ctrl = FKeys.Down(vkControl);
  if (!TakesText() && Input.Language.isKeyUp()) {
    FSession.ToggleLanguage();
    RefreshProblems();
  }
  switch (FPanel) {
    case epLeave: UpdateLeavePrompt(); return;
    case epOpen: UpdateOpenPrompt(); return;
    case epKeepProof: UpdateKeepProofPrompt(); return;
    case epExport: UpdateExportPrompt(); return;
    default: break;
  }
  if (ctrl) {
    if (FKeys.Pressed(vkZ)) Undo(shift);
    if (FKeys.Pressed(vkY)) Undo(true);
    if (FKeys.Pressed(vkS)) Save();
    if (FKeys.Pressed(vkP)) SaveProof();
    if (FKeys.Pressed(vkO)) AskOpen();
    if (FKeys.Pressed(vkE)) AskExport();
    if (FPanel == epNone) UpdateCtrlEdits(shift);
    // Ctrl is often let go first: the S of Ctrl+S must not then scroll the view down.
    for (int key : {vkZ, vkY, vkS, vkP, vkO, vkE, vkC, vkX, vkV, vkLeft, vkRight, vkUp, vkDown}) FKeys.HoldStale(key);
    if (FPanel == epOpen || FPanel == epExport) return;
  }
  if (FPanel == epHelp) {
    if (FKeys.Pressed(vkF1) || FKeys.Pressed(vkEscape)) FPanel = epNone;
  } else if (FPanel == epProperties) {
    if (!ctrl && !FProperties.Update(*this, FKeys, ListInput())) FPanel = epNone;
  } else {
    UpdateEditingKeys(shift, ctrl);
    if (!FActive || FSession.Playing() || FPanel != epNone) return;
    UpdateMouse(shift, ctrl);
  }
  if (FReload) Reload();
  FSession.PlaceCamera(FDoc, FView.Scroll());
}

void TEditor::UpdateCtrlEdits(bool AShift) {
  // The selection's keys reach it from any tool: a paste starts it.
  auto& select = static_cast<TSelectTool&>(*FTools[etSelect]);
  const TToolEvent at = PointerEvent();
  if (FKeys.Pressed(vkC)) select.Key(*this, tkCopy, at);
  if (FKeys.Pressed(vkX)) select.Key(*this, tkCut, at);
  if (FKeys.Pressed(vkV)) {
    ChooseTool(etSelect);
    select.StartPaste(*this);
  }
  // Ctrl+arrow grows the level at that edge, Ctrl+Shift+arrow shrinks it there.
  const std::pair<int, TLevelEdge> edges[] = {{vkLeft, leLeft}, {vkUp, leTop}, {vkRight, leRight}, {vkDown, leBottom}};
  for (const auto& [key, edge] : edges)
    if (FKeys.Pressed(key)) ResizeAtEdge(*this, edge, AShift ? -1 : 1);
}

ui::TListInput TEditor::ListInput() const {
  ui::TListInput in;
  in.Pointer = FPointer;
  in.PointerMoved = Input.MouseX.isMoved() || Input.MouseY.isMoved();
  in.Click = FKeys.Released(vkLButton);
  in.Wheel = Input.MouseWheelDelta;
  in.Up = FKeys.Down(vkW) || FKeys.Down(vkUp);
  in.Down = FKeys.Down(vkS) || FKeys.Down(vkDown);
  in.Left = FKeys.Down(vkA) || FKeys.Down(vkLeft);
  in.Right = FKeys.Down(vkD) || FKeys.Down(vkRight);
  in.Choose = FKeys.Released(vkReturn) || FKeys.Released(vkSpace);
  in.Back = FKeys.Released(vkEscape);
  return in;
}

void TEditor::UpdateEditingKeys(bool AShift, bool ACtrl) {
  TEditTool& tool = *FTools[FTool];
  const TToolEvent at = PointerEvent();
  if (ACtrl) return;
  if (FKeys.Pressed(vkF1)) {
    FPanel = epHelp;
    FHint = false;
  }
  if (FKeys.Pressed(vkF2)) ChooseTool(FTool == etDecors ? etCells : etDecors);
  const std::pair<int, TToolId> toolKeys[] = {{vkB, etCells}, {vkK, etLine}, {vkF, etFill}, {vkI, etPick},
                                              {vkR, etSelect}};
  for (const auto& [key, id] : toolKeys)
    if (FKeys.Pressed(key)) ChooseTool(id);
  if (FKeys.Pressed(vkF3)) {
    CancelTool();
    FPanel = epProperties;
    FProperties.Open(FNumber, FPointer, FSession.TrackNames());
  }
  if (FKeys.Pressed(vkF5)) StartPlayTest(AShift);
  if (FSession.Playing()) return;
  if (FKeys.Pressed(vkF6)) {
    FReturnOnDeath = !FReturnOnDeath;
    Say((FReturnOnDeath ? cEdReturnOnDeathOn : cEdReturnOnDeathOff).Text());
  }
  if (FKeys.Pressed(vkG)) FGrid = !FGrid;
  if (FKeys.Pressed(vkTab)) FMinimap = !FMinimap;
  if (FKeys.Pressed(vkH)) FListFolded = !FListFolded;
  if (FKeys.Pressed(vkZ)) {
    FView.SetScale(TEditorView::NextScale(FView.Scale()), FPointer);
    Say(cEdScale.Text() + (FView.Scale() == 1 ? std::string("1") : "1/" + std::to_string(FView.Scale())));
  }
  if (FKeys.Pressed(vkDelete)) tool.Key(*this, tkDelete, at);
  for (int key = vk0; key <= vk9; ++key)
    if (FKeys.Pressed(key)) ChooseRow(static_cast<size_t>(key == vk0 ? 9 : key - vk1) + (AShift ? 10 : 0));
  const size_t count = ListCount();
  for (int step : {-1, 1}) {
    if (count == 0 || !FKeys.Pressed(step < 0 ? TEditorKeys::LeftBracket() : TEditorKeys::RightBracket())) continue;
    size_t i = FDecorChoice;
    if (tool.UsesCells()) {
      const auto at = std::find(FPalette.begin(), FPalette.end(), FCell);
      i = at == FPalette.end() ? 0 : static_cast<size_t>(at - FPalette.begin());
    }
    ChooseRow((i + count + static_cast<size_t>(step + static_cast<int>(count))) % count);
  }
  const int32_t step = AShift ? cFastScrollStep : cScrollStep;
  FView.ScrollBy(step * ((FKeys.Down(vkRight) || FKeys.Down(vkD)) - (FKeys.Down(vkLeft) || FKeys.Down(vkA))),
                 step * ((FKeys.Down(vkDown) || FKeys.Down(vkS)) - (FKeys.Down(vkUp) || FKeys.Down(vkW))));
  if (FKeys.Pressed(vkEscape)) {
    // Esc first drops what the tool has under way (a selection, a paste).
    if (tool.Key(*this, tkCancel, at)) return;
    if (FUndo.Changed()) {
      FOpenAfter.reset();
      FPanel = epLeave;
    } else {
      Leave();
    }
  }
}

void TEditor::UpdateLeavePrompt() {
  const std::optional<int32_t> next = FOpenAfter;
  if (FKeys.Pressed(vkEscape)) {
    FPanel = epNone;
    FCloseAfterLeave = false;
    FOpenAfter.reset();
  } else if (FKeys.Pressed(vkY)) {
    // A failed save says why and keeps the edits.
    if (!Save()) FPanel = epNone;
    else if (next) OpenOther(*next);
    else Leave();
  } else if (FKeys.Pressed(vkN)) {
    if (next) OpenOther(*next);
    else Leave();
  }
}

void TEditor::AskOpen() {
  CancelTool();
  FOpenPrompt.Open(FNumber);
  FPanel = epOpen;
}

void TEditor::UpdateOpenPrompt() {
  const std::vector<int32_t> numbers = FSession.LevelNumbers();
  switch (FOpenPrompt.Update(FKeys, numbers.empty() ? 0 : numbers.back())) {
    case TOpenPrompt::oaWaiting: return;
    case TOpenPrompt::oaCancel: FPanel = epNone; return;
    case TOpenPrompt::oaOpen: break;
  }
  if (FUndo.Changed()) {
    FOpenAfter = FOpenPrompt.Choice();
    FPanel = epLeave;
    return;
  }
  OpenOther(FOpenPrompt.Choice());
}

void TEditor::OpenOther(int32_t ANumber) {
  FSession.End();
  std::string error;
  const int32_t was = FNumber;
  if (!Open(ANumber, std::nullopt, error)) {
    // The level shown stays: open it again as it was saved.
    std::string again;
    Open(was, std::nullopt, again);
    Say(cEdCannotOpen.Text() + Utf8ToCp1251(error));
  }
}

void TEditor::UpdateKeepProofPrompt() {
  if (FKeys.Pressed(vkEscape) || FKeys.Pressed(vkN)) {
    FPanel = epNone;
  } else if (FKeys.Pressed(vkY)) {
    FPanel = epNone;
    // The run was of exactly this document: once it is saved, the run is its proof.
    if (Save()) SaveProof();
  }
}

bool TEditor::TakesText() const {
  return FActive && (Typing().has_value() || (FPanel == epOpen && FOpenPrompt.Typing().has_value()) ||
                     FPanel == epExport);
}

void TEditor::AskExport() {
  // What travels is the saved level with its proof: unsaved edits would not be in it.
  if (FUndo.Changed()) {
    Say(cEdExportUnsaved.Text());
    return;
  }
  CancelTool();
  FExport.Open(cEdExportDefaultTitle.Fill(CurrentLanguage(), {std::to_string(FNumber)}),
               Utf8ToCp1251(FSession.RememberedAuthor()));
  FPanel = epExport;
}

void TEditor::UpdateExportPrompt() {
  const TExportPrompt::TResult r = FExport.Update(FKeys);
  if (r == TExportPrompt::erGoing) return;
  FPanel = epNone;
  FKeys.HoldAllStale();
  if (r == TExportPrompt::erCancel) return;
  const TEditSession::TExport done = FSession.Export(Cp1251ToUtf8(FExport.Title), Cp1251ToUtf8(FExport.Author));
  // The proof ran on the game's records: the document is shown afresh.
  Reload();
  Say(Utf8ToCp1251(done.Line), cExitMessageTicks);
}

void TEditor::ChooseRow(size_t AIndex) {
  if (FTools[FTool]->UsesCells()) {
    if (AIndex < FPalette.size()) ChooseCell(FPalette[AIndex]);
  } else if (AIndex < FDecorNames.size()) {
    FDecorChoice = AIndex;
    FDecorList.Reveal(AIndex, FDecorNames.size());
  }
}

void TEditor::UpdateMouse(bool AShift, bool ACtrl) {
  // The middle button pans; a click of it that does not move is the eyedropper.
  if (FPanning) {
    if (FKeys.Down(vkMButton)) {
      const TPoint d = Minus(FPanFrom, FPointer);
      if (std::abs(d.X) > cPanSlack || std::abs(d.Y) > cPanSlack) FPanMoved = true;
      if (FPanMoved) FView.SetScroll(TPoint{FPanScroll.X + d.X * FView.Scale(), FPanScroll.Y + d.Y * FView.Scale()});
    } else {
      FPanning = false;
      if (!FPanMoved) PickCell(*this, FView.CellAt(FPanFrom));
    }
  } else if (FKeys.Pressed(vkMButton)) {
    FPanning = true;
    FPanMoved = false;
    FPanFrom = FPointer;
    FPanScroll = FView.Scroll();
  }
  const size_t count = ListCount();
  const bool overList = OverList();
  const int32_t notches = (Input.MouseWheelDelta > 0) - (Input.MouseWheelDelta < 0);
  if (notches != 0 && !overList) {
    if (AShift) FView.ScrollBy(-notches * 64, 0);
    else FView.ScrollBy(0, -notches * 64);
  }
  TEditTool& tool = *FTools[FTool];
  TToolEvent at = PointerEvent();
  if (FButton != 0) {
    at.Button = FButton;
    if (FKeys.Down(FButton == 1 ? vkLButton : vkRButton)) {
      FHeldAt = at;
      tool.Drag(*this, at);
    } else {
      FButton = 0;
      // The button went up somewhere along the pointer's last move: the edit ends on the place
      // it was last seen held over.
      tool.Release(*this, FHeldAt);
    }
    return;
  }
  const int pressed = FKeys.Pressed(vkLButton) ? 1 : FKeys.Pressed(vkRButton) ? 2 : 0;
  if (FMinimap) {
    // A click on the level map brings that place to the middle of the screen.
    const TEditorScreen::TMapPlace m = TEditorScreen::MapPlace(FDoc.Width(), FDoc.Height());
    if (pressed == 1)
      FView.SetScroll(TPoint{(FPointer.X - m.Left) * 32 / m.Cell - 320 * FView.Scale(),
                             (FPointer.Y - m.Top) * 32 / m.Cell - 240 * FView.Scale()});
    return;
  }
  if (overList) {
    // The list takes the pointer as every list of the game does: hover, wheel, click.
    ui::TListInput in = ListInput();
    in.Up = in.Down = in.Left = in.Right = in.Choose = in.Back = false;
    if (List().Update(in, count).Chosen) ChooseRow(List().Selected());
    return;
  }
  // The top and bottom lines are no part of the level: a click there starts nothing.
  if (FPointer.Y < csTopLine || FPointer.Y >= csBottomLine) return;
  if (ACtrl && !(AShift && FTool == etCells)) return;
  if (pressed == 0) {
    tool.Hover(*this, at);
    return;
  }
  FButton = pressed;
  at.Button = pressed;
  FHeldAt = at;
  tool.Press(*this, at);
  // A click shorter than a tick is seen already let go.
  if (!FKeys.Down(pressed == 1 ? vkLButton : vkRButton)) {
    FButton = 0;
    tool.Release(*this, at);
  }
}

void TEditor::Undo(bool ARedo) {
  // A stroke under way ends here: its later cells must not join a step from before it.
  CancelTool();
  const TLanguage language = CurrentLanguage();
  const std::string what = ARedo ? FUndo.RedoDescription(language) : FUndo.UndoDescription(language);
  if (!(ARedo ? FUndo.Redo(FDoc) : FUndo.Undo(FDoc))) {
    Say((ARedo ? cEdNothingToRedo : cEdNothingToUndo).Text());
    return;
  }
  Say((ARedo ? cEdRedone : cEdUndone).Text() + what);
  Changed();
}

bool TEditor::Save() {
  const std::string error = FSession.Save(FDoc.Save());
  if (!error.empty()) {
    Say(cEdSaveFailed.Text() + Utf8ToCp1251(error));
    return false;
  }
  FUndo.MarkSaved();
  Say(cEdSaved.Text());
  return true;
}

void TEditor::SaveProof() {
  const TPlayTest& test = FSession.PlayTest();
  if (test.Proof().empty()) {
    Say(cEdNoProof.Text());
    return;
  }
  // The proof holds for the level the game reads without the editor's copy: the saved one.
  const std::optional<std::string> saved = FSession.SavedBytes();
  if (!saved || *saved != test.ProofLevel()) {
    // A run of the unsaved document is kept by saving that document first.
    if (FDoc.Save() == test.ProofLevel()) {
      FPanel = epKeepProof;
      return;
    }
    Say(cEdProofStale.Text());
    return;
  }
  const std::string error = FSession.SaveProof(test.Proof());
  if (!error.empty()) Say(cEdSaveFailed.Text() + Utf8ToCp1251(error));
  else Say(cEdProofSaved.Text() + Utf8ToCp1251(LevelResName(FNumber) + ".proof"));
}

void TEditor::StartPlayTest(bool AFromPointer) {
  std::optional<TPoint> feet;
  if (AFromPointer) {
    const TPoint cell = FView.CellAt(FPointer);
    if (!FDoc.InGrid(cell.X, cell.Y)) {
      Say(cEdOutsideGrid.Text());
      return;
    }
    // A hero started inside rock is stuck there: that is never the test that was meant.
    const TCellKind* kind = FindCellKind(FDoc.Cell(cell.X, cell.Y));
    if (kind && !kind->HeroMayStand) {
      Say(cEdPointerOnWall.Text());
      return;
    }
    feet = SpawnPointOfCell(cell.X, cell.Y);
  } else {
    bool spawn = false;
    for (int32_t y = 0; y < FDoc.Height() && !spawn; ++y)
      for (int32_t x = 0; x < FDoc.Width() && !spawn; ++x) {
        const TCellKind* kind = FindCellKind(FDoc.Cell(x, y));
        spawn = kind && kind->Thing == ctSpawn;
      }
    if (!spawn) {
      Say(cEdNoSpawn.Text());
      return;
    }
  }
  if (!GridSizeProblem(FDoc.Width(), FDoc.Height()).empty()) return;
  CancelTool();
  FPanning = false;
  FHint = false;
  // A run of unsaved edits can only become a proof once they are saved: said before it starts.
  if (FUndo.Changed()) Say(cEdUnsavedRun.Text(), cExitMessageTicks);
  // Seeded from the clock like a recorded demo; the proof names the seed.
  FSession.StartPlayTest(FDoc.Save(), static_cast<uint32_t>(platform::PerformanceCounter()), feet);
}

void TEditor::EndPlayTest(TPlayTest::TOutcome AOutcome) {
  switch (AOutcome) {
    case TPlayTest::poExit: {
      const bool saved = !FUndo.Changed();
      Say(cEdReachedExit.Text() + FormatTicks(FSession.PlayTest().ProofTicks()) +
              (saved ? cEdProofHint : cEdProofHintUnsaved).Text(),
          cExitMessageTicks);
      break;
    }
    case TPlayTest::poDied: Say(cEdDied.Text()); break;
    default: Say(cEdBackFromTest.Text()); break;
  }
  FKeys.HoldAllStale();
  Reload();
}
