#pragma once
// The level's properties: its size, the three theme colours, KillEmAll and, in the menu, the
// trigger word of each door. Rows are chosen and stepped with the keys, numbers typed; every
// change is an edit with undo. A size beyond the limits is refused with the reason.
#include <cstdint>
#include <optional>
#include <string>

#include "editor/EditTool.h"
#include "editor/ResizeAtEdge.h"

class TEditorKeys;

class TPropertiesPanel {
 public:
  // The trigger words only in the menu, level 0, whose doors they are.
  enum TProperty : uint8_t {
    prWidth, prHeight, prBackR, prBackG, prBackB, prSideR, prSideG, prSideB, prPlatR, prPlatG, prPlatB, prKillEmAll,
    prTrig1, prTrig9 = prTrig1 + 8, prCount
  };

  // Opened on level ANumber: the first row, nothing typed.
  void Open(int32_t ANumber);
  // How many rows the panel shows for the level.
  int32_t Rows() const { return FNumber == 0 ? prCount : prTrig1; }
  // One tick of keys; false when the panel closes (Esc or F3 while nothing is typed).
  bool Update(TToolHost& AHost, const TEditorKeys& AKeys);
  TProperty Property() const { return FProperty; }
  void Choose(TProperty ARow) { FProperty = ARow; }
  const std::optional<std::string>& Typing() const { return FTyping; }
  // The value shown for a row.
  std::string Value(const TEditLevel& ADoc, TProperty ARow) const;
  // Sets a row to AValue (clamped where it has a range); a size the game refuses is said.
  void Apply(TToolHost& AHost, TProperty ARow, int64_t AValue) const;
  // Steps the chosen row by AStep (a door's word through the words the menu knows).
  void Step(TToolHost& AHost, int32_t AStep, bool AFast) const;

 private:
  int32_t FNumber = 1;
  TProperty FProperty = prWidth;
  std::optional<std::string> FTyping;
};

// Grows (ACells > 0) or shrinks the level at AEdge; a size the game refuses is said instead,
// with the reason the properties give.
bool ResizeAtEdge(TToolHost& AHost, TLevelEdge AEdge, int64_t ACells);
