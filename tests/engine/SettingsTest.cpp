#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/Settings.h"
#include "support/TestSupport.h"

namespace {

using testing_support::MakeTempDir;
using testing_support::ReadTextFile;
using testing_support::WriteTextFile;

class SettingsTest : public testing::Test {
 protected:
  void SetUp() override {
    AppData = MakeTempDir();
    setenv("APPDATA", AppData.c_str(), 1);
    Folder = AppData + "/Grimhollow/";
  }
  std::unique_ptr<TSettings> Open(const std::string* FileText = nullptr) {
    if (FileText) {
      std::filesystem::create_directories(Folder);
      WriteTextFile(Folder + "Settings.ini", *FileText);
    }
    return std::make_unique<TSettings>("/opt/game");
  }
  std::string FileText() { return ReadTextFile(Folder + "Settings.ini"); }

  std::string AppData, Folder;
};

TEST_F(SettingsTest, PathsAndFolder) {
  auto s = Open();
  EXPECT_TRUE(s->Active());
  EXPECT_EQ(s->PgmPath(), "/opt/game/");
  EXPECT_EQ(s->AppPath(), Folder);
  EXPECT_EQ(s->SettingsFileName(), Folder + "Settings.ini");
  EXPECT_TRUE(std::filesystem::is_directory(Folder));
  EXPECT_EQ(TSettings("/opt/game/").PgmPath(), "/opt/game/");
}

TEST_F(SettingsTest, NoFileGivesDefaultsAndSaveWritesCrLf) {
  auto s = Open();
  EXPECT_TRUE(s->GetValue("Game", "ShowIntro", true));
  EXPECT_EQ(s->GetValue("Game", "LastLevel", 0), 0);
  EXPECT_EQ(s->GetValue("Window", "Left", 77), 77);
  EXPECT_EQ(s->GetValue("Window", "Left", "dflt"), "dflt");
  EXPECT_FALSE(s->ShowDebugInfo);
  EXPECT_FALSE(std::filesystem::exists(Folder + "Settings.ini"));
  s->SetValue("Window", "Left", 10);
  s->SetValue("Window", "Top", -20);
  s->SetValue("Game", "ShowIntro", false);
  s->SetValue("Window", "Width", 1280);
  s->SetValue("Game", "Name", "text");
  s->SetValue("window", "LEFT", 11);
  ASSERT_TRUE(s->Save());
  EXPECT_EQ(FileText(), "[Window]\r\nLeft=11\r\nTop=-20\r\nWidth=1280\r\n\r\n[Game]\r\nShowIntro=0\r\nName=text\r\n\r\n");
  for (const auto& e : std::filesystem::directory_iterator(Folder))
    EXPECT_EQ(e.path().filename(), "Settings.ini");  // no temporary file is left behind
}

TEST_F(SettingsTest, ReadingValues) {
  struct Case {
    const char* line;
    int32_t asInt;
    bool asBoolDefTrue, asBoolDefFalse;
  } cases[] = {
      {"LastLevel=0x0A", 10, true, true},   {"LastLevel=   7", 7, true, true},  {"LastLevel=7x", 0, true, false},
      {"LastLevel=true", 0, true, false},   {"LastLevel=0", 0, false, false},   {"LastLevel=5", 5, true, true},
      {"LastLevel=$1F", 31, true, true},    {"LastLevel  =-3  ", -3, true, true}, {"lastlevel=4", 4, true, true},
      {"LastLevel=", 0, true, false},       {"LastLevel", 0, true, false},
  };
  for (const Case& c : cases) {
    std::string text = std::string("[game]\r\n") + c.line + "\r\n";
    auto s = Open(&text);
    EXPECT_EQ(s->GetValue("Game", "LastLevel", 0), c.asInt) << c.line;
    EXPECT_EQ(s->GetValue("GAME", "LastLevel", true), c.asBoolDefTrue) << c.line;
    EXPECT_EQ(s->GetValue("Game", "LastLevel", false), c.asBoolDefFalse) << c.line;
  }
}

TEST_F(SettingsTest, FileSemanticsSurviveALoadSaveRoundTrip) {
  const std::string text =
      "orphan=1\n; comment before\n"
      "  [ Game ]  \n"
      "ShowDebugInfo=1\n"
      "; a comment\n"
      "LastLevel=1\n"
      "a line without equals\n"
      "Key With Blank  =  value with blank  \n"
      "\n"
      "[Window]\r\n"
      "Left=5\r\n"
      "[GAME]\n"
      "lastlevel=3\n"
      "Extra=x=y\n";
  auto s = Open(&text);
  EXPECT_TRUE(s->ShowDebugInfo);
  EXPECT_EQ(s->GetValue("Game", "LastLevel", 0), 3);
  EXPECT_EQ(s->GetValue("Game", "Key With Blank", ""), "value with blank");
  EXPECT_EQ(s->GetValue("Game", "Extra", ""), "x=y");
  EXPECT_EQ(s->GetValue("Game", "a line without equals", "d"), "d");
  EXPECT_EQ(s->GetValue("", "orphan", "d"), "d");
  ASSERT_TRUE(s->Save());
  EXPECT_EQ(FileText(),
            "[Game]\r\nShowDebugInfo=1\r\nLastLevel=3\r\na line without equals\r\nKey With Blank=value with blank\r\n"
            "Extra=x=y\r\n\r\n[Window]\r\nLeft=5\r\n\r\n");
}

TEST_F(SettingsTest, ChangesWithoutSaveAreLost) {
  const std::string text = "[Game]\r\nLastLevel=2\r\n";
  {
    auto s = Open(&text);
    s->SetValue("Game", "LastLevel", 9);
    EXPECT_EQ(s->GetValue("Game", "LastLevel", 0), 9);
  }
  EXPECT_EQ(FileText(), text);
  EXPECT_EQ(Open()->GetValue("Game", "LastLevel", 0), 2);
}

TEST_F(SettingsTest, AFailedSaveAnswersFalseAndKeepsTheOldFile) {
  auto s = Open();
  std::filesystem::create_directories(Folder + "Settings.ini/blocker");
  s->SetValue("Game", "LastLevel", 1);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(s->Save());
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Settings.ini"), std::string::npos) << err;
  EXPECT_TRUE(std::filesystem::is_directory(Folder + "Settings.ini/blocker"));
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(Folder)) files += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 0);  // the temporary file is removed
}

}  // namespace
