/*
 * Checks the order in which FindPack looks for Grimhollow.scd, with real files in a temporary
 * tree. One test runs through combinations of three places, the other covers a folder that bears
 * the pack's name and places given as empty strings.
 */
#include "app/PackSearch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/TestSupport.h"

namespace {

struct Case {
  bool Beside, Installed, Env;
  // With no pack anywhere the answer is still the path beside the executable, hence "bin" in the
  // last case.
  const char* Expected;  // the folder whose pack is used
};

}  // namespace

TEST(PackSearch, BesideTheExecutableThenTheInstalledFolderThenGrimhollowData) {
  const std::string base = testing_support::MakeTempDir();
  const std::string bin = base + "/bin/", installed = base + "/share/games/grimhollow", env = base + "/mods";
  const Case cases[] = {
      {true, true, true, "bin"},        {false, true, true, "installed"}, {false, false, true, "env"},
      {true, false, true, "bin"},       {false, true, false, "installed"}, {false, false, false, "bin"},
  };
  for (const Case& c : cases) {
    // Clears the files of the case before, which would otherwise win the search again.
    std::filesystem::remove_all(base);
    for (const std::string& folder : {bin, installed, env}) std::filesystem::create_directories(folder);
    if (c.Beside) testing_support::WriteTextFile(bin + "Grimhollow.scd", "x");
    if (c.Installed) testing_support::WriteTextFile(installed + "/Grimhollow.scd", "x");
    if (c.Env) testing_support::WriteTextFile(env + "/Grimhollow.scd", "x");
    const std::string expected = std::string(c.Expected) == "bin"         ? bin + "Grimhollow.scd"
                                 : std::string(c.Expected) == "installed" ? installed + "/Grimhollow.scd"
                                                                          : env + "/Grimhollow.scd";
    // The second place is relative to bin, and the result is expected with its ".." already
    // resolved.
    EXPECT_EQ(FindPack(bin, "../share/games/grimhollow", env), expected)
        << "beside " << c.Beside << " installed " << c.Installed << " env " << c.Env;
  }
}

TEST(PackSearch, AFolderNamedLikeThePackIsNoPackAndAnEmptyPlaceIsSkipped) {
  const std::string base = testing_support::MakeTempDir();
  const std::string bin = base + "/bin/";
  std::filesystem::create_directories(bin + "Grimhollow.scd");
  testing_support::WriteTextFile(base + "/Grimhollow.scd", "x");
  EXPECT_EQ(FindPack(bin, "", base), base + "/Grimhollow.scd");
  // Nothing is left to find, so the fallback path comes back even though a folder stands there.
  EXPECT_EQ(FindPack(bin, "", ""), bin + "Grimhollow.scd");
}
