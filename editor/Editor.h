#pragma once
// The level editor: one level's document, its undo history, the view and the tools, worked by
// the mouse and the keys on the game's 640 x 480 screen. The level is shown by loading the
// document into the game's own level and drawing it as the game does; a play test runs the
// game itself on the document.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "editor/EditLevel.h"
#include "editor/EditorList.h"
#include "editor/EditorView.h"
#include "editor/PlayTest.h"
#include "editor/UndoStack.h"
#include "game/LevelCheck.h"

class TEditor {
 public:
  // Enemies take a random tint when they are made: every load of the shown level starts the
  // generator here, so that an edit does not repaint them.
  static constexpr uint32_t csShowSeed = 1;
  // The screen rows the top line and the problem line take.
  static constexpr int32_t csTopLine = 18, csBottomLine = 462;

  enum TTool : uint8_t { etCells, etDecors };
  enum TPanel : uint8_t { epNone, epHelp, epProperties, epLeave };
  // The rows of the properties panel; the trigger words only in the menu, level 0, whose doors
  // they are.
  enum TProperty : uint8_t {
    prWidth, prHeight, prBackR, prBackG, prBackB, prSideR, prSideG, prSideB, prPlatR, prPlatG, prPlatB, prKillEmAll,
    prTrig1, prTrig9 = prTrig1 + 8, prCount
  };
  // How many rows the panel shows for this level.
  int32_t PropertyRows() const { return FNumber == 0 ? prCount : prTrig1; }

  // Opens level ANumber as the game would read it (mod folder first, then the pack), a new
  // level when neither has it. AView: the level pixel at the screen's top-left, or the respawn
  // point's surroundings. False, with the reason shown by the caller, when the level cannot be
  // edited (a grid beyond the limits).
  bool Open(int32_t ANumber, std::optional<TPoint> AView, std::string& Error);
  bool Active() const { return FActive; }
  bool Playing() const { return FPlayTest.Active(); }
  // One tick, after the input snapshot; a play test ticks the game itself.
  void Update();
  void Render() const;
  // Leaves at once, unsaved edits lost: for a window that is going away.
  void Discard() {
    if (FActive) Leave();
  }
  // The window is asked to close: true when it may (nothing unsaved), else the leave prompt shows.
  bool CloseRequested();
  // Run when the editor has been left (saved or discarded); the main window decides what follows.
  std::function<void(int32_t ANumber)> OnLeave;
  // True once the window may close because the leave prompt was answered after a close request.
  bool CloseAnswered() const { return FCloseAnswered; }

  // The parts the screen draws and the tests read.
  int32_t Number() const { return FNumber; }
  const TEditLevel& Document() const { return FDoc; }
  const TUndoStack& History() const { return FUndo; }
  const TEditorView& View() const { return FView; }
  TTool Tool() const { return FTool; }
  TPanel Panel() const { return FPanel; }
  char Cell() const { return FCell; }
  const std::vector<char>& Palette() const { return FPalette; }
  const std::vector<std::string>& DecorNames() const { return FDecorNames; }
  size_t DecorChoice() const { return FDecorChoice; }
  const TEditorList& PaletteList() const { return FPaletteList; }
  const TEditorList& DecorList() const { return FDecorList; }
  bool Grid() const { return FGrid; }
  bool Minimap() const { return FMinimap; }
  bool ReturnOnDeath() const { return FReturnOnDeath; }
  bool HintShown() const { return FHint; }
  TPoint Pointer() const { return FPointer; }
  // The rectangle being dragged out with Shift (cells, corners included), when there is one.
  std::optional<TRect> DragRectangle() const;
  int32_t DraggedDecor() const { return FDragDecor; }
  TPoint DraggedDecorPlace() const { return FDragPlace; }
  const std::vector<TLevelProblem>& Problems() const { return FProblems; }
  // What the last action said, while it shows (empty after).
  const std::string& Message() const {
    static const std::string none;
    return FMessageTicks > 0 ? FMessage : none;
  }
  TProperty Property() const { return FProperty; }
  // The text being typed into the chosen property, when typing.
  const std::optional<std::string>& Typing() const { return FTyping; }
  const TPlayTest& PlayTest() const { return FPlayTest; }
  // How a decor looks in its first frame: the sprite, where it is drawn from the decor's
  // place, its size (16 x 16 for one that shows no sprite).
  struct TDecorLook {
    int32_t Sprite = 0;
    TPoint Offset;
    int32_t Width = 16, Height = 16;
  };
  const TDecorLook& Look(const std::string& AName) const;
  // The level pixels a decor of that name at AAt covers.
  TRect DecorBox(const std::string& AName, TPoint AAt) const;
  // The decor under a screen point (topmost), or -1.
  int32_t DecorAt(TPoint AScreen) const;
  // The value shown for a property row.
  std::string PropertyValue(TProperty ARow) const;

 private:
  bool FActive = false;
  int32_t FNumber = 0;
  TEditLevel FDoc;
  TUndoStack FUndo;
  TEditorView FView;
  TTool FTool = etCells;
  TPanel FPanel = epNone;
  char FCell = '#';
  std::vector<char> FPalette;
  std::vector<std::string> FDecorNames;
  size_t FDecorChoice = 0;
  std::vector<TDecorLook> FLooks;  // one per decor name
  TEditorList FPaletteList{TRect{480, 20, 640, 452}, 18};
  TEditorList FDecorList{TRect{448, 20, 640, 452}, 36};
  bool FGrid = true, FMinimap = false, FReturnOnDeath = false, FHint = true;
  bool FCloseAnswered = false, FCloseAfterLeave = false;
  TPoint FPointer;
  // Keys as they were at the last tick, to see presses and releases.
  std::array<bool, 512> FKeysNow{}, FKeysOld{};
  // Keys still held from a play test (D, the arrows): they do nothing until let go.
  std::array<bool, 512> FKeysStale{};
  // The stroke or rectangle under way: the button (0 none, 1 left, 2 right), where it began.
  int32_t FButton = 0;
  bool FRectangle = false;
  TPoint FRectStart, FRectEnd{-1, -1}, FLastCell{-1, -1};
  bool FStrokeStarted = false;
  bool FPanning = false;
  TPoint FPanFrom, FPanScroll;
  int32_t FDragDecor = -1;
  TPoint FDragPlace, FDragOffset;
  std::vector<TLevelProblem> FProblems;
  std::string FMessage;  // code page 1251
  int32_t FMessageTicks = 0;
  TProperty FProperty = prWidth;
  std::optional<std::string> FTyping;
  bool FReload = false;
  TPlayTest FPlayTest;

  bool Down(int AKey) const {
    const size_t k = static_cast<size_t>(AKey) & 511;
    return FKeysNow[k] && !FKeysStale[k];
  }
  bool Pressed(int AKey) const;
  void PollKeys();
  void Say(const std::string& ACp1251, int32_t ATicks = 300);
  void Changed();
  void Reload();
  void RefreshProblems();
  void Leave();
  void UpdateLeavePrompt();
  void UpdateProperties(bool AShift);
  void ApplyProperty(TProperty ARow, int64_t AValue);
  void UpdateMouse(bool AShift, bool ACtrl);
  void UpdateCells(bool AShift);
  void UpdateDecors(bool AShift);
  void ChooseCell(size_t AIndex);
  void Undo(bool ARedo);
  void Save();
  void SaveProof();
  void StartPlayTest(bool AFromPointer);
  void EndPlayTest(TPlayTest::TOutcome AOutcome);
  void RefreshPalette();
};

extern TEditor Editor;
