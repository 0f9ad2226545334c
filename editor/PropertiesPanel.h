#pragma once
// The level's properties: its size, the three theme colours, KillEmAll, its music and, in the menu, the
// trigger word of each door, in the screen kit's list view: rows chosen with the keys or the
// pointer, values stepped with the keys or a click on either half of "< value >", numbers typed
// after Enter. Every change is an edit with undo; a size beyond the limits is refused with the
// reason.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "editor/EditTool.h"
#include "editor/ResizeAtEdge.h"
#include "game/ui/ListView.h"

class TEditorKeys;

class TPropertiesPanel {
 public:
  // The trigger words only in the menu, level 0, whose doors they are.
  enum TProperty : uint8_t {
    prWidth, prHeight, prBackR, prBackG, prBackB, prSideR, prSideG, prSideB, prPlatR, prPlatG, prPlatB, prKillEmAll,
    prMusic, prTrig1, prTrig9 = prTrig1 + 8, prCount
  };

  // Opened on level ANumber: the first row, nothing typed; APointer: where the pointer rests.
  // ATracks: the music tracks the Music row steps through (the pack's and the mod folder's).
  void Open(int32_t ANumber, TPoint APointer = TPoint{0, 0}, std::vector<std::string> ATracks = {});
  // How many rows the panel shows for the level.
  int32_t Rows() const { return FNumber == 0 ? prCount : prTrig1; }
  // One tick of keys and pointer (AList: the list's share of them); false when the panel closes
  // (Esc or F3 while nothing is typed).
  bool Update(TToolHost& AHost, const TEditorKeys& AKeys, const ui::TListInput& AList);
  TProperty Property() const { return static_cast<TProperty>(FList.Selected()); }
  // Draws the panel, opaque, over the level.
  void Render(const TEditLevel& ADoc) const;
  const std::optional<std::string>& Typing() const { return FTyping; }
  // The value shown for a row.
  std::string Value(const TEditLevel& ADoc, TProperty ARow) const;
  // Sets a row to AValue (clamped where it has a range); a size the game refuses is said.
  void Apply(TToolHost& AHost, TProperty ARow, int64_t AValue) const;
  // Steps the chosen row by AStep (a door's word through the words the menu knows).
  void Step(TToolHost& AHost, int32_t AStep, bool AFast) const;

 private:
  int32_t FNumber = 1;
  ui::TListView FList{Layout(false)};
  std::optional<std::string> FTyping;
  std::vector<std::string> FTracks;
  static ui::TListLayout Layout(bool ATall);
  std::vector<ui::TListRow> ListRows(const TEditLevel& ADoc) const;
};

// Grows (ACells > 0) or shrinks the level at AEdge; a size the game refuses is said instead,
// with the reason the properties give.
bool ResizeAtEdge(TToolHost& AHost, TLevelEdge AEdge, int64_t ACells);
