#pragma once
// The level editor: one level's document, its undo history, the view and the tools, worked by
// the mouse and the keys on the game's 640 x 480 screen. Each tool is a TEditTool of its own;
// the properties are a panel of their own; everything that reaches into the running game (the
// level shown through the game's loader, saving, the play test) goes through the session.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "editor/EditLevel.h"
#include "editor/EditSession.h"
#include "editor/ExportPrompt.h"
#include "editor/EditTool.h"
#include "editor/EditorKeys.h"
#include "editor/EditorView.h"
#include "editor/OpenPrompt.h"
#include "editor/PropertiesPanel.h"
#include "editor/Region.h"
#include "editor/UndoStack.h"
#include "game/LevelCheck.h"
#include "game/ui/ListView.h"

class TEditor : public TToolHost {
 public:
  static constexpr uint32_t csShowSeed = TEditSession::csShowSeed;
  // The screen rows the top line and the problem line take.
  static constexpr int32_t csTopLine = 18, csBottomLine = 462;

  // The tools, in the order of the help page.
  enum TToolId : uint8_t { etCells, etLine, etFill, etPick, etSelect, etDecors, etCount };
  enum TPanel : uint8_t { epNone, epHelp, epProperties, epLeave, epOpen, epKeepProof, epExport };
  using TProperty = TPropertiesPanel::TProperty;
  using enum TPropertiesPanel::TProperty;
  int32_t PropertyRows() const { return FProperties.Rows(); }

  TEditor();
  // The layout of the lists at the right (the palette, the decors): plain rows, no wrap.
  static ui::TListLayout ListLayout(const TRect& AArea, int32_t AStep);
  // Opens level ANumber as the game would read it (mod folder first, then the pack), a new
  // level when neither has it. AView: the level pixel at the screen's top-left, or the respawn
  // point's surroundings. False, with the reason shown by the caller, when the level cannot be
  // edited (a grid beyond the limits) or a play test is running.
  bool Open(int32_t ANumber, std::optional<TPoint> AView, std::string& Error);
  bool Active() const { return FActive; }
  bool Playing() const { return FSession.Playing(); }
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
  TToolId Tool() const { return FTool; }
  const TEditTool& CurrentTool() const { return *FTools[FTool]; }
  const TEditTool& ToolOf(TToolId AId) const { return *FTools[AId]; }
  TPanel Panel() const { return FPanel; }
  const TExportPrompt& ExportPrompt() const { return FExport; }
  char Cell() const { return FCell; }
  const std::vector<char>& Palette() const { return FPalette; }
  const std::vector<std::string>& DecorNames() const { return FDecorNames; }
  size_t DecorChoice() const { return FDecorChoice; }
  const ui::TListView& PaletteList() const { return FPaletteList; }
  const ui::TListView& DecorList() const { return FDecorList; }
  // The list at the right under the current tool, and whether the pointer is over it.
  const ui::TListView& List() const { return FTools[FTool]->UsesCells() ? FPaletteList : FDecorList; }
  bool OverList() const { return ListShown() && ui::Contains(List().Layout().Area, FPointer); }
  // The list at the right (the palette, or the decors under the decor tool) is shown.
  bool ListShown() const { return !FListFolded && !FMinimap; }
  bool ListFolded() const { return FListFolded; }
  bool Grid() const { return FGrid; }
  bool Minimap() const { return FMinimap; }
  bool ReturnOnDeath() const { return FReturnOnDeath; }
  bool HintShown() const { return FHint; }
  TPoint Pointer() const { return FPointer; }
  // The pointer as the tools see it.
  TToolEvent PointerEvent() const;
  // The rectangle being dragged out with Shift (cells, corners included), when there is one.
  std::optional<TRect> DragRectangle() const;
  int32_t DraggedDecor() const;
  TPoint DraggedDecorPlace() const;
  // The selection's cells, when there is one.
  std::optional<TRect> Selection() const;
  bool Pasting() const;
  const std::vector<TLevelProblem>& Problems() const { return FProblems; }
  // What the last action said, while it shows (empty after).
  const std::string& Message() const {
    static const std::string none;
    return FMessageTicks > 0 ? FMessage : none;
  }
  TProperty Property() const { return FProperties.Property(); }
  // The text being typed into the chosen property, when typing.
  const std::optional<std::string>& Typing() const { return FProperties.Typing(); }
  // A prompt or a field takes typed keys now: the keys that act everywhere else (L, M) must not.
  bool TakesText() const;
  std::string PropertyValue(TProperty ARow) const { return FProperties.Value(FDoc, ARow); }
  const TPlayTest& PlayTest() const { return FSession.PlayTest(); }
  const TPropertiesPanel& Properties() const { return FProperties; }
  const TEditSession& Session() const { return FSession; }
  // The Ctrl+O prompt's level number and what typing there has given.
  int32_t OpenChoice() const { return FOpenPrompt.Choice(); }
  const std::optional<std::string>& OpenTyping() const { return FOpenPrompt.Typing(); }
  // Where the leave prompt leads when answered: another level (Ctrl+O), or out of the editor.
  std::optional<int32_t> PromptOpens() const { return FOpenAfter; }
  using TDecorLook = TEditSession::TDecorLook;
  const TDecorLook& Look(const std::string& AName) const;
  // The level pixels a decor of that name at AAt covers.
  TRect DecorBox(const std::string& AName, TPoint AAt) const;
  // The decor under a screen point (topmost), or -1.
  int32_t DecorAt(TPoint AScreen) const;

  // TToolHost.
  const TEditLevel& Doc() const override { return FDoc; }
  bool Edit(std::unique_ptr<TEditCommand> ACommand, bool AContinue = false) override;
  using TToolHost::Edit;
  char ChosenCell() const override { return FCell; }
  void ChooseCell(char ACell) override;
  std::string ChosenDecor() const override;
  TRect DecorBox(const TEditDecor& ADecor) const override { return DecorBox(ADecor.Name, TPoint{ADecor.X, ADecor.Y}); }
  int32_t DecorSprite(const std::string& AName, TPoint& AOffset) const override;
  TRegion& Clipboard() override { return FClipboard; }
  const TRegion& Clipboard() const override { return FClipboard; }
  void Say(const std::string& ACp1251) override { Say(ACp1251, 300); }

 private:
  bool FActive = false;
  int32_t FNumber = 0;
  TEditSession FSession;
  TEditLevel FDoc;
  TUndoStack FUndo;
  TEditorView FView;
  TEditorKeys FKeys;
  std::array<std::unique_ptr<TEditTool>, etCount> FTools;
  TToolId FTool = etCells;
  TPanel FPanel = epNone;
  TExportPrompt FExport;
  TPropertiesPanel FProperties;
  TRegion FClipboard;
  char FCell = '#';
  std::vector<char> FPalette;
  std::vector<std::string> FDecorNames;
  size_t FDecorChoice = 0;
  std::vector<TDecorLook> FLooks;  // one per decor name
  std::unordered_map<std::string, size_t> FLookOf;  // upper-cased name: its look
  ui::TListView FPaletteList{ListLayout(TRect{480, 20, 640, 452}, 18)};
  ui::TListView FDecorList{ListLayout(TRect{448, 20, 640, 452}, 36)};
  bool FGrid = true, FMinimap = false, FReturnOnDeath = false, FHint = true, FListFolded = false;
  bool FCloseAnswered = false, FCloseAfterLeave = false;
  TPoint FPointer;
  // The button held over the level (0 none, 1 left, 2 right) and where it was last seen held.
  int FButton = 0;
  TToolEvent FHeldAt;
  bool FPanning = false, FPanMoved = false;
  TPoint FPanFrom, FPanScroll;
  std::vector<TLevelProblem> FProblems;
  std::string FMessage;  // code page 1251
  int32_t FMessageTicks = 0;
  bool FReload = false;
  TOpenPrompt FOpenPrompt;
  std::optional<int32_t> FOpenAfter;

  void Say(const std::string& ACp1251, int32_t ATicks);
  void ChooseTool(TToolId AId);
  void CancelTool();
  void Changed();
  void Reload();
  void RefreshProblems();
  void Leave();
  void UpdateLeavePrompt();
  void UpdateOpenPrompt();
  void UpdateKeepProofPrompt();
  // Ctrl+E: the export prompt for the saved level, then the shared level written.
  void AskExport();
  void UpdateExportPrompt();
  void UpdateEditingKeys(bool AShift, bool ACtrl);
  // Copy, cut, paste and the edges, with Ctrl held.
  void UpdateCtrlEdits(bool AShift);
  // What a list view of the screen kit reads this tick, from the editor's keys and the pointer.
  ui::TListInput ListInput() const;
  void UpdateMouse(bool AShift, bool ACtrl);
  void ChooseRow(size_t AIndex);
  void Undo(bool ARedo);
  bool Save();
  void SaveProof();
  void AskOpen();
  void OpenOther(int32_t ANumber);
  void StartPlayTest(bool AFromPointer);
  void EndPlayTest(TPlayTest::TOutcome AOutcome);
  void RefreshPalette();
  ui::TListView& List() { return FTools[FTool]->UsesCells() ? FPaletteList : FDecorList; }
  size_t ListCount() const { return FTools[FTool]->UsesCells() ? FPalette.size() : FDecorNames.size(); }
};

extern TEditor Editor;
