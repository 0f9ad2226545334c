#include "editor/LevelSave.h"

#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/AtomicFile.h"
#include "engine/LevelFile.h"
#include "engine/Storage.h"

namespace {

namespace fs = std::filesystem;

std::string WriteIntoModFolder(TStorage& AStorage, const std::string& APath, const std::string& ABytes,
                               TLanguage ALanguage) {
  const bool en = ALanguage == lnEnglish;
  TModFolder* mod = AStorage.ModFolder();
  if (!mod || APath.empty()) return en ? "there is no mod folder to save into" : "нет папки модов, куда сохранить";
  std::error_code ec;
  fs::create_directories(mod->Folder(), ec);
  if (ec)
    return (en ? "cannot create the mod folder " : "не создать папку модов ") + mod->Folder() + ": " + ec.message();
  // A save killed before its rename leaves its temporary file; the next save of that file
  // clears it, as the settings' saves do.
  const fs::path path(APath);
  RemoveStaleTemporaries(path.parent_path().string(), path.filename().string());
  int err = 0;
  if (!WriteFileAtomically(APath, ABytes, err))
    return (en ? "cannot write " : "не записать ") + APath + ": " + std::strerror(err);
  mod->Scan();
  return std::string();
}

}  // namespace

std::string SaveLevelFile(TStorage& AStorage, int32_t ANumber, const std::string& ABytes, TLanguage ALanguage) {
  return WriteIntoModFolder(AStorage, LevelSavePath(AStorage, ANumber), ABytes, ALanguage);
}

std::string SaveLevelProof(TStorage& AStorage, int32_t ANumber, const std::string& AScript, TLanguage ALanguage) {
  return WriteIntoModFolder(AStorage, LevelProofPath(AStorage, ANumber), AScript, ALanguage);
}
