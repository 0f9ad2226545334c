#pragma once
// Every kind of cell a level's grid can hold, in one table: the loader, LevelProblems, the
// editor's palette, its names and its map read it, so that a new kind is one new row. A byte
// the table does not hold reads as back wall, and the editor keeps it as "unknown".
#include <cstdint>
#include <span>

#include "engine/Language.h"
#include "engine/Values.h"
#include "game/Enemies.h"
#include "game/LevelTypes.h"

// What the loader puts in a cell besides its wall type.
enum TCellThing : uint8_t { ctNothing, ctTrigger, ctHeart, ctSpawn, ctExit, ctEnemy };

struct TCellKind {
  char Cell;
  TWallsType Type;
  // A body cannot be inside it (rock, invisible wall): the reach of LevelProblems stops there.
  bool Solid;
  // A play test may start the hero here.
  bool HeroMayStand;
  TCellThing Thing;
  TEnemyType Enemy;   // with ctEnemy
  bool Aggressive;    // with ctEnemy: attacks on sight
  TFixedText Name;
  TRGBA MapColour;    // the palette's swatch and the level map
  // Offered in the palette always; the trigger digits only where they mean something.
  bool InPalette;
};

// The kinds in palette order.
std::span<const TCellKind> CellKinds();
// The kind of that grid byte, or null.
const TCellKind* FindCellKind(char ACell);
// The trigger digits "1".."9": a cell that runs the level's TrigN.
inline bool IsTriggerCell(char ACell) { return ACell >= '1' && ACell <= '9'; }
