#pragma once
// JSON Lines views of the running game: one object per dumped tick, the cell grid after a
// level load, and the atlas and sound tables. Enumerations appear by their names in the code.
#include <cstdint>
#include <string>

std::string DumpTick(int64_t Tick);
std::string DumpCells();
std::string DumpAtlas();
std::string DumpSounds();
// The times of the level exits taken so far, one line each, and of the whole game once it was
// played from New Game to the last exit.
std::string DumpTimes();
