// Whole screens drawn by the game over a white atlas (every glyph a solid cell, every sprite a
// solid rectangle), compared pixel for pixel with the pictures in tests/game/screens/. They pin
// where every text, band and panel lands, so that a change to how screens are drawn moves
// nothing by accident. When a picture is meant to change, run the test with
// GRIMHOLLOW_UPDATE_SCREENS=1, look at the new picture and commit it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "LevelWorld.h"
#include "engine/Input.h"
#include "engine/Language.h"
#include "engine/Notice.h"
#include "game/UMain.h"
#include "game/LevelsScreen.h"
#include "game/Options.h"
#include "game/OptionsScreen.h"
#include "game/TimeTrial.h"
#include "render/PngImage.h"
#include "render/uOGL.h"
#include "support/DrawingFixture.h"
#include "support/FixedOptionsHost.h"
#include "support/TestPng.h"
#include "support/TestSupport.h"

using namespace level_world;

namespace {

std::vector<testing_support::AtlasRect> WhiteRects() {
  std::vector<testing_support::AtlasRect> r = {{"Unused", 32, 32, 0, 0}, {"Font", 128, 256, 0, 0}};
  for (const char* name : {"Back01", "Back02", "Back03", "Back04", "Back05", "Back06", "Solid", "SolidWhite", "Bulb",
                           "Platform01", "Shadow", "Heart", "Gargoyl"})
    r.emplace_back(name, 32, 32, 0, 0);
  r.emplace_back("Heart01", 16, 16, 0, 0);
  r.emplace_back("HudSkull", 16, 16, 0, 0);
  r.emplace_back("HudClock", 16, 16, 0, 0);
  r.emplace_back("Mag", 60, 20, 0, 0);
  r.emplace_back("Title", 400, 80, 0, 0);
  return r;
}

// Forty lines of lengths that differ, so that the help is longer than the screen and where it
// is scrolled to shows.
TPackEntry LongHelp(const std::string& AName) {
  std::string text;
  for (int i = 1; i <= 40; ++i)
    text += "Line " + std::to_string(i) + std::string(static_cast<size_t>(3 * (i % 9)), 'x') + "\r\n";
  return testing_support::TextEntry(AName, text);
}

class DrawingScreens : public testing_support::DrawingFixture {
 protected:
  // Entries added to the pack every test of the fixture boots with.
  virtual std::vector<TPackEntry> MoreEntries() const { return {}; }

  void SetUp() override {
    DrawingFixture::SetUp();
    std::vector<TPackEntry> pack = BasePack();
    pack.erase(pack.begin());  // the base atlas, replaced by the white one
    pack.push_back({"MegaTex.png", testing_support::EncodeRgbaPng(512, 512, std::vector<uint8_t>(512 * 512 * 4, 255))});
    pack.push_back({"MegaTex.atl", testing_support::AtlasIndexBytes(WhiteRects())});
    pack.push_back(LongHelp("Help.txt"));
    pack.push_back(LongHelp("Help.en.txt"));
    pack.push_back(LevelEntry(1, {"#####################", "#...................#", "#.@.................#",
                                  "#...................#", "#####################"},
                              {"BackWallColor=(40,40,90)", "SideWallColor=(120,60,40)"}));
    pack.push_back(LevelEntry(2, {"#####", "#.@.#", "#####"}));
    for (TPackEntry& e : MoreEntries()) pack.push_back(std::move(e));
    Boot(pack);
    AttachRenderer();
    OptionsHost = &Host;
    TimeTrial.GhostOn = true;
    SetStartLanguage(lnEnglish);
  }
  void TearDown() override {
    OptionsScreen.Close();
    LevelsScreen.Close();
    OptionsHost = nullptr;
    while (CurrentNotice().TicksLeft > 0) TickNotice();
    SetStartLanguage(lnRussian);
    DrawingFixture::TearDown();
  }

  // Level 1 in play, the hero standing, the clock at 1:02.50 of a run at 3:04.00.
  void PlayLevel() {
    TheGame.SetGameState(gsGame);
    ASSERT_TRUE(Level.Load(1));
    Level.State = lsPlay;
    TimeTrial.Timer.Level = 1;
    TimeTrial.Timer.LevelTicks = 62 * 60 + 30;
    TimeTrial.Timer.RunActive = true;
    TimeTrial.Timer.RunTicks = 184 * 60;
    TimeTrial.Best.Levels[1] = 58 * 60;
  }

  void Frame() {
    OGL->Clear();
    TheGame.Render();
    Grab();
  }

  // Compares the last frame with the picture AName, or writes it when asked to.
  void ExpectPicture(const std::string& AName) {
    const std::filesystem::path dir = std::filesystem::path(GRIMHOLLOW_SOURCE_DIR) / "tests/game/screens";
    const std::filesystem::path file = dir / (AName + ".png");
    std::vector<uint8_t> rgba(Pixels.size());
    for (size_t i = 0; i < Pixels.size(); i += 4) {
      rgba[i] = Pixels[i], rgba[i + 1] = Pixels[i + 1], rgba[i + 2] = Pixels[i + 2], rgba[i + 3] = 255;
    }
    const std::vector<uint8_t> png = testing_support::EncodeRgbaPng(Width, Height, rgba);
    const auto write = [&png](const std::filesystem::path& ATo) {
      std::ofstream(ATo, std::ios::binary)
          .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    };
    // The frame drawn is kept to be looked at, whether or not it matches.
    const std::filesystem::path seen =
        std::filesystem::path(GRIMHOLLOW_BINARY_DIR) / "artefacts" / ("screen-" + AName + ".png");
    std::filesystem::create_directories(seen.parent_path());
    write(seen);
    const char* update = std::getenv("GRIMHOLLOW_UPDATE_SCREENS");
    if (update != nullptr && std::string(update) == "1") {
      write(file);
      return;
    }
    std::ifstream in(file, std::ios::binary);
    ASSERT_TRUE(in) << "no picture " << file << " (make it with GRIMHOLLOW_UPDATE_SCREENS=1 and look at it)";
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    TImage pinned;
    ASSERT_EQ(DecodePngImage(bytes.data(), bytes.size(), 4096, pinned), "");
    ASSERT_EQ(pinned.Width, static_cast<uint32_t>(Width));
    ASSERT_EQ(pinned.Height, static_cast<uint32_t>(Height));
    int differing = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < Height; ++y)
      for (int x = 0; x < Width; ++x) {
        const size_t i = (static_cast<size_t>(y) * Width + x) * 4;
        bool same = true;
        for (int c = 0; c < 3; ++c) same = same && std::abs(int{pinned.Pixels[i + c]} - int{rgba[i + c]}) <= 2;
        if (same) continue;
        if (differing++ == 0) firstX = x, firstY = y;
      }
    EXPECT_EQ(differing, 0) << AName << ": " << differing << " pixels differ, the first at (" << firstX << ", "
                            << firstY << "); the frame drawn is " << seen;
  }

  // From the top of the options list down to "Controls..." and into that page.
  void EnterControlsPage() {
    for (int i = 0; i < 8; ++i) {
      Hold({vkS});
      OptionsScreen.Update();
      Hold({});
      OptionsScreen.Update();
    }
    Hold({vkReturn});
    OptionsScreen.Update();
    Hold({});
    OptionsScreen.Update();
  }

  testing_support::FixedOptionsHost Host;
};

TEST_F(DrawingScreens, OptionsList) {
  PlayLevel();
  Level.OpenPause();
  OptionsScreen.Open();
  Frame();
  ExpectPicture("options-list");
  // The volume row chosen, at its top limit, in Russian.
  SetStartLanguage(lnRussian);
  Host.Vol = 100;
  OptionsScreen.Open();
  Hold({vkS}, TPoint{});
  OptionsScreen.Update();
  Frame();
  ExpectPicture("options-volume-ru");
}

TEST_F(DrawingScreens, OptionsControlsPage) {
  PlayLevel();
  Level.OpenPause();
  OptionsScreen.Open();
  EnterControlsPage();
  ASSERT_EQ(OptionsScreen.Page(), TOptionsScreen::pgControls);
  Hold({vkS});
  OptionsScreen.Update();
  Hold({});
  OptionsScreen.Update();
  Frame();
  ExpectPicture("options-controls");
}

TEST_F(DrawingScreens, PauseAndHelp) {
  PlayLevel();
  Level.OpenPause();
  Frame();
  ExpectPicture("pause-top");
  // Scrolled as far as the help goes.
  for (int i = 0; i < 60; ++i) {
    Hold({}, TPoint{}, -1);
    Level.Update();
  }
  Frame();
  ExpectPicture("pause-end");
}

TEST_F(DrawingScreens, NoticesOverThePauseAndTheOptions) {
  PlayLevel();
  Level.OpenPause();
  ShowNotice("Sound on");
  Frame();
  ExpectPicture("notice-pause");
  OptionsScreen.Open();
  Frame();
  ExpectPicture("notice-options");
}

TEST_F(DrawingScreens, HudWhilePlaying) {
  PlayLevel();
  Frame();
  ExpectPicture("hud");
}

TEST_F(DrawingScreens, NewBestOverTheMenu) {
  ASSERT_TRUE(Level.Load(0));
  TheGame.SetGameState(gsMenu);
  TimeTrial.Best.Game = 800 * 60;
  TimeTrial.Best.GameLevels = 2;
  TimeTrial.NewBest = TNewBest{0, 2, 800 * 60, TheGame.GameTicks};
  Frame();
  ExpectPicture("menu-new-best");
}

// The menu with a door's label standing where the screens over it put their rows, and its
// status line at the bottom.
class DrawingScreensOverTheMenu : public DrawingScreens {
 protected:
  std::vector<TPackEntry> MoreEntries() const override {
    return {Lines("Label.dec", {"Count=1", "AutoActive=1", "Contains=Text", "Frame1_Text=Intro"}),
            LevelEntry(0, {"........", ".@.123x.", "########"},
                       {"Trig1=%NewGame", "Trig2=%Continue", "Trig3=%Intro", "Decor1=Label.dec@(280,120)"})};
  }
  void OpenMenu() {
    TheGame.SetGameState(gsMenu);
    TheGame.Update();
  }
};

// The menu's status line and labels are not drawn under the Levels screen's own key line and
// rows, and a notice goes to its line above the HUD instead of over the screen's caption.
TEST_F(DrawingScreensOverTheMenu, TheLevelsScreenHidesTheMenusTextsAndKeepsItsCaptionClear) {
  OpenMenu();
  LevelsScreen.Open();
  Frame();
  ExpectPicture("levels-menu");
  SetStartLanguage(lnRussian);
  ShowNotice("Language: Russian");
  Frame();
  ExpectPicture("levels-notice-ru");
}

// Both pages of the options over the menu leave out the menu's labels and status line.
TEST_F(DrawingScreensOverTheMenu, TheOptionsHideTheMenusTexts) {
  OpenMenu();
  OptionsScreen.Open();
  Frame();
  ExpectPicture("options-menu");
  EnterControlsPage();
  ASSERT_EQ(OptionsScreen.Page(), TOptionsScreen::pgControls);
  Frame();
  ExpectPicture("options-controls-menu");
}

}  // namespace
