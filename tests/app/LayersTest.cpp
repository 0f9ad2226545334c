// Dependencies point down (app → editor → game → engine/render → platform): a folder's sources
// never include a header from a folder above it, and only platform/ touches the machine.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace {

// The texts keep their opening quote or bracket, which ties a match to the start of the included
// path.
struct TLayerRule {
  const char* Folder;
  std::vector<std::string> Forbidden;  // texts a line starting with #include must not hold
};

// Works on plain text: an include inside an inactive #if block counts, while an indented one is
// not seen.
std::vector<std::string> IncludesOf(const std::filesystem::path& AFile) {
  std::vector<std::string> out;
  const std::string text = testing_support::ReadTextFile(AFile.string());
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // A last line without a line break still counts; start then moves past the size and ends the
    // loop.
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    if (line.rfind("#include", 0) == 0) out.push_back(line);
    start = end + 1;
  }
  return out;
}

}  // namespace

TEST(Layers, NoFolderIncludesFromAFolderAboveItOrTheMachineOutsidePlatform) {
  const std::vector<std::string> machine = {"<SDL", "<filesystem>", "<unistd.h>", "<sys/", "<emscripten"};
  // A is taken by value, so each rule gets its own joined list and machine stays unchanged.
  auto with = [](std::vector<std::string> A, const std::vector<std::string>& B) {
    A.insert(A.end(), B.begin(), B.end());
    return A;
  };
  // A new folder needs its own row, as only those listed are walked. The platform row leaves out
  // the machine list, since that folder may use those headers; the engine row refuses render/ and
  // <fstream> as well.
  const TLayerRule rules[] = {
      {"app", machine},
      {"editor", with({"\"app/"}, machine)},
      {"game", with({"\"app/", "\"editor/", "\"platform/"}, machine)},
      {"engine", with({"\"app/", "\"editor/", "\"game/", "\"render/", "<fstream>"}, machine)},
      {"render", with({"\"app/", "\"editor/", "\"game/"}, machine)},
      {"platform", {"\"app/", "\"editor/", "\"game/", "\"engine/", "\"render/"}},
  };
  for (const TLayerRule& rule : rules) {
    const std::filesystem::path folder = std::filesystem::path(GRIMHOLLOW_SOURCE_DIR) / rule.Folder;
    // Stops here because the iterator below would throw on a missing folder.
    ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
    size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
      const std::string ext = entry.path().extension().string();
      if (ext != ".cpp" && ext != ".h") continue;
      ++files;
      for (const std::string& line : IncludesOf(entry.path()))
        for (const std::string& bad : rule.Forbidden)
          EXPECT_EQ(line.find(bad), std::string::npos)
              << entry.path().lexically_relative(GRIMHOLLOW_SOURCE_DIR) << ": " << line;
    }
    // Without this, a folder holding no .cpp or .h files would pass with nothing checked.
    EXPECT_GT(files, 0u) << rule.Folder;
  }
}
