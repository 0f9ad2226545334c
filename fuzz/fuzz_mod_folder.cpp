// The mod folder's listing: the input names the files of a fresh folder and gives each its
// bytes (NAME NUL BYTES NUL, up to 16 files), which then answer for the pack's resources as in
// the game. Whatever the names, every report is one line without a control character, the
// names served are the kinds a mod may replace, one for each case-blind name, and reading the
// folder again repeats no report.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/LevelFile.h"
#include "engine/Storage.h"
#include "engine/Text.h"
#include "fuzz/FuzzSupport.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t cMostFiles = 16;

std::string Folder;
std::vector<std::string> Reports;

void Say(const std::string& ALine) {
  for (unsigned char c : ALine)
    if (c < 0x20 || c == 0x7F) __builtin_trap();
  Reports.push_back(ALine);
}

// The input's files: names as the file system takes them ("/" and NUL cannot be in one).
std::vector<std::pair<std::string, std::string>> FilesOf(const uint8_t* Data, size_t Size) {
  std::vector<std::string> parts(1);
  for (size_t i = 0; i < Size; ++i) {
    if (Data[i] == 0) parts.emplace_back();
    else parts.back() += static_cast<char>(Data[i]);
  }
  std::vector<std::pair<std::string, std::string>> files;
  for (size_t i = 0; i < parts.size() && files.size() < cMostFiles; i += 2) {
    std::string name = parts[i].substr(0, 255);
    for (char& c : name)
      if (c == '/') c = '_';
    if (name.empty() || name == "." || name == "..") continue;
    files.emplace_back(name, i + 1 < parts.size() ? parts[i + 1] : std::string());
  }
  return files;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::StartServices({TPackEntry{"Level0", {'#'}}, TPackEntry{"Level1", {'#'}},
                               TPackEntry{"Help.txt", {'h', 'e', 'l', 'p'}}, TPackEntry{"Heart.dec", {'x'}}});
  Folder = fuzz_support::ScratchFolder() + "/mods";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  std::error_code ec;
  fs::remove_all(Folder, ec);
  fs::create_directories(Folder, ec);
  for (const auto& [name, bytes] : FilesOf(Data, Size))
    std::ofstream(fs::path(Folder) / name, std::ios::binary) << bytes;
  Reports.clear();
  Storage->UseModFolder(Folder, true, Say);
  TModFolder& mod = *Storage->ModFolder();

  const std::vector<std::string> names = mod.Names();
  for (size_t i = 0; i < names.size(); ++i) {
    if (!TModFolder::ServesName(names[i])) __builtin_trap();
    if (i > 0 && SameText(names[i - 1], names[i])) __builtin_trap();
    TMemoryStream ms;
    // A file that reads answers for its name; one that fails its checks gives the pack's.
    const bool has = Storage->HasRes(names[i]);
    if (Storage->GetRes(names[i], ms) != has) __builtin_trap();
  }
  if (LevelCount(*Storage) < 1) __builtin_trap();
  const size_t reported = Reports.size();
  mod.Scan();
  for (const std::string& name : mod.Names()) Storage->HasRes(name);
  if (Reports.size() != reported) __builtin_trap();
  return 0;
}
