#pragma once
// Checks a resource pack the way the game will read it: every name the code asks for,
// every sprite, sound, flag and colour variable that sequences, decors and levels name,
// the radio speakers' faces and the level grids against their Width and Height.
#include <string>
#include <vector>

class TStorage;

namespace scdlint {

struct TProblem {
  std::string Resource;  // the resource the problem is in, or the missing name
  std::string Message;
};

// The pack must already be loaded (TStorage::LoadResource); a mod folder attached to it is
// checked as the game reads it, its files in place of the pack's.
std::vector<TProblem> LintPack(TStorage& Pack);

}  // namespace scdlint
