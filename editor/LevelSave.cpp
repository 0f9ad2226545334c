#include "editor/LevelSave.h"

#include <cstring>

#include "engine/AtomicFile.h"
#include "engine/LevelFile.h"
#include "engine/Storage.h"
#include "platform/Files.h"

namespace {

std::string WriteIntoModFolder(TStorage& AStorage, const std::string& APath, const std::string& ABytes,
                               TLanguage ALanguage) {
  const bool en = ALanguage == lnEnglish;
  TModFolder* mod = AStorage.ModFolder();
  if (!mod || APath.empty()) return en ? "there is no mod folder to save into" : "нет папки модов, куда сохранить";
  std::string why;
  if (!platform::MakeFolders(mod->Folder(), why))
    return (en ? "cannot create the mod folder " : "не создать папку модов ") + mod->Folder() + ": " + why;
  // A save killed before its rename leaves its temporary file; the next save of that file
  // clears it, as the settings' saves do.
  RemoveStaleTemporaries(platform::FolderOf(APath), platform::FileNameOf(APath));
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
