#include "editor/LevelSave.h"

#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/AtomicFile.h"
#include "engine/LevelFile.h"
#include "engine/Storage.h"

namespace {

namespace fs = std::filesystem;

std::string WriteIntoModFolder(TStorage& AStorage, const std::string& APath, const std::string& ABytes) {
  TModFolder* mod = AStorage.ModFolder();
  if (!mod || APath.empty()) return "there is no mod folder to save into";
  std::error_code ec;
  fs::create_directories(mod->Folder(), ec);
  if (ec) return "cannot create the mod folder " + mod->Folder() + ": " + ec.message();
  int err = 0;
  if (!WriteFileAtomically(APath, ABytes, err)) return "cannot write " + APath + ": " + std::strerror(err);
  mod->Scan();
  return std::string();
}

}  // namespace

std::string SaveLevelFile(TStorage& AStorage, int32_t ANumber, const std::string& ABytes) {
  return WriteIntoModFolder(AStorage, LevelSavePath(AStorage, ANumber), ABytes);
}

std::string SaveLevelProof(TStorage& AStorage, int32_t ANumber, const std::string& AScript) {
  return WriteIntoModFolder(AStorage, LevelProofPath(AStorage, ANumber), AScript);
}
