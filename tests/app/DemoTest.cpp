// Playing a demo: the game gets the demo's input tick by tick and starts from the demo's
// settings, and the player's own progress comes back when the game closes.
#include "app/Demo.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "engine/Utils.h"
#include "platform/Keys.h"
#include "support/TestSupport.h"

namespace {

class DemoPlayback : public ::testing::Test {
 protected:
  void SetUp() override { testing_support::StartServices({}); }
  void TearDown() override {
    platform::SetKeySource(nullptr);
    testing_support::StopServices();
  }

  std::string Write(const std::string& Text) {
    const std::string path = testing_support::MakeTempDir() + "/demo.txt";
    testing_support::WriteTextFile(path, Text);
    return path;
  }
};

TEST_F(DemoPlayback, FeedsTheDemosTicksAndGivesThePlayerHisProgressBack) {
  Settings->SetValue("Game", "ShowIntro", false);
  Settings->SetValue("Game", "LastLevel", 6);
  Settings->SetValue("Game", "Language", "en");
  TDemo demo;
  std::string error;
  ASSERT_TRUE(demo.Load(Write("# Seed=99\n# ShowIntro=1\n# LastLevel=2\n2 right,jump mouse 10 20\n1 fire wheel 120\n"),
                        error))
      << error;
  EXPECT_EQ(demo.Prepare(5), 99u);
  EXPECT_EQ(demo.StartLevel(4), 0) << "a demo recorded from the intro or the menu starts there";
  EXPECT_TRUE(Settings->GetValue("Game", "ShowIntro", false));
  EXPECT_EQ(Settings->GetValue("Game", "LastLevel", int32_t{0}), 2);

  struct Tick {
    std::vector<int> Down;
    TPoint Mouse;
    int32_t Wheel;
  } expected[] = {
      {{vkD, vkW}, {10, 20}, 0}, {{vkD, vkW}, {10, 20}, 0}, {{vkLButton}, {10, 20}, 120},
      {{}, {10, 20}, 0},  // past the end: nothing held, the mouse where it was
  };
  const int probe[] = {vkA, vkD, vkW, vkS, vkLButton, vkR, vkEscape, vkSnapshot};
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE("tick " + std::to_string(i + 1));
    TPoint mouse{300, 300};  // where the real mouse is: the demo's wins
    int32_t wheel = -120;
    ::testing::internal::CaptureStderr();
    demo.BeforeInput(mouse, wheel);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(mouse.X, expected[i].Mouse.X);
    EXPECT_EQ(mouse.Y, expected[i].Mouse.Y);
    EXPECT_EQ(wheel, expected[i].Wheel);
    std::vector<int> down;
    for (int vk : probe)
      if (platform::KeyDown(vk)) down.push_back(vk);
    EXPECT_EQ(down, expected[i].Down);
    EXPECT_EQ(said.find("has ended at tick 3,") != std::string::npos, i == 3) << said;
    // From the tick past its last line the level stands still under "Demo ended".
    EXPECT_EQ(demo.Ended(), i >= 3);
  }

  // Progress made while the demo played is the demo's, not the player's; so are the language
  // and the mute its L and M switched, and the help it opened.
  Settings->SetValue("Game", "LastLevel", 3);
  Settings->SetValue("Game", "Language", "ru");
  Settings->SetValue("Sound", "Muted", true);
  Settings->SetValue("Game", "HelpSeen", true);
  demo.Finish();
  EXPECT_FALSE(Settings->GetValue("Game", "ShowIntro", true));
  EXPECT_EQ(Settings->GetValue("Game", "LastLevel", int32_t{0}), 6);
  EXPECT_EQ(Settings->GetValue("Game", "Language", ""), "en");
  EXPECT_FALSE(Settings->GetValue("Sound", "Muted", true));
  EXPECT_FALSE(Settings->GetValue("Game", "HelpSeen", true));
  EXPECT_FALSE(platform::KeyDown(vkD));
}

TEST_F(DemoPlayback, ADemoRecordedFromALevelStartsThereWhateverTheCommandLineSays) {
  TDemo demo;
  std::string error;
  ASSERT_TRUE(demo.Load(Write("# Seed=1\n# Level=3\n1 -\n"), error)) << error;
  EXPECT_EQ(demo.StartLevel(0), 3);
  EXPECT_EQ(demo.StartLevel(5), 3);
  EXPECT_EQ(TDemo{}.StartLevel(5), 5) << "without a demo the command line decides";
}

// The recording names the pack in its first comment: a path with a line break or other
// control characters stays in that line, so that what follows is not read as a start line.
TEST_F(DemoPlayback, ARecordingOfAPackWithControlCharactersInItsPathStillReplays) {
  const std::string saved = CommandLine.PackPath;
  CommandLine.PackPath = "/mods/odd\n# Seed=5\r\x1b.scd";
  const std::string path = testing_support::MakeTempDir() + "/demo.txt";
  TDemo recording;
  recording.Begin(path, 42, 0);
  recording.Finish();
  CommandLine.PackPath = saved;
  const std::string text = testing_support::ReadTextFile(path);
  EXPECT_NE(text.find("--pack /mods/odd\\n# Seed=5\\r\\x1B.scd --input"), std::string::npos) << text;
  TDemo playback;
  std::string error;
  ASSERT_TRUE(playback.Load(path, error)) << error;
  EXPECT_EQ(playback.Prepare(7), 42u);
  playback.Finish();
}

TEST_F(DemoPlayback, ADemoThatCannotBeUsedIsRefusedBeforeAnythingStarts) {
  // A pipe would block the start and /dev/zero would grow without end if they were read.
  const std::string dir = testing_support::MakeTempDir();
  ASSERT_EQ(mkfifo((dir + "/pipe").c_str(), 0600), 0);
  testing_support::WriteTextFile(dir + "/huge.txt", "1 -\n");
  ASSERT_EQ(truncate((dir + "/huge.txt").c_str(), static_cast<off_t>(csMaxScriptBytes) + 1), 0);
  const struct {
    std::string Path;
    std::string Message;
  } cases[] = {
      {Write("# Seed=1\n3 -\n2 sideways\n"), ":3: unknown control \"sideways\""},
      {Write("# ShowIntro=maybe\n1 -\n"), ":1: ShowIntro needs 0 or 1"},
      {dir + "/missing.txt", "cannot read the demo"},
      {dir + "/pipe", "cannot read the demo \"" + dir + "/pipe\": it is not a regular file"},
      {"/dev/zero", "cannot read the demo \"/dev/zero\": it is not a regular file"},
      {dir, "it is a folder"},
      {dir + "/huge.txt", "it is larger than 64 MiB"},
  };
  for (const auto& c : cases) {
    TDemo demo;
    std::string error;
    EXPECT_FALSE(demo.Load(c.Path, error));
    EXPECT_NE(error.find(c.Message), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    EXPECT_FALSE(demo.Playing());
  }
}

}  // namespace
