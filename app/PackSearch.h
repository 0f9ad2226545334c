#pragma once
// Where the game finds its resource pack when no --pack names one.
#include <string>

// The pack's file name, wherever it lies.
inline constexpr const char* PackFileName = "Grimhollow.scd";

// The first of these that holds Grimhollow.scd: the program folder, the installed data
// folder (InstalledFromProgram, relative to the program folder unless absolute), the folder
// named by DataFolder (GRIMHOLLOW_DATA). When none does, the path beside the executable,
// so that the message about the missing pack names the place it belongs.
std::string FindPack(const std::string& ProgramFolder, const std::string& InstalledFromProgram,
                     const std::string& DataFolder);

// The same with the installed data folder of this build and GRIMHOLLOW_DATA.
std::string FindPack(const std::string& ProgramFolder);
