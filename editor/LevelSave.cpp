/*
 * Works out where a level and its proof belong in the mod folder and writes either one through a
 * single shared routine. The proof's path is derived from the level's, so both follow the same
 * file name. Failures come back as text and an empty string means success.
 */
#include "editor/LevelSave.h"

#include <cstring>

#include "engine/AtomicFile.h"
#include "engine/LevelFile.h"
#include "engine/Storage.h"
#include "platform/Files.h"

namespace {

const TFixedText cNoModFolder("нет папки модов, куда сохранить", "there is no mod folder to save into");
const TFixedText cNoFolderMade("не создать папку модов %1: %2", "cannot create the mod folder %1: %2");
const TFixedText cNotWritten("не записать %1: %2", "cannot write %1: %2");

// The answer in UTF-8 with the paths as they are.
std::string WriteIntoModFolder(TStorage& AStorage, const std::string& APath, const std::string& ABytes,
                               TLanguage ALanguage) {
  TModFolder* mod = AStorage.ModFolder();
  // LevelSavePath answers with an empty path when there is no mod folder, and that ends here
  // before the disk is touched.
  if (!mod || APath.empty()) return cNoModFolder.FillUtf8(ALanguage, {});
  std::string why;
  if (!platform::MakeFolders(mod->Folder(), why)) return cNoFolderMade.FillUtf8(ALanguage, {mod->Folder(), why});
  // A save killed before its rename leaves its temporary file; the next save of that file
  // clears it, as the settings' saves do.
  RemoveStaleTemporaries(platform::FolderOf(APath), platform::FileNameOf(APath));
  int err = 0;
  if (!WriteFileAtomically(APath, ABytes, err)) return cNotWritten.FillUtf8(ALanguage, {APath, std::strerror(err)});
  // Reached only after a successful write, so a failed save leaves the listing as it was.
  mod->Scan();
  return std::string();
}

}  // namespace

std::string LevelSavePath(TStorage& AStorage, int32_t ANumber) {
  return AStorage.ModFolder() ? AStorage.ModFolder()->SavePath(LevelResName(ANumber)) : std::string();
}

std::string LevelProofPath(TStorage& AStorage, int32_t ANumber) {
  const std::string level = LevelSavePath(AStorage, ANumber);
  // An empty path stays empty; with the suffix added it would pass the writer's check for a
  // missing folder.
  return level.empty() ? level : level + ".proof";
}

std::string SaveLevelFile(TStorage& AStorage, int32_t ANumber, const std::string& ABytes, TLanguage ALanguage) {
  return WriteIntoModFolder(AStorage, LevelSavePath(AStorage, ANumber), ABytes, ALanguage);
}

std::string SaveLevelProof(TStorage& AStorage, int32_t ANumber, const std::string& AScript, TLanguage ALanguage) {
  return WriteIntoModFolder(AStorage, LevelProofPath(AStorage, ANumber), AScript, ALanguage);
}
