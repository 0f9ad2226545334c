// Where the pause screen's E does nothing (a play test of the editor, a demo) its help leaves out
// the line that offers it: exactly that line of the shipped help, in either language.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Level.h"
#include "support/TestSupport.h"

namespace {

TEST(PauseHelp, OnlyTheLineThatOffersEIsTheEditLine) {
  for (const char* file : {"Help.en.txt", "Help.txt"}) {
    const std::string text = testing_support::ReadTextFile(std::string(GRIMHOLLOW_SOURCE_DIR "/assets/text/") + file);
    std::vector<std::string> found;
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      const std::string line = text.substr(start, end - start);
      if (IsPauseEditHelpLine(line)) found.push_back(line);
      start = end + 1;
    }
    ASSERT_EQ(found.size(), 1u) << file;
    EXPECT_NE(found[0].find("E "), std::string::npos) << file;
  }
  const struct {
    const char* Line;
    bool Edit;
  } cases[] = {
      {"  E on pause ...... edit this level", true},
      {"E on pause", true},
      {"  ESC or F1 ....... pause", false},
      {"  Each shot is a spread of five pellets.", false},
      {"", false},
      {"   ", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsPauseEditHelpLine(c.Line), c.Edit) << c.Line;
}

}  // namespace
