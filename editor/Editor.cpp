#include "editor/Editor.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "editor/DecorEdit.h"
#include "editor/EditorScreen.h"
#include "editor/EditorTexts.h"
#include "editor/LevelSave.h"
#include "editor/PaintCells.h"
#include "editor/ResizeLevel.h"
#include "editor/SetLevelKey.h"
#include "engine/Input.h"
#include "engine/LevelFile.h"
#include "engine/Notice.h"
#include "engine/Random.h"
#include "engine/Storage.h"
#include "engine/Text.h"
#include "game/CellKinds.h"
#include "game/Decors.h"
#include "game/Game.h"
#include "game/Level.h"
#include "game/RunTimer.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Keys.h"
#include "render/Camera.h"
#include "render/OGL.h"
#include "engine/Sequence.h"

TEditor Editor;

namespace {

// What the file held that the game could not read stays on screen for a minute.
constexpr int32_t cReadProblemTicks = 3600;
// A run to the exit is said for twenty seconds: the player may look away while it ends.
constexpr int32_t cExitMessageTicks = 1200;
constexpr int32_t cScrollStep = 8, cFastScrollStep = 32;
constexpr size_t cMaxTyped = 6;
// What a menu door can lead to; the first, none, leaves the door shut.
const char* const cTriggerWords[] = {"", "%NewGame", "%Continue", "%Intro", "%Exit"};

int LeftBracketKey() {
  static const int key = platform::KeyOfName("[");
  return key;
}

int RightBracketKey() {
  static const int key = platform::KeyOfName("]");
  return key;
}

// Every key the editor reads, polled once a tick.
const std::vector<int>& WatchedKeys() {
  static const std::vector<int> keys = [] {
    std::vector<int> k = {vkLButton, vkRButton, vkMButton, vkBack, vkTab, vkReturn, vkShift, vkControl, vkEscape,
                          vkSpace, vkPrior, vkNext, vkLeft, vkUp, vkRight, vkDown, vkDelete};
    for (int c = vk0; c <= vk9; ++c) k.push_back(c);
    for (int c = vkA; c <= vkZ; ++c) k.push_back(c);
    for (int c = vkF1; c <= vkF12; ++c) k.push_back(c);
    for (int c : {LeftBracketKey(), RightBracketKey()})
      if (c > 0 && c < 512) k.push_back(c);
    return k;
  }();
  return keys;
}

TPoint Minus(TPoint A, TPoint B) { return TPoint{A.X - B.X, A.Y - B.Y}; }
TPoint Plus(TPoint A, TPoint B) { return TPoint{A.X + B.X, A.Y + B.Y}; }

// The cells of the straight line from A to B, both included: a fast stroke leaves no gaps.
std::vector<TPoint> CellLine(TPoint A, TPoint B) {
  std::vector<TPoint> cells;
  const int32_t dx = std::abs(B.X - A.X), dy = -std::abs(B.Y - A.Y);
  const int32_t sx = A.X < B.X ? 1 : -1, sy = A.Y < B.Y ? 1 : -1;
  int32_t err = dx + dy;
  for (TPoint p = A;;) {
    cells.push_back(p);
    if (p == B) break;
    const int32_t e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      p.X += sx;
    }
    if (e2 <= dx) {
      err += dx;
      p.Y += sy;
    }
  }
  return cells;
}

TThemeColorKey ColorOfRow(TEditor::TProperty ARow) {
  if (ARow <= TEditor::prBackB) return tcBackWall;
  if (ARow <= TEditor::prSideB) return tcSideWall;
  return tcPlatform;
}

uint8_t& Channel(TRGBA& AColor, TEditor::TProperty ARow) {
  switch ((ARow - TEditor::prBackR) % 3) {
    case 0: return AColor.R;
    case 1: return AColor.G;
    default: return AColor.B;
  }
}

void PlaceCamera(const TEditorView& AView, const TEditLevel& ADoc) {
  Camera.Width = ADoc.Width() * TEditorView::csCell;
  Camera.Height = ADoc.Height() * TEditorView::csCell;
  Camera.HitBox = TRect{-320, -240, 320, 240};
  Camera.CurrentPoint = Plus(AView.Scroll(), TPoint{320, 240});
  Camera.SetTargetPoint(Camera.CurrentPoint);
}

TEditor::TDecorLook LookOf(const std::string& AName) {
  TEditor::TDecorLook look;
  const TSequence seq = TSequence::Create(AName);
  if (!seq.Items || seq.Items->size() < 2) return look;
  const TSequenceItem& first = (*seq.Items)[1];
  look.Offset = TPoint{first.X, first.Y};
  if (!OGL || first.SpriteID <= 0 || static_cast<size_t>(first.SpriteID) >= OGL->Sprites().Items.size()) return look;
  // The atlas entry is packed: its fields are copied out before use.
  const TSpriteItem& sprite = OGL->Sprites().Items[static_cast<size_t>(first.SpriteID)];
  const int32_t width = sprite.Width, height = sprite.Height;
  look.Sprite = first.SpriteID;
  look.Width = std::max(1, width);
  look.Height = std::max(1, height);
  return look;
}

}  // namespace

const TEditor::TDecorLook& TEditor::Look(const std::string& AName) const {
  static const TDecorLook none;
  for (size_t i = 0; i < FDecorNames.size() && i < FLooks.size(); ++i)
    if (SameText(FDecorNames[i], AName)) return FLooks[i];
  return none;
}

TRect TEditor::DecorBox(const std::string& AName, TPoint AAt) const {
  const TDecorLook& look = Look(AName);
  const TPoint p = Plus(AAt, look.Offset);
  return TRect{p.X, p.Y, p.X + look.Width, p.Y + look.Height};
}

bool TEditor::Open(int32_t ANumber, std::optional<TPoint> AView, std::string& Error) {
  if (!Storage) return false;
  const std::string resName = LevelResName(ANumber);
  Storage->ClearOverride(resName);
  TEditLevel doc;
  // A mod file the game refused (a grid beyond the limits) is not a missing level: saving a new
  // one over it unasked would lose it.
  const std::string modFile = LevelSavePath(*Storage, ANumber);
  std::string bytes, why;
  const bool found = Storage->HasRes(resName);  // the mod folder checks its file here
  const bool refused = !modFile.empty() && Storage->ModFileOf(resName).empty() &&
                       platform::ReadWholeFile(modFile, TModFolder::csMaxFileSize, bytes, why) ==
                           platform::TFileRead::Read;
  if (refused) {
    if (!doc.Load(bytes, Error)) {
      Error = modFile + ": " + Error;
      return false;
    }
  } else if (found) {
    if (!doc.LoadFromStorage(*Storage, ANumber, Error)) return false;
  } else {
    doc = TEditLevel::NewLevel(20, 15);
  }
  FDoc = doc;
  FUndo.Clear();
  FNumber = ANumber;
  FActive = true;
  FTool = etCells;
  FPanel = epNone;
  FHint = true;
  FCloseAnswered = FCloseAfterLeave = false;
  FButton = 0;
  FPanning = false;
  FDragDecor = -1;
  FTyping.reset();
  FProperty = prWidth;
  FCell = '#';
  FDecorNames = Storage->ResourceNamesEndingWith(".dec");
  FDecorChoice = 0;
  FLooks.clear();
  for (const std::string& name : FDecorNames) FLooks.push_back(LookOf(name));
  RefreshPalette();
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
  PollKeys();
  FKeysOld = FKeysNow;
  Reload();
  return true;
}

void TEditor::Render() const {
  const TEditorScreen screen(*this);
  if (FPlayTest.Active()) screen.DrawPlayTest();
  else screen.Draw();
}

bool TEditor::Pressed(int AKey) const {
  const size_t k = static_cast<size_t>(AKey) & 511;
  return Down(AKey) && !FKeysOld[k];
}

void TEditor::PollKeys() {
  FKeysOld = FKeysNow;
  for (int key : WatchedKeys()) {
    const size_t k = static_cast<size_t>(key) & 511;
    FKeysNow[k] = platform::KeyDown(key);
    if (!FKeysNow[k]) FKeysStale[k] = false;
  }
}

void TEditor::Say(const std::string& ACp1251, int32_t ATicks) {
  FMessage = ACp1251;
  FMessageTicks = ATicks;
}

void TEditor::Changed() {
  FReload = true;
  FHint = false;
}

void TEditor::RefreshProblems() { FProblems = LevelProblems(FDoc.Lines(), FNumber, CurrentLanguage()); }

void TEditor::RefreshPalette() { FPalette = FDoc.PaletteCells(FNumber == 0); }

void TEditor::Reload() {
  FReload = false;
  const std::string bytes = FDoc.Save();
  RefreshProblems();
  FView.SetLevelSize(FDoc.Width(), FDoc.Height());
  RefreshPalette();
  if (Storage && GridSizeProblem(FDoc.Width(), FDoc.Height()).empty()) {
    // The game's own loader reads the document, as a play test will.
    Storage->SetOverride(LevelResName(FNumber), bytes);
    TheGame.RecordProgress = false;
    Rng.Seed(csShowSeed);
    Level.Load(FNumber);
    Decors.ShowFirstFrames();
  }
  PlaceCamera(FView, FDoc);
}

void TEditor::Leave() {
  FPlayTest.Stop();
  FActive = false;
  FPanel = epNone;
  if (Storage) Storage->ClearOverride(LevelResName(FNumber));
  TheGame.RecordProgress = true;
  FCloseAnswered = FCloseAfterLeave;
  if (OnLeave) OnLeave(FNumber);
}

bool TEditor::CloseRequested() {
  if (!FActive || FCloseAnswered) return true;
  if (FPlayTest.Active()) {
    FPlayTest.Stop();
    EndPlayTest(TPlayTest::poLeft);
  }
  if (!FUndo.Changed()) return true;
  FCloseAfterLeave = true;
  FPanel = epLeave;
  return false;
}

std::optional<TRect> TEditor::DragRectangle() const {
  if (FButton == 0 || !FRectangle) return std::nullopt;
  const TPoint c = FView.CellAt(FPointer);
  return TRect{std::min(FRectStart.X, c.X), std::min(FRectStart.Y, c.Y), std::max(FRectStart.X, c.X),
               std::max(FRectStart.Y, c.Y)};
}

void TEditor::Update() {
  if (!FActive) return;
  PollKeys();
  FPointer = TPoint{Input.MouseX.iState, Input.MouseY.iState};
  if (FPlayTest.Active()) {
    const bool stop = Pressed(vkEscape) || (Input.Pause.bState && !Input.Pause.bStateOld);
    const TPlayTest::TOutcome outcome = FPlayTest.Tick(stop, FReturnOnDeath);
    if (outcome != TPlayTest::poGoing) EndPlayTest(outcome);
    return;
  }
  TickNotice();
  if (FMessageTicks > 0) --FMessageTicks;
  const bool shift = Down(vkShift), ctrl = Down(vkControl);
  if (!FTyping && Input.Language.isKeyUp()) {
    TheGame.ToggleLanguage();
    RefreshProblems();
  }

  if (FPanel == epLeave) {
    UpdateLeavePrompt();
    return;
  }
  if (ctrl) {
    if (Pressed(vkZ)) Undo(shift);
    if (Pressed(vkY)) Undo(true);
    if (Pressed(vkS)) Save();
    if (Pressed(vkP)) SaveProof();
    // Ctrl is often let go first: the S of Ctrl+S must not then scroll the view down.
    for (int key : {vkZ, vkY, vkS, vkP})
      if (Down(key)) FKeysStale[static_cast<size_t>(key) & 511] = true;
  }
  if (FPanel == epHelp) {
    if (Pressed(vkF1) || Pressed(vkEscape)) FPanel = epNone;
  } else if (FPanel == epProperties) {
    if (!ctrl) UpdateProperties(shift);
  } else {
    if (!ctrl) {
      if (Pressed(vkF1)) {
        FPanel = epHelp;
        FHint = false;
      }
      if (Pressed(vkF2)) FTool = FTool == etCells ? etDecors : etCells;
      if (Pressed(vkF3)) {
        FPanel = epProperties;
        FTyping.reset();
      }
      if (Pressed(vkF5)) StartPlayTest(shift);
      if (FPlayTest.Active()) return;
      if (Pressed(vkF6)) {
        FReturnOnDeath = !FReturnOnDeath;
        Say((FReturnOnDeath ? cEdReturnOnDeathOn : cEdReturnOnDeathOff).Text());
      }
      if (Pressed(vkG)) FGrid = !FGrid;
      if (Pressed(vkTab)) FMinimap = !FMinimap;
      for (int key = vk0; key <= vk9; ++key)
        if (Pressed(key)) ChooseCell(static_cast<size_t>(key == vk0 ? 9 : key - vk1) + (shift ? 10 : 0));
      const bool cells = FTool == etCells;
      const size_t count = cells ? FPalette.size() : FDecorNames.size();
      for (int step : {-1, 1}) {
        if (!Pressed(step < 0 ? LeftBracketKey() : RightBracketKey())) continue;
        if (count == 0) continue;
        if (cells) {
          const auto at = std::find(FPalette.begin(), FPalette.end(), FCell);
          const size_t i = at == FPalette.end() ? 0 : static_cast<size_t>(at - FPalette.begin());
          ChooseCell((i + count + static_cast<size_t>(step + static_cast<int>(count))) % count);
        } else {
          FDecorChoice = (FDecorChoice + count + static_cast<size_t>(step + static_cast<int>(count))) % count;
          FDecorList.Reveal(FDecorChoice, count);
        }
      }
      const int32_t step = shift ? cFastScrollStep : cScrollStep;
      FView.ScrollBy(step * ((Down(vkRight) || Down(vkD)) - (Down(vkLeft) || Down(vkA))),
                     step * ((Down(vkDown) || Down(vkS)) - (Down(vkUp) || Down(vkW))));
      if (Pressed(vkEscape)) {
        if (FUndo.Changed()) FPanel = epLeave;
        else Leave();
        if (!FActive) return;
      }
    }
    UpdateMouse(shift, ctrl);
  }
  if (FReload) Reload();
  PlaceCamera(FView, FDoc);
}

void TEditor::UpdateLeavePrompt() {
  if (Pressed(vkEscape)) {
    FPanel = epNone;
    FCloseAfterLeave = false;
  } else if (Pressed(vkY)) {
    Save();
    if (!FUndo.Changed()) Leave();
    else FPanel = epNone;  // the save failed and says why; the edits stay
  } else if (Pressed(vkN)) {
    Leave();
  }
}

void TEditor::UpdateProperties(bool AShift) {
  if (FTyping) {
    for (int key = vk0; key <= vk9; ++key)
      if (Pressed(key) && FTyping->size() < cMaxTyped) FTyping->push_back(static_cast<char>('0' + key - vk0));
    if (Pressed(vkBack) && !FTyping->empty()) FTyping->pop_back();
    if (Pressed(vkEscape)) FTyping.reset();
    if (Pressed(vkReturn)) {
      int64_t value = 0;
      if (ParseDecimal(*FTyping, 0, 999999, value)) ApplyProperty(FProperty, value);
      FTyping.reset();
    }
    return;
  }
  if (Pressed(vkEscape) || Pressed(vkF3)) {
    FPanel = epNone;
    return;
  }
  const int32_t rows = PropertyRows();
  if (FProperty >= rows) FProperty = prWidth;
  if (Pressed(vkW) || Pressed(vkUp)) FProperty = static_cast<TProperty>((FProperty + rows - 1) % rows);
  if (Pressed(vkS) || Pressed(vkDown)) FProperty = static_cast<TProperty>((FProperty + 1) % rows);
  const int32_t step = (Pressed(vkD) || Pressed(vkRight)) - (Pressed(vkA) || Pressed(vkLeft));
  if (FProperty >= prTrig1) {
    // A door leads where its word says: the words the menu knows, stepped through.
    const int32_t digit = FProperty - prTrig1 + 1;
    const std::string word = Trim(FDoc.Trigger(digit));
    int32_t at = 0;
    for (size_t i = 0; i < std::size(cTriggerWords); ++i)
      if (SameText(word, cTriggerWords[i])) at = static_cast<int32_t>(i);
    const int32_t count = static_cast<int32_t>(std::size(cTriggerWords));
    if (step != 0 && FUndo.Push(FDoc, TSetLevelKey::Trigger(digit, cTriggerWords[(at + step + count) % count])))
      Changed();
    return;
  }
  const int64_t current = StrToIntDef(PropertyValue(FProperty), 0);
  if (FProperty == prKillEmAll) {
    if (step != 0 || Pressed(vkReturn) || Pressed(vkSpace)) ApplyProperty(prKillEmAll, FDoc.KillEmAll() ? 0 : 1);
    return;
  }
  if (step != 0) ApplyProperty(FProperty, current + step * (AShift ? 16 : 1));
  if (Pressed(vkReturn)) FTyping = std::string();
}

std::string TEditor::PropertyValue(TProperty ARow) const {
  switch (ARow) {
    case prWidth: return std::to_string(FDoc.Width());
    case prHeight: return std::to_string(FDoc.Height());
    case prKillEmAll: return (FDoc.KillEmAll() ? cEdYes : cEdNo).Text();
    default: {
      if (ARow >= prTrig1) {
        const std::string word = Trim(FDoc.Trigger(ARow - prTrig1 + 1));
        return word.empty() ? std::string("-") : word;
      }
      TRGBA color = FDoc.ThemeColor(ColorOfRow(ARow));
      return std::to_string(Channel(color, ARow));
    }
  }
}

void TEditor::ApplyProperty(TProperty ARow, int64_t AValue) {
  bool done = false;
  if (ARow == prWidth || ARow == prHeight) {
    const int64_t w = ARow == prWidth ? AValue : FDoc.Width();
    const int64_t h = ARow == prHeight ? AValue : FDoc.Height();
    const std::string problem = TEditLevel::SizeProblem(w, h, CurrentLanguage());
    if (!problem.empty()) {
      Say(cEdSizeRefused.Text() + Utf8ToCp1251(problem));
      return;
    }
    done = FUndo.Push(FDoc, TResizeLevel(static_cast<int32_t>(w), static_cast<int32_t>(h)));
  } else if (ARow == prKillEmAll) {
    done = FUndo.Push(FDoc, TSetLevelKey::KillEmAll(AValue != 0));
  } else {
    TRGBA color = FDoc.ThemeColor(ColorOfRow(ARow));
    Channel(color, ARow) = static_cast<uint8_t>(std::clamp<int64_t>(AValue, 0, 255));
    done = FUndo.Push(FDoc, TSetLevelKey::ThemeColor(ColorOfRow(ARow), color));
  }
  if (done) Changed();
}

void TEditor::ChooseCell(size_t AIndex) {
  if (AIndex >= FPalette.size()) return;
  FCell = FPalette[AIndex];
  FPaletteList.Reveal(AIndex, FPalette.size());
}

void TEditor::UpdateMouse(bool AShift, bool ACtrl) {
  if (FPanning) {
    if (Down(vkMButton)) FView.SetScroll(Plus(FPanScroll, Minus(FPanFrom, FPointer)));
    else FPanning = false;
  } else if (Pressed(vkMButton)) {
    FPanning = true;
    FPanFrom = FPointer;
    FPanScroll = FView.Scroll();
  }
  const TEditorList& list = FTool == etCells ? FPaletteList : FDecorList;
  const size_t count = FTool == etCells ? FPalette.size() : FDecorNames.size();
  const int32_t notches = (Input.MouseWheelDelta > 0) - (Input.MouseWheelDelta < 0);
  const bool overList = list.Contains(FPointer) && !FMinimap;
  if (notches != 0) {
    if (overList) (FTool == etCells ? FPaletteList : FDecorList).ScrollBy(-notches * 3, count);
    else if (AShift) FView.ScrollBy(-notches * 64, 0);
    else FView.ScrollBy(0, -notches * 64);
  }
  if (ACtrl) return;
  const bool idle = FButton == 0 && FDragDecor < 0;
  if (idle && FMinimap) {
    // A click on the level map brings that place to the middle of the screen.
    const TEditorScreen::TMapPlace m = TEditorScreen::MapPlace(FDoc.Width(), FDoc.Height());
    if (Pressed(vkLButton))
      FView.SetScroll(TPoint{(FPointer.X - m.Left) * 32 / m.Cell - 320, (FPointer.Y - m.Top) * 32 / m.Cell - 240});
    return;
  }
  if (idle && overList) {
    if (Pressed(vkLButton)) {
      const int32_t row = list.RowAt(FPointer, count);
      if (row >= 0 && FTool == etCells) ChooseCell(static_cast<size_t>(row));
      if (row >= 0 && FTool == etDecors) FDecorChoice = static_cast<size_t>(row);
    }
    return;
  }
  // The top and bottom lines are no part of the level: a click there starts nothing.
  if (idle && (FPointer.Y < csTopLine || FPointer.Y >= csBottomLine)) return;
  if (FTool == etCells) UpdateCells(AShift);
  else UpdateDecors(AShift);
}

void TEditor::UpdateCells(bool AShift) {
  const TPoint cell = FView.CellAt(FPointer);
  if (FButton == 0) {
    FButton = Pressed(vkLButton) ? 1 : Pressed(vkRButton) ? 2 : 0;
    if (FButton == 0) return;
    FRectangle = AShift;
    FRectStart = cell;
    FRectEnd = TPoint{-1, -1};
    FLastCell = TPoint{-1, -1};
    FStrokeStarted = false;
  }
  const bool held = Down(FButton == 1 ? vkLButton : vkRButton);
  const char paint = FButton == 1 ? FCell : '.';
  if (FRectangle) {
    if (held) {
      FRectEnd = cell;
      return;
    }
    FButton = 0;
    // The button went up somewhere along the pointer's last move: the corner is the cell it
    // was last seen held over, not wherever the pointer went after.
    const TPoint end = FRectEnd.X < 0 ? cell : FRectEnd;
    if (FUndo.Push(FDoc, TPaintCells::Rectangle(FRectStart.X, FRectStart.Y, end.X, end.Y, paint, FDoc))) Changed();
    return;
  }
  // Likewise a stroke ends where the button was last held; only a click shorter than a tick
  // paints on the tick it is seen let go.
  if (!held && FLastCell.X >= 0) {
    FButton = 0;
    return;
  }
  if (cell != FLastCell) {
    TPaintCells stroke;
    for (const TPoint& p : FLastCell.X < 0 ? std::vector<TPoint>{cell} : CellLine(FLastCell, cell))
      stroke.Add(p.X, p.Y, paint);
    // One stroke is one undo step, but never joined to the edit before it.
    if (FUndo.Push(FDoc, std::move(stroke), FStrokeStarted)) {
      FStrokeStarted = true;
      Changed();
    }
    FLastCell = cell;
  }
  if (!held) FButton = 0;
}

int32_t TEditor::DecorAt(TPoint AScreen) const {
  const TPoint p = FView.ToLevel(AScreen);
  const std::vector<TEditDecor>& decors = FDoc.Decors();
  for (size_t i = decors.size(); i-- > 0;) {
    const TRect box = DecorBox(decors[i].Name, TPoint{decors[i].X, decors[i].Y});
    if (p.X >= box.Left && p.X < box.Right && p.Y >= box.Top && p.Y < box.Bottom) return static_cast<int32_t>(i);
  }
  return -1;
}

void TEditor::UpdateDecors(bool AShift) {
  const TPoint at = FView.ToLevel(FPointer);
  if (FDragDecor >= 0) {
    FDragPlace = TEditorView::Snap(Minus(at, FDragOffset), AShift);
    if (Down(vkLButton)) return;
    if (FUndo.Push(FDoc, TDecorEdit::Move(static_cast<size_t>(FDragDecor), FDragPlace.X, FDragPlace.Y))) Changed();
    FDragDecor = -1;
    return;
  }
  if (Pressed(vkDelete)) {
    const int32_t i = DecorAt(FPointer);
    if (i >= 0 && FUndo.Push(FDoc, TDecorEdit::Remove(static_cast<size_t>(i)))) Changed();
  }
  if (!Pressed(vkLButton)) return;
  const int32_t i = DecorAt(FPointer);
  if (i >= 0) {
    const TEditDecor& d = FDoc.Decors()[static_cast<size_t>(i)];
    FDragDecor = i;
    FDragOffset = Minus(at, TPoint{d.X, d.Y});
    FDragPlace = TPoint{d.X, d.Y};
  } else if (FDecorChoice < FDecorNames.size()) {
    const TPoint place = TEditorView::Snap(at, AShift);
    if (FUndo.Push(FDoc, TDecorEdit::Add(TEditDecor{FDecorNames[FDecorChoice], place.X, place.Y}))) Changed();
  }
}

void TEditor::Undo(bool ARedo) {
  // A stroke under way ends here: its later cells must not join a step from before it.
  FButton = 0;
  FStrokeStarted = false;
  FDragDecor = -1;
  const std::string what = ARedo ? FUndo.RedoDescription() : FUndo.UndoDescription();
  if (!(ARedo ? FUndo.Redo(FDoc) : FUndo.Undo(FDoc))) {
    Say((ARedo ? cEdNothingToRedo : cEdNothingToUndo).Text());
    return;
  }
  Say((ARedo ? cEdRedone : cEdUndone).Text() + Utf8ToCp1251(what));
  Changed();
}

void TEditor::Save() {
  if (!Storage) return;
  const std::string error = SaveLevelFile(*Storage, FNumber, FDoc.Save(), CurrentLanguage());
  if (!error.empty()) {
    Say(cEdSaveFailed.Text() + Utf8ToCp1251(error));
    return;
  }
  FUndo.MarkSaved();
  Say(cEdSaved.Text());
}

void TEditor::SaveProof() {
  if (!Storage) return;
  if (FPlayTest.Proof().empty()) {
    Say(cEdNoProof.Text());
    return;
  }
  // The proof holds for the level the game reads without the editor's copy: the saved one.
  const std::string resName = LevelResName(FNumber);
  Storage->ClearOverride(resName);
  TMemoryStream ms;
  const bool found = Storage->GetRes(resName, ms);
  Storage->SetOverride(resName, FDoc.Save());
  if (!found || std::string(ms.Data.begin(), ms.Data.end()) != FPlayTest.ProofLevel()) {
    Say(cEdProofStale.Text());
    return;
  }
  const std::string error = SaveLevelProof(*Storage, FNumber, FPlayTest.Proof(), CurrentLanguage());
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
  // The play test loads the level itself; it only has to read this tick's edits too. The
  // editor's own view is loaded again when the test ends.
  const std::string bytes = FDoc.Save();
  if (Storage) Storage->SetOverride(LevelResName(FNumber), bytes);
  FButton = 0;
  FDragDecor = -1;
  FPanning = false;
  FHint = false;
  // Seeded from the clock like a recorded demo; the proof names the seed.
  FPlayTest.Start(FNumber, bytes, static_cast<uint32_t>(platform::PerformanceCounter()), feet);
}

void TEditor::EndPlayTest(TPlayTest::TOutcome AOutcome) {
  switch (AOutcome) {
    case TPlayTest::poExit:
      Say(cEdReachedExit.Text() + FormatTicks(FPlayTest.ProofTicks()) + cEdProofHint.Text(), cExitMessageTicks);
      break;
    case TPlayTest::poDied: Say(cEdDied.Text()); break;
    default: Say(cEdBackFromTest.Text()); break;
  }
  FKeysStale = FKeysNow;
  Reload();
}
