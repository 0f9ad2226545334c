/*
 * Turns the content of a package file or a pasted code into package bytes, installs them as a
 * folder on disk, and reads, lists and removes what is installed. PackageBytesOf and
 * ReadPackageFile only obtain the bytes; InstallSharedLevel decodes them, runs the proof and
 * writes the folder. FindInstalledLevel decodes the package again and adds the times from the
 * small ini files beside it. Nothing is kept in memory between calls: the folder's name is the
 * level's id, and the files in it are the whole record.
 */
#include "game/SharedLevels.h"

#include <algorithm>
#include <cstring>

#include "engine/AtomicFile.h"
#include "engine/Files.h"
#include "engine/Text.h"
#include "game/ProofRun.h"
#include "game/RunTimer.h"

namespace {

const TFixedText cRefused("%1: уровень не принят: %2", "%1: not a shared level: %2");
const TFixedText cAlready("%1: \"%2\" уже установлен в %3", "%1: \"%2\" is installed already, in %3");
const TFixedText cCannotInstall("%1: установить не удалось: %2", "%1: cannot install it: %2");
const TFixedText cInstalled("%1: \"%2\" установлен в %3 (%4)", "%1: installed \"%2\" in %3 (%4)");
const TFixedText cNoSuchFile("нет такого файла", "no such file");
const TFixedText cFolder("это папка, а не файл", "it is a folder, not a file");
const TFixedText cNotRegular("это не обычный файл (канал, устройство или сокет)",
                             "it is not a regular file (a pipe, a device or a socket)");
const TFixedText cNoSuchLevel("нет установленного уровня с таким именем", "no installed level has that name");

const char cPackageFile[] = "Level.grimlevel";
const char cCheckFile[] = "Check.ini";
const char cBestFile[] = "Best.ini";

// A code of the largest package, with room for the link and line breaks around it.
constexpr uint64_t cMaxCodeFileBytes = 2 * csMaxSharedFileBytes + (1u << 20);

// Ids are joined into paths, so only 16 lower-case hex digits pass. An empty name, "..", or one
// with a path separator is turned away before a path is built from it.
bool IsId(const std::string& AName) {
  return AName.size() == 16 && AName.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// A missing key, text that is no number and a negative value all come out as 0, which the callers
// read as "no time".
int64_t TicksOf(const std::string& AText, const char* AKey) {
  int64_t ticks = 0;
  const std::string value = Trim(KeyValueDef(SplitLines(AText), AKey));
  return ParseDecimal(value, 0, INT64_MAX, ticks) ? ticks : 0;
}

// A file that is missing, unreadable or over 4096 bytes yields empty text, which TicksOf then
// turns into 0.
std::string ReadSmallFile(const std::string& APath) {
  std::string text, why;
  return ReadWholeFile(APath, 4096, text, why) == TFileRead::Read ? text : std::string();
}

// AFolder must end with a delimiter, since the name is simply appended. AHandOn is false for files
// written while their folder still has its temporary name.
bool WriteInto(const std::string& AFolder, const char* AName, const std::string& ABytes, std::string& Why,
               bool AHandOn = true) {
  int err = 0;
  if (WriteFileAtomically(AFolder + AName, ABytes, err, AHandOn)) return true;
  Why = std::strerror(err);
  return false;
}

}  // namespace

std::string InstalledLevelsFolder(const std::string& AAppPath) { return AAppPath + "Levels" + PathDelimiter; }

std::string RefusedLine(const std::string& ASource, const std::string& AWhy, TLanguage ALanguage) {
  return cRefused.FillUtf8(ALanguage, {ASource, AWhy});
}

// True means only that bytes were obtained, not that they are a package: that is for
// DecodeSharedLevel to judge.
bool PackageBytesOf(const std::string& AContent, std::vector<uint8_t>& ABytes, std::string& Why,
                    TLanguage ALanguage) {
  // A package is a zlib stream, whose first byte is 0x78; anything else is read as text.
  if (!AContent.empty() && static_cast<unsigned char>(AContent[0]) == 0x78) {
    ABytes.assign(AContent.begin(), AContent.end());
    return true;
  }
  if (HasLevelCode(AContent)) return DecodeLevelCode(AContent, ABytes, Why, ALanguage);
  // Content that is neither a zlib stream nor holds a code, empty content included, is passed on
  // as it is, so that the decoder gives the reason for refusing it.
  ABytes.assign(AContent.begin(), AContent.end());
  return true;
}

bool ReadPackageFile(const std::string& APath, std::vector<uint8_t>& ABytes, std::string& Why,
                     TLanguage ALanguage) {
  std::string content;
  // The limit is 9 MiB (2 * 4 + 1), because the file may hold a code: base64 turns 4 MiB of
  // package into about 5.3 MiB of text.
  switch (ReadWholeFile(APath, cMaxCodeFileBytes, content, Why)) {
    case TFileRead::Read: break;
    case TFileRead::Missing: Why = cNoSuchFile.FillUtf8(ALanguage, {}); return false;
    case TFileRead::Refused: {
      // What the game itself can tell is said in the player's language; the rest is the system's.
      const TPathKind kind = KindOf(APath);
      if (kind == TPathKind::Folder) Why = cFolder.FillUtf8(ALanguage, {});
      else if (kind == TPathKind::Other) Why = cNotRegular.FillUtf8(ALanguage, {});
      else if (Why.find("larger than") != std::string::npos)
        Why = SharedFileTooLargeText(ALanguage);
      return false;
    }
  }
  return PackageBytesOf(content, ABytes, Why, ALanguage);
}

// Line is set on every return, Id only once the package has been decoded. The folder is written
// last, after the decoding, the check for an earlier install and the proof.
TInstallResult InstallSharedLevel(const std::string& AAppPath, const std::string& ASource,
                                  const std::vector<uint8_t>& ABytes, std::string& Id, std::string& Line,
                                  TLanguage ALanguage) {
  TSharedLevel package;
  std::string why;
  if (!DecodeSharedLevel(ABytes, package, why, ALanguage)) {
    Line = RefusedLine(ASource, why, ALanguage);
    return TInstallResult::Refused;
  }
  Id = SharedLevelId(ABytes);
  const std::string levels = InstalledLevelsFolder(AAppPath);
  const std::string folder = levels + Id + PathDelimiter;
  // The id comes from what the package holds, so a code pasted for a level already installed from
  // its file ends here. The proof is not run again and the player's best stays as it is.
  if (KindOf(folder + cPackageFile) == TPathKind::File) {
    Line = cAlready.FillUtf8(ALanguage, {ASource, package.Info.Title, folder});
    return TInstallResult::AlreadyInstalled;
  }

  // A proof that fails does not stop the install. An exit reached in 1500 ticks is recorded as
  // "Proven=1500"; otherwise "Proven=0" and a Why line are written, and FindInstalledLevel reports
  // the level as unproven.
  const TProofResult proof = CheckSharedProof(package);
  std::string check = "Proven=" + std::to_string(proof.Reached ? proof.Ticks : 0) + "\n";
  // In English whatever the player's language: the file is the game's record, not a message.
  if (!proof.Reached) check += "Why=" + proof.Why + "\n";

  if (!MakeFolders(levels, why)) {
    Line = cCannotInstall.FillUtf8(ALanguage, {ASource, why});
    return TInstallResult::Failed;
  }
  RemoveStaleTemporaries(levels, Id);
  // The browser's store takes the folder once it has its name: a copy begun under the
  // temporary name would lose its files to the rename.
  const bool ok = WriteFolderAtomically(folder, [&](const std::string& ATemp, std::string& AWhy) {
    // The first write that fails stops the second and leaves its reason in AWhy.
    return WriteInto(ATemp, cPackageFile, std::string(ABytes.begin(), ABytes.end()), AWhy, false) &&
           WriteInto(ATemp, cCheckFile, check, AWhy, false);
  }, why);
  if (!ok) {
    Line = cCannotInstall.FillUtf8(ALanguage, {ASource, why});
    return TInstallResult::Failed;
  }
  const std::string verdict = ProofVerdict(proof, ALanguage) + (proof.Reached ? "" : ": " + ProofWhy(proof, ALanguage));
  Line = cInstalled.FillUtf8(ALanguage, {ASource, package.Info.Title, folder, verdict});
  return TInstallResult::Installed;
}

// Go by the result, not by Out: a malformed id leaves Out untouched, while a package that cannot
// be read or decoded leaves it with Id and Folder already filled in.
bool FindInstalledLevel(const std::string& AAppPath, const std::string& AId, TInstalledLevel& Out) {
  if (!IsId(AId)) return false;
  Out = TInstalledLevel{};
  Out.Id = AId;
  Out.Folder = InstalledLevelsFolder(AAppPath) + AId + PathDelimiter;
  std::string content, why;
  if (ReadWholeFile(Out.Folder + cPackageFile, csMaxSharedFileBytes, content, why) != TFileRead::Read)
    return false;
  // Checked again on every read: the folder is the player's to change.
  if (!DecodeSharedLevel(std::vector<uint8_t>(content.begin(), content.end()), Out.Package, why)) {
    DebugOutput(Out.Folder + cPackageFile + ": not a shared level: " + why + "; left out");
    return false;
  }
  // Neither ini file is required. Without Check.ini the level counts as unproven, and without
  // Best.ini as not yet finished.
  Out.ProvenTicks = TicksOf(ReadSmallFile(Out.Folder + cCheckFile), "Proven");
  Out.Proven = Out.ProvenTicks > 0;
  Out.BestTicks = TicksOf(ReadSmallFile(Out.Folder + cBestFile), "Best");
  return true;
}

std::vector<TInstalledLevel> ListInstalledLevels(const std::string& AAppPath) {
  std::vector<TInstalledLevel> levels;
  for (const std::string& name : ListFolders(InstalledLevelsFolder(AAppPath))) {
    TInstalledLevel level;
    // A folder with another kind of name, or one whose package no longer reads, is skipped without
    // failing the whole list.
    if (IsId(name) && FindInstalledLevel(AAppPath, name, level)) levels.push_back(std::move(level));
  }
  // Comparing in capitals puts "cave" before "Dungeon", which a plain byte comparison would
  // reverse. Titles that differ only in ASCII case tie, and the id, unique as a folder name,
  // settles their order.
  std::sort(levels.begin(), levels.end(), [](const TInstalledLevel& A, const TInstalledLevel& B) {
    const std::string a = UpperAscii(A.Package.Info.Title), b = UpperAscii(B.Package.Info.Title);
    return a != b ? a < b : A.Id < B.Id;
  });
  return levels;
}

bool RemoveInstalledLevel(const std::string& AAppPath, const std::string& AId, std::string& Why,
                          TLanguage ALanguage) {
  // This must come before the removal: with an empty id the path below would be the folder of all
  // installed levels.
  if (!IsId(AId)) {
    Why = cNoSuchLevel.FillUtf8(ALanguage, {});
    return false;
  }
  return RemoveFolder(InstalledLevelsFolder(AAppPath) + AId, Why);
}

bool SaveInstalledBest(const std::string& AFolder, int64_t ATicks, const std::string& AGhost, std::string& Why) {
  // The ghost goes first, so when it cannot be written Best.ini keeps the earlier time.
  if (!AGhost.empty() && !WriteInto(AFolder, "Best.ghost", AGhost, Why)) return false;
  return WriteInto(AFolder, cBestFile, "Best=" + std::to_string(ATicks) + "\n", Why);
}
