#pragma once
// The options screen over the pause backdrop: the options list and the Controls page, worked
// by the mouse, W/S or the arrows, Enter or Space, Esc, and a game controller's D-pad, A, B.
// O opens it on the pause screen and in the menu; while it shows, the level stands still.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/KeyBindings.h"
#include "engine/Values.h"
#include "game/Options.h"
#include "game/ui/ListView.h"

// What the options reach outside the game; the main window sets it. Without it O does nothing.
extern TOptionsHost* OptionsHost;

class TOptionsScreen {
 public:
  bool Active() const { return FActive; }
  void Open();
  void Close() { FActive = false; }
  // One tick of the screen's input; false (nothing done) while it is closed.
  bool Update();
  void Render() const;

  // The Controls page: a row per control, then "reset to defaults" and "back".
  enum TPage : uint8_t { pgList, pgControls };
    // cpFixed: the key taken is one a screen uses on its own; shown, and refused.
  enum TCapture : uint8_t { cpNone, cpWaiting, cpClash, cpFixed, cpRelease };
  TPage Page() const { return FPage; }
  TCapture Capture() const { return FCapture; }
  const TOptionsModel& Model() const { return FModel; }

  static constexpr size_t cResetRow = ctCount, cControlsBackRow = ctCount + 1, cControlsRows = ctCount + 2;
  // Where the rows of the options list and of the Controls page lie; on the Controls page the
  // key cells start at its ValueX, cKeyStep apart.
  static const ui::TListLayout& ListLayout();
  static const ui::TListLayout& ControlsLayout();
  static constexpr int32_t cKeyStep = 136;

 private:
  // The options list's rows as they show now.
  std::vector<ui::TListRow> ListRows() const;
  void UpdateList();
  void UpdateControls();
  void TakeKey(int AKey);
  void StoreBindings();
  void RenderList() const;
  void RenderControls() const;

  bool FActive = false;
  TPage FPage = pgList;
  TOptionsModel FModel;
  ui::TListView FList{ListLayout()}, FControls{ControlsLayout()};
  size_t FSlot = 0;
  TCapture FCapture = cpNone;
  int FCaptured = 0;  // the key taken, while its clash is shown
};

extern TOptionsScreen OptionsScreen;
