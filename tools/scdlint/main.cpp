// scdlint [--mod DIR] PACK: lists every problem the game would meet in a resource pack, with
// the mod folder DIR in front of it as the game would read them together.
// Exit code 0 when clean, 1 when anything is wrong, 2 on wrong usage.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Storage.h"
#include "engine/Text.h"
#include "tools/scdlint/Lint.h"

namespace {

const char* const kUsage = "usage: scdlint [--mod DIR] PACK\n";
const char* const kHelp =
    "Reads the resource pack PACK the way the game does and prints one line for everything the\n"
    "game would miss in it: missing resources, sprites and sounds, broken sequences, decors and\n"
    "levels, texts without both languages.\n"
    "  --mod DIR   check the pack as the game sees it with the mod folder DIR in front of it\n"
    "Exit code 0 when there is nothing to report, 1 when there is, 2 for bad arguments.\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::printf("%s%s", kUsage, kHelp);
    return 0;
  }
  std::string path, mod;
  bool bad = false;
  for (int i = 1; i < argc && !bad; ++i) {
    if (std::strcmp(argv[i], "--mod") == 0 && i + 1 < argc) mod = argv[++i];
    else if (path.empty() && argv[i][0] != '-' && argv[i][0] != '\0') path = argv[i];
    else bad = true;
  }
  if (bad || path.empty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    std::fprintf(stderr, "scdlint: %s: no such file\n", path.c_str());
    return 1;
  }
  if (!mod.empty() && !std::filesystem::is_directory(mod, ec)) {
    std::fprintf(stderr, "scdlint: %s: no such folder\n", mod.c_str());
    return 1;
  }
  TStorage pack(path);
  pack.LoadResource();  // a file that is not a zlib stream stops here with a message
  // The mod folder's own reports (files it cannot use) are problems like any other.
  std::vector<std::string> modLines;
  if (!mod.empty()) pack.UseModFolder(mod, true, [&modLines](const std::string& ALine) { modLines.push_back(ALine); });
  std::vector<scdlint::TProblem> problems = scdlint::LintPack(pack);
  for (const std::string& line : modLines) std::printf("%s\n", line.c_str());
  for (const scdlint::TProblem& p : problems) {
    const std::string file = pack.ModFileOf(p.Resource);
    // Names come from the pack and the folder: their control characters are shown escaped.
    std::printf("%s\n", EscapeForMessage((file.empty() ? path : file) + ": " + p.Resource + ": " + p.Message).c_str());
  }
  const size_t count = problems.size() + modLines.size();
  if (count > 0) {
    const std::string where = mod.empty() ? path : path + " with the mod " + mod;
    std::fprintf(stderr, "scdlint: %zu problem%s in %s\n", count, count == 1 ? "" : "s", where.c_str());
    return 1;
  }
  return 0;
}
