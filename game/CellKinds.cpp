/*
 * Describes each grid byte once, in a constant table, and finds a byte's row without searching.
 * Four small builders fill the rows, each fixing the fields that its group of kinds shares.
 * FindCellKind goes through an index of all 256 byte values, made from the table on first use, and
 * answers a pointer into the table itself, so callers own nothing and the pointer stays good.
 */
#include "game/CellKinds.h"

#include <array>
#include <utility>

namespace {

constexpr TRGBA Rgb(float R, float G, float B) {
  // Adding 0.5 before the cast rounds to nearest: 0.18 gives 45.9, then 46.4, stored as 46 where a
  // bare cast would store 45. Parts must lie within 0 to 1 to fit a byte.
  return TRGBA{static_cast<uint8_t>(R * 255.0f + 0.5f), static_cast<uint8_t>(G * 255.0f + 0.5f),
               static_cast<uint8_t>(B * 255.0f + 0.5f), 255};
}

constexpr TRGBA cTriggerColour = Rgb(0.75f, 0.35f, 0.95f);
constexpr TRGBA cEnemyColour = Rgb(0.95f, 0.95f, 0.95f);

// Kinds a body can be in, with what the loader adds there.
TCellKind Open(char ACell, TWallsType AType, TCellThing AThing, TFixedText AName, TRGBA AColour) {
  // enmSpider only fills the field here; Enemy means something only with ctEnemy. Lava and acid
  // are built here too, so HeroMayStand is true for them.
  return {ACell, AType, false, true, AThing, enmSpider, false, std::move(AName), AColour, true};
}
TCellKind Wall(char ACell, TWallsType AType, TFixedText AName, TRGBA AColour) {
  return {ACell, AType, true, false, ctNothing, enmSpider, false, std::move(AName), AColour, true};
}
TCellKind Enemy(char ACell, TEnemyType AEnemy, bool AAggressive, TFixedText AName) {
  return {ACell, liBackWall, false, true, ctEnemy, AEnemy, AAggressive, std::move(AName), cEnemyColour, true};
}
TCellKind Trigger(char ADigit, TFixedText AName) {
  return {ADigit, liBackWall, false, true, ctTrigger, enmSpider, false, std::move(AName), cTriggerColour, false};
}

// Row order is what CellKinds hands out as palette order. Each Cell byte must be unique, because a
// later row would take over the index entry of an earlier one.
const TCellKind cKinds[] = {
    Open('.', liBackWall, ctNothing, {"задняя стена", "back wall"}, Rgb(0.18f, 0.16f, 0.2f)),
    Wall('#', liSolid, {"скала", "rock"}, Rgb(0.55f, 0.5f, 0.45f)),
    Wall('|', liInvWall, {"невидимая стена", "invisible wall"}, Rgb(0.45f, 0.45f, 0.75f)),
    Open('-', liPlatform, ctNothing, {"платформа", "platform"}, Rgb(0.7f, 0.5f, 0.25f)),
    Open('~', liLava, ctNothing, {"лава", "lava"}, Rgb(0.95f, 0.25f, 0.1f)),
    Open('=', liAcid, ctNothing, {"кислота", "acid"}, Rgb(0.3f, 0.9f, 0.2f)),
    Open('*', liBackWall, ctHeart, {"сердце", "heart"}, Rgb(1.0f, 0.35f, 0.55f)),
    Open('@', liBackWall, ctSpawn, {"появление", "spawn"}, Rgb(0.3f, 0.6f, 1.0f)),
    Open('x', liBackWall, ctExit, {"выход", "exit"}, Rgb(1.0f, 0.9f, 0.2f)),
    Enemy('w', enmSpider, false, {"паук", "spider"}),
    Enemy('s', enmSkeleton, false, {"скелет", "skeleton"}),
    Enemy('S', enmSkeleton, true, {"злой скелет", "angry skeleton"}),
    Enemy('g', enmGhost, false, {"призрак", "ghost"}),
    Trigger('1', {"триггер 1", "trigger 1"}),
    Trigger('2', {"триггер 2", "trigger 2"}),
    Trigger('3', {"триггер 3", "trigger 3"}),
    Trigger('4', {"триггер 4", "trigger 4"}),
    Trigger('5', {"триггер 5", "trigger 5"}),
    Trigger('6', {"триггер 6", "trigger 6"}),
    Trigger('7', {"триггер 7", "trigger 7"}),
    Trigger('8', {"триггер 8", "trigger 8"}),
    Trigger('9', {"триггер 9", "trigger 9"}),
};

// The row of every byte, for the loader's cell-by-cell reading: -1 for a byte of no kind.
const std::array<int8_t, 256>& RowOfByte() {
  static const std::array<int8_t, 256> rows = [] {
    std::array<int8_t, 256> r;
    r.fill(-1);
    // The cast to uint8_t keeps a negative char from indexing before the array. Row numbers are
    // stored as int8_t, so the table can hold at most 128 rows.
    for (size_t i = 0; i < std::size(cKinds); ++i) r[static_cast<uint8_t>(cKinds[i].Cell)] = static_cast<int8_t>(i);
    return r;
  }();
  return rows;
}

}  // namespace

std::span<const TCellKind> CellKinds() { return cKinds; }

const TCellKind* FindCellKind(char ACell) {
  const int8_t row = RowOfByte()[static_cast<uint8_t>(ACell)];
  return row < 0 ? nullptr : &cKinds[row];
}
