#pragma once
// Game-wide flags that sequences can follow, and the level's colour variables.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Values.h"

enum : int32_t { varAllowToContinue = 1, varAllowToFinish = 2, varAllowToNewGame = 3 };

struct TVarsItem {
  std::string Name;
  TRGBA Color = colorWhite;
  int32_t SoundID = 0;
  int32_t SpriteID = 0;
  int32_t dX = 0;
  int32_t dY = 0;
  bool BoolFlag = false;
};

class TVars {
 public:
  TVars() = default;
  void Init();
  int32_t GetIdByString(const std::string& AString) const;
  bool BoolById(int32_t Id) const;
  // Value of the colour variable AName ("%BackWallColor"); false when there is none.
  bool GetVar(const std::string& AName, std::string& Value) const;

  TVarsItem Vars[4];                 // indices 1..3 are the flags; 0 is unused
  std::vector<std::string> VarList;  // lines name=value
};

extern TVars* Global;
