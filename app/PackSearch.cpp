/*
 * Builds an ordered list of candidate paths and returns the first that is a file, so a directory
 * with the pack's name is passed over; the one-argument form only supplies the folders.
 */
#include "app/PackSearch.h"

#include <cstdlib>
#include <vector>

#include "platform/Files.h"

std::string FindPack(const std::string& ProgramFolder, const std::string& InstalledFromProgram,
                     const std::string& DataFolder) {
  const std::string beside = platform::JoinPath(ProgramFolder, PackFileName);
  std::vector<std::string> places{beside};
  if (!InstalledFromProgram.empty())
    places.push_back(platform::JoinPath(platform::JoinPath(ProgramFolder, InstalledFromProgram), PackFileName));
  if (!DataFolder.empty()) places.push_back(platform::JoinPath(DataFolder, PackFileName));
  for (const std::string& p : places)
    if (platform::KindOf(p) == platform::TPathKind::File) return platform::NormalPath(p);
  return beside;
}

std::string FindPack(const std::string& ProgramFolder) {
  // getenv returns null for an unset variable, and a std::string must not be built from null.
  const char* data = std::getenv("GRIMHOLLOW_DATA");
  return FindPack(ProgramFolder, GRIMHOLLOW_INSTALLED_DATA, data ? data : "");
}
