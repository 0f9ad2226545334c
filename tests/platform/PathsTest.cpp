/*
 * Checks how the platform layer finds the user's base folder from environment variables, finds the
 * program folder, creates nested folders and reads keys. EnvVar scopes each change of the
 * environment to one pass of the case loop, so the rows of the table do not affect one another.
 * The key source outlives the call that sets it, so the test that installs one also has to clear
 * it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/Keys.h"
#include "platform/Paths.h"
#include "support/TestSupport.h"

namespace {

// Sets or clears an environment variable for one test and puts the old value back.
class EnvVar {
 public:
  // The old value is copied into a string before setenv runs, because the pointer from getenv may
  // stop being valid once the environment changes. A null Value removes the variable, while ""
  // leaves it set but empty.
  EnvVar(const char* Name, const char* Value) : FName(Name) {
    if (const char* old = std::getenv(Name)) FOld = old;
    if (Value) setenv(Name, Value, 1);
    else unsetenv(Name);
  }
  ~EnvVar() {
    if (FOld) setenv(FName.c_str(), FOld->c_str(), 1);
    else unsetenv(FName.c_str());
  }

 private:
  std::string FName;
  // Empty when the variable did not exist, so the destructor removes it instead of leaving it set
  // to an empty string.
  std::optional<std::string> FOld;
};

struct UserFolderCase {
  const char* AppData;
  const char* XdgConfigHome;
  const char* Home;
  std::string Expected;
};

TEST(Paths, UserBaseFolderPrefersAppDataThenXdgThenHomeConfig) {
  // An empty value counts as unset, and a trailing slash is dropped from the result:
  // /data/appdata/ gives /data/appdata.
  const UserFolderCase cases[] = {
      {"/data/appdata", "/data/xdg", "/home/u", "/data/appdata"},
      {"/data/appdata/", nullptr, "/home/u", "/data/appdata"},
      {"", "/data/xdg", "/home/u", "/data/xdg"},
      {nullptr, "/data/xdg", "/home/u", "/data/xdg"},
      {nullptr, "", "/home/u", "/home/u/.config"},
      {nullptr, nullptr, "/home/u", "/home/u/.config"},
  };
  for (const UserFolderCase& c : cases) {
    EnvVar appData("APPDATA", c.AppData);
    EnvVar xdg("XDG_CONFIG_HOME", c.XdgConfigHome);
    EnvVar home("HOME", c.Home);
    EXPECT_EQ(platform::UserBaseFolder(), c.Expected)
        << "APPDATA=" << (c.AppData ? c.AppData : "(unset)") << " XDG_CONFIG_HOME=" << (c.XdgConfigHome ? c.XdgConfigHome : "(unset)");
  }
}

TEST(Paths, ProgramFolderIsTheFolderOfThisExecutable) {
  const std::string folder = platform::ProgramFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), platform::PathDelimiter);
  EXPECT_TRUE(std::filesystem::exists(folder + "tests_platform")) << folder;
}

TEST(Paths, CreateFoldersMakesEveryMissingParent) {
  const std::string base = testing_support::MakeTempDir();
  const std::string deep = base + "/a/b/c";
  EXPECT_TRUE(platform::CreateFolders(deep));
  EXPECT_TRUE(std::filesystem::is_directory(deep));
  EXPECT_TRUE(platform::CreateFolders(deep));  // already there
  // A regular file cannot hold a folder, so creating file/sub has to fail rather than report
  // success.
  testing_support::WriteTextFile(base + "/file", "x");
  EXPECT_FALSE(platform::CreateFolders(base + "/file/sub"));
}

TEST(Keys, ScriptedSourceReplacesPollingUntilCleared) {
  platform::SetKeySource([](int Vk) { return Vk == 0x57 || Vk == 0x01; });
  EXPECT_TRUE(platform::KeyDown(0x57));
  EXPECT_TRUE(platform::KeyDown(0x01));
  EXPECT_FALSE(platform::KeyDown(0x41));
  // Clearing the source also keeps the scripted keys from leaking into later tests in the same
  // process.
  platform::SetKeySource(nullptr);
  // Without a window nothing is held down.
  EXPECT_FALSE(platform::KeyDown(0x57));
  EXPECT_FALSE(platform::KeyDown(0x01));
}

TEST(Keys, PhysicalKeysMapToTheirVirtualKeyCodes) {
  // SDL scancode numbers (USB usage ids) of the keys the game and the window use.
  const std::pair<int, int> cases[] = {
      {4, 0x41},    // A
      {26, 0x57},   // W
      {7, 0x44},    // D
      {22, 0x53},   // S
      {21, 0x52},   // R
      {44, 0x20},   // Space
      {41, 0x1B},   // Escape
      {58, 0x70},   // F1
      {70, 0x2C},   // Print Screen
      {40, 0x0D},   // Return
      {88, 0x0D},   // keypad Enter
      {226, 0x12},  // left Alt
      {39, 0x30},   // 0
      {30, 0x31},   // 1
      {0, 0},       // unknown
  };
  for (const auto& [scancode, vk] : cases) EXPECT_EQ(platform::VirtualKeyOfScancode(scancode), vk) << scancode;
}

}  // namespace
