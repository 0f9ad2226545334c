#pragma once
// Cell kinds of the level grid and sets of them.
#include <cstdint>
#include <initializer_list>

enum TWallsType : uint8_t {
  liNone = 0, liSolid = 1, liBackWall = 2, liInvWall = 3,
  liPlatform = 4, liLava = 5, liAcid = 6, liEmpty = 7
};

// A set of TWallsType: bit n stands for the value n.
using TWallsTypeSet = uint8_t;

constexpr TWallsTypeSet WallsSet(std::initializer_list<TWallsType> Types) {
  TWallsTypeSet s = 0;
  for (TWallsType t : Types) s = static_cast<TWallsTypeSet>(s | (1u << t));
  return s;
}
constexpr bool InSet(TWallsTypeSet Set, TWallsType T) { return (Set >> T) & 1u; }
constexpr TWallsTypeSet WithoutType(TWallsTypeSet Set, TWallsType T) {
  return static_cast<TWallsTypeSet>(Set & ~(1u << T));
}

inline constexpr TWallsTypeSet cSetPlayerNoPass = WallsSet({liSolid, liInvWall});
inline constexpr TWallsTypeSet cSetPlayerNoFall = WallsSet({liSolid, liInvWall, liPlatform});
