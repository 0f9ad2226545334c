/*
 * Builds a list of candidate pack paths and returns the first that is a regular file, or the one
 * beside the program.
 */
#include "app/PackSearch.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

std::string FindPack(const std::string& ProgramFolder, const std::string& InstalledFromProgram,
                     const std::string& DataFolder) {
  const fs::path beside = fs::path(ProgramFolder) / PackFileName;
  std::vector<fs::path> places{beside};
  // An absolute InstalledFromProgram replaces ProgramFolder here, as operator/ does with absolute
  // paths.
  if (!InstalledFromProgram.empty()) places.push_back(fs::path(ProgramFolder) / InstalledFromProgram / PackFileName);
  if (!DataFolder.empty()) places.push_back(fs::path(DataFolder) / PackFileName);
  for (const fs::path& p : places) {
    // With an error code, an unreadable place counts as holding no pack instead of throwing.
    std::error_code ec;
    if (fs::is_regular_file(p, ec)) return p.lexically_normal().string();
  }
  return beside.string();
}

std::string FindPack(const std::string& ProgramFolder) {
  const char* data = std::getenv("GRIMHOLLOW_DATA");
  return FindPack(ProgramFolder, GRIMHOLLOW_INSTALLED_DATA, data ? data : "");
}
