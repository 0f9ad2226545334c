// scdpack: builds, lists and extracts Grimhollow resource packs. Packs are read with the
// game's own pack reader, so what this tool lists is what the game sees.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/PackSearch.h"
#include "app/Services.h"
#include "editor/LevelSave.h"
#include "engine/AtomicFile.h"
#include "engine/PackWriter.h"
#include "engine/Storage.h"
#include "engine/Text.h"
#include "engine/Utils.h"
#include "game/ProofRun.h"
#include "game/SharedExport.h"
#include "platform/Paths.h"

namespace {

namespace fs = std::filesystem;

// The command functions return these straight through main as the process's exit code: kFailure
// when a well-formed command could not be carried out, kUsage when the arguments themselves do not
// fit.
constexpr int kOk = 0;
constexpr int kFailure = 1;
constexpr int kUsage = 2;

// Goes to stderr, so that stdout carries only real results; the return value lets a caller end
// with "return Usage();".
int Usage() {
  std::fputs(
      "usage: scdpack build OUT.scd FILE...   pack the files, in this order, under their base names\n"
      "       scdpack build --from-mod DIR PACK OUT.scd\n"
      "                                       PACK with the mod folder DIR baked in: what the game\n"
      "                                       plays with --pack PACK --mod DIR, as one pack\n"
      "       scdpack list PACK               one line per entry: name, tab, size in bytes\n"
      "       scdpack extract PACK DIR        write every entry into DIR\n"
      "       scdpack share --mod DIR --level N [--pack PACK] [--title T] [--author A]\n"
      "                     [--description D] OUT.grimlevel\n"
      "                                       level N of the mod folder DIR as a shared level: the\n"
      "                                       level, its proof (LevelN.proof beside it, which must\n"
      "                                       reach the exit), the ghost of the settings folder and\n"
      "                                       the resources the pack lacks; prints its level code\n",
      stderr);
  return kUsage;
}

// Reads every file into memory before WritePackFile is called, so an unreadable input ends the run
// before OUT is touched. Folders are dropped from the names: a/x.wav and b/x.wav both become
// x.wav.
int Build(const std::string& AOut, const std::vector<std::string>& AFiles) {
  std::vector<TPackEntry> entries;
  for (const std::string& file : AFiles) {
    std::ifstream in(file, std::ios::binary);
    std::error_code ec;
    // On some platforms a folder opens as a stream without an error and would only fail when read,
    // so it is ruled out separately.
    if (!in || fs::is_directory(file, ec)) {
      std::fprintf(stderr, "scdpack: cannot read %s\n", file.c_str());
      return kFailure;
    }
    TPackEntry entry;
    entry.Name = fs::path(file).filename().string();
    entry.Bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    entries.push_back(std::move(entry));
  }
  return WritePackFile(AOut, entries) ? kOk : kFailure;
}

// Prints the message itself, so callers only have to return kFailure.
bool Open(TStorage& AStorage, const std::string& APack) {
  if (AStorage.LoadResource()) return true;
  std::fprintf(stderr, "scdpack: no such pack: %s\n", APack.c_str());
  return false;
}

// The pack's entries in directory order, each replaced by the mod's file of its name, then
// the files only the mod has: the order in which the game numbers its sounds with the mod.
// A mod file the game would not use stops the build, so that no shared pack silently lacks it.
int BuildFromMod(const std::string& AMod, const std::string& APack, const std::string& AOut) {
  std::error_code ec;
  if (!fs::is_directory(AMod, ec)) {
    std::fprintf(stderr, "scdpack: no such mod folder: %s\n", AMod.c_str());
    return kFailure;
  }
  TStorage storage(APack);
  if (!Open(storage, APack)) return kFailure;
  // Looked at only after the loop below, so a line reported while the resources are being read
  // would stop the build as well.
  std::vector<std::string> refused;
  storage.UseModFolder(AMod, true, [&refused](const std::string& ALine) { refused.push_back(ALine); });
  std::vector<TPackEntry> entries;
  // The order of this list becomes the order of the entries in the new pack, so it must not be
  // sorted or regrouped on the way.
  for (const std::string& name : storage.ResourceNames()) {
    TMemoryStream ms;
    if (!storage.GetRes(name, ms)) {
      std::fprintf(stderr, "scdpack: %s: cannot read \"%s\"\n", APack.c_str(), name.c_str());
      return kFailure;
    }
    entries.push_back(TPackEntry{name, std::move(ms.Data)});
  }
  // All refused files are listed before giving up, so one run shows everything that has to be put
  // right in the mod.
  if (!refused.empty()) {
    for (const std::string& line : refused) std::fprintf(stderr, "scdpack: %s\n", line.c_str());
    std::fprintf(stderr, "scdpack: %s not written\n", AOut.c_str());
    return kFailure;
  }
  return WritePackFile(AOut, entries) ? kOk : kFailure;
}

// Walks the entries by index, not by name, so two entries with the same name give two lines here,
// while Extract writes only the first.
int List(const std::string& APack) {
  TStorage storage(APack);
  if (!Open(storage, APack)) return kFailure;
  for (uint32_t i = 0; i < storage.Count(); ++i)
    std::printf("%s\t%llu\n", storage.ItemName(i).c_str(), static_cast<unsigned long long>(storage.ItemSize(i)));
  return kOk;
}

// A name that stays inside the target folder: one plain file name component.
bool IsSafeName(const std::string& AName) {
  // These three would name no file at all, the target folder itself or its parent.
  if (AName.empty() || AName == "." || AName == "..") return false;
  // Both kinds of slash are refused on every platform, so a pack gets the same answer everywhere.
  // A colon can select a drive or a file's alternate stream on Windows ("C:x"), and a zero byte
  // would end the path early in a system call.
  for (char c : AName)
    if (c == '/' || c == '\\' || c == '\0' || c == ':') return false;
  return true;
}

// Runs in two passes: every name is checked before the folder is created, so a pack with a bad
// name writes nothing. From then on a failing entry does not stop the others; result remembers it
// for the exit code.
int Extract(const std::string& APack, const std::string& ADir) {
  TStorage storage(APack);
  if (!Open(storage, APack)) return kFailure;
  bool refused = false;
  for (uint32_t i = 0; i < storage.Count(); ++i) {
    if (!IsSafeName(storage.ItemName(i))) {
      std::fprintf(stderr, "scdpack: %s: entry %u has a name that would leave the folder: \"%s\"\n", APack.c_str(),
                   i, storage.ItemName(i).c_str());
      refused = true;
    }
  }
  if (refused) return kFailure;

  std::error_code ec;
  // The error code is not looked at, because the folder may exist already; the test that follows
  // decides whether there is a folder to write into.
  fs::create_directories(ADir, ec);
  if (!fs::is_directory(ADir, ec)) {
    std::fprintf(stderr, "scdpack: cannot create the folder %s\n", ADir.c_str());
    return kFailure;
  }
  int result = kOk;
  // Keys are upper-cased, so "Door.wav" and "DOOR.WAV" count as one name. On a file system that
  // ignores case the second would otherwise overwrite the first.
  std::set<std::string> written;
  for (uint32_t i = 0; i < storage.Count(); ++i) {
    const std::string name = storage.ItemName(i);
    // The game only ever sees the first of entries with the same name.
    if (!written.insert(UpperAscii(name)).second) {
      std::fprintf(stderr, "scdpack: %s: skipping entry %u, a later duplicate of \"%s\"\n", APack.c_str(), i,
                   name.c_str());
      continue;
    }
    TMemoryStream ms;
    if (!storage.GetRes(name, ms)) {
      result = kFailure;
      continue;
    }
    const fs::path target = fs::path(ADir) / name;
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(ms.Data.data()), static_cast<std::streamsize>(ms.Data.size()));
    // Closing flushes the stream's buffer, so an error such as a full disk may show only now;
    // testing the stream before this would miss it.
    out.close();
    if (!out) {
      std::fprintf(stderr, "scdpack: cannot write %s\n", target.string().c_str());
      result = kFailure;
    }
  }
  return result;
}

// The same package as the editor's export: assembled from the mod folder, its proof run on it.
int Share(int argc, char** argv) {
  std::string mod, pack, out, levelText;
  TSharedInfo info;
  info.Version = GameVersion();
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    // The variable this option fills, or null for anything else. Options may come in any order and
    // a repeated one overwrites the earlier value. An option without a value, an unknown one or a
    // second output name ends in Usage().
    std::string* target = arg == "--mod" ? &mod : arg == "--pack" ? &pack : arg == "--level" ? &levelText
                          : arg == "--title" ? &info.Title : arg == "--author" ? &info.Author
                          : arg == "--description" ? &info.Description : nullptr;
    if (target && i + 1 < argc) *target = argv[++i];
    else if (!target && out.empty() && arg.compare(0, 2, "--") != 0) out = arg;
    else return Usage();
  }
  int64_t number = 0;
  // The upper limit makes the later cast to int32_t lossless.
  if (mod.empty() || out.empty() || !ParseDecimal(levelText, 1, INT32_MAX, number)) return Usage();
  // Beside the game as it finds it, or in the build tree one folder up from the tools.
  if (pack.empty()) pack = FindPack(platform::ProgramFolder());
  std::error_code ec;
  if (!fs::is_regular_file(pack, ec)) pack = FindPack(platform::ProgramFolder() + "../");
  if (!fs::is_directory(mod, ec)) {
    std::fprintf(stderr, "scdpack: no such mod folder: %s\n", mod.c_str());
    return kFailure;
  }
  // Fills the program-wide Storage instead of a local one as the other commands do. The pack is
  // opened and the mod laid over it before the services start, so a resource they look up comes
  // from the combined view.
  Storage = new TStorage(pack);
  if (!Open(*Storage, pack)) return kFailure;
  Storage->UseModFolder(mod, true);
  StartHeadlessServices();
  // Has to be set before the level is assembled, since info is handed over there: level 3 without
  // a title becomes "Level 3".
  if (info.Title.empty()) info.Title = "Level " + std::to_string(number);
  TSharedLevel level;
  std::string why;
  const int32_t levelNumber = static_cast<int32_t>(number);
  if (!AssembleSharedLevel(*Storage, Settings->AppPath(), LevelProofPath(*Storage, levelNumber), levelNumber, info,
                           level, why)) {
    std::fprintf(stderr, "scdpack: %s\n", why.c_str());
    FreeServices();
    return kFailure;
  }
  // The proof is checked while the services are still running. After that only the local level and
  // proof are used, so the services can go before the outcome is examined.
  const TProofResult proof = CheckSharedProof(level);
  FreeServices();
  if (!proof.Reached) {
    std::fprintf(stderr, "scdpack: level %lld: %s: play it to the exit and press Ctrl+P first\n",
                 static_cast<long long>(number), proof.Why.c_str());
    return kFailure;
  }
  const std::vector<uint8_t> bytes = EncodeSharedLevel(level);
  int err = 0;
  // The string is built from a range, not from a C string, so zero bytes in the package are kept.
  if (!WriteFileAtomically(out, std::string(bytes.begin(), bytes.end()), err)) {
    std::fprintf(stderr, "scdpack: cannot write %s: %s\n", out.c_str(), std::strerror(err));
    return kFailure;
  }
  // The summary goes to stderr and the level code alone to stdout, so a script can capture the
  // code without filtering.
  std::fprintf(stderr, "scdpack: %s: \"%s\", %s, %zu resources%s\n", out.c_str(), info.Title.c_str(),
               ProofVerdict(proof).c_str(), level.Resources.size(), level.Ghost.empty() ? "" : ", with a ghost");
  std::printf("%s\n", LevelCode(bytes).c_str());
  return kOk;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  // Must be tested before the plain build, which would otherwise take "--from-mod" as the name of
  // the output file.
  if (command == "build" && argc == 6 && std::string(argv[2]) == "--from-mod") return BuildFromMod(argv[3], argv[4], argv[5]);
  // With argc == 3 the file range is empty, and Build passes on a list without entries.
  if (command == "build" && argc >= 3) return Build(argv[2], std::vector<std::string>(argv + 3, argv + argc));
  if (command == "share") return Share(argc, argv);
  if (command == "list" && argc == 3) return List(argv[2]);
  if (command == "extract" && argc == 4) return Extract(argv[2], argv[3]);
  return Usage();
}
