/*
 * Looks up flags by name or number and colour variables by key; an unknown flag name gives id 0,
 * which BoolById answers with false.
 */
#include "engine/Vars.h"

#include "engine/Text.h"

TVars* Global = nullptr;

void TVars::Init() {
  VarList.clear();
  for (TVarsItem& item : Vars) item = TVarsItem{};
}

int32_t TVars::GetIdByString(const std::string& AString) const {
  if (SameText(AString, "varAllowToContinue")) return varAllowToContinue;
  if (SameText(AString, "varAllowToFinish")) return varAllowToFinish;
  if (SameText(AString, "varAllowToNewGame")) return varAllowToNewGame;
  return 0;
}

bool TVars::BoolById(int32_t Id) const {
  // Keeps the index inside Vars and shuts out the unused slot 0.
  if (Id < varAllowToContinue || Id > varAllowToNewGame) return false;
  return Vars[Id].BoolFlag;
}

bool TVars::GetVar(const std::string& AName, std::string& Value) const {
  return FindKeyValue(VarList, AName, Value);
}
