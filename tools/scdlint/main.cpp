// scdlint PACK: lists every problem the game would meet in a resource pack.
// Exit code 0 when clean, 1 when anything is wrong, 2 on wrong usage.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/Storage.h"
#include "tools/scdlint/Lint.h"

namespace {

const char* const kUsage = "usage: scdlint PACK\n";
const char* const kHelp =
    "Reads the resource pack PACK the way the game does and prints one line for everything the\n"
    "game would miss in it: missing resources, sprites and sounds, broken sequences, decors and\n"
    "levels, texts without both languages. Exit code 0 when there is nothing to report, 1 when\n"
    "there is, 2 for bad arguments.\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::printf("%s%s", kUsage, kHelp);
    return 0;
  }
  if (argc != 2) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const std::string path = argv[1];
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    std::fprintf(stderr, "scdlint: %s: no such file\n", path.c_str());
    return 1;
  }
  TStorage pack(path);
  pack.LoadResource();  // a file that is not a zlib stream stops here with a message
  std::vector<scdlint::TProblem> problems = scdlint::LintPack(pack);
  for (const scdlint::TProblem& p : problems) std::printf("%s: %s: %s\n", path.c_str(), p.Resource.c_str(), p.Message.c_str());
  if (!problems.empty()) {
    std::fprintf(stderr, "scdlint: %zu problem%s in %s\n", problems.size(), problems.size() == 1 ? "" : "s", path.c_str());
    return 1;
  }
  return 0;
}
