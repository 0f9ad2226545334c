// The editor drawn over a white atlas (every glyph a solid cell): where the game's notice lands
// with and without the level map, whose caption takes the line below the top line, and with the
// help, whose text fills the screen from its top.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "editor/Editor.h"
#include "editor/EditorScreen.h"
#include "engine/Input.h"
#include "engine/Language.h"
#include "engine/Notice.h"
#include "engine/Storage.h"
#include "game/UMain.h"
#include "platform/Keys.h"
#include "support/DrawingFixture.h"
#include "support/TestPng.h"
#include "support/TestSupport.h"

namespace {

using testing_support::TextEntry;

class DrawingEditorNotice : public testing_support::DrawingFixture {
 protected:
  void SetUp() override {
    DrawingFixture::SetUp();
    const std::vector<testing_support::AtlasRect> rects = {{"Unused", 32, 32, 0, 0}, {"Font", 128, 256, 0, 0}};
    testing_support::StartServices(
        {TPackEntry{"MegaTex.png", testing_support::EncodeRgbaPng(512, 512, std::vector<uint8_t>(512 * 512 * 4, 255))},
         TPackEntry{"MegaTex.atl", testing_support::AtlasIndexBytes(rects)},
         TextEntry("Level0", "#@x#\r\nWidth=4\r\nHeight=1\r\n"),
         TextEntry("Level1", "########\r\n#@....x#\r\n########\r\nWidth=8\r\nHeight=3\r\n")});
    Storage->UseModFolder(testing_support::MakeTempDir() + "/mods", false, [](const std::string&) {});
    platform::SetKeySource([this](int Vk) { return Held.count(Vk) > 0; });
    Input = TInput{};
    TheGame.Create();
    AttachRenderer();
    std::string error;
    ASSERT_TRUE(Editor.Open(1, TPoint{0, 0}, error)) << error;
  }
  void TearDown() override {
    Editor.Discard();
    platform::SetKeySource(nullptr);
    while (CurrentNotice().TicksLeft > 0) TickNotice();
    DrawingFixture::TearDown();
  }

  void Press(int AKey) {
    for (const bool down : {true, false}) {
      if (down) Held.insert(AKey);
      else Held.erase(AKey);
      Input.Update(TPoint{320, 240}, 0);
      Editor.Update();
    }
  }
  // The rows of the frame, from ATop to ABottom (excluded), that hold the notice's text colour.
  std::vector<int> NoticeRows(int ATop, int ABottom) const {
    std::vector<int> rows;
    for (int y = ATop; y < ABottom; ++y)
      for (int x = 0; x < Width; ++x)
        if (At(x, y) == testing_support::Rgb{255, 242, 178}) {
          rows.push_back(y);
          break;
        }
    return rows;
  }

  std::set<int> Held;
};

TEST_F(DrawingEditorNotice, UnderTheTopLineAndWithTheLevelMapUpUnderTheMapClearOfItsCaption) {
  struct Case {
    bool Map;
    int First, Last;  // the notice's text rows
  } cases[] = {{false, 26, 41}, {true, 424, 439}};
  for (const Case& c : cases) {
    if (Editor.Minimap() != c.Map) Press(vkTab);
    ASSERT_EQ(Editor.Minimap(), c.Map);
    ShowNotice("Language: English");
    OGL->Clear();
    TEditorScreen(Editor).Draw();
    Grab();
    const std::vector<int> rows = NoticeRows(0, Height);
    ASSERT_FALSE(rows.empty()) << "no notice drawn, map " << c.Map;
    EXPECT_EQ(rows.front(), c.First) << "map " << c.Map;
    EXPECT_EQ(rows.back(), c.Last) << "map " << c.Map;
  }
}

TEST_F(DrawingEditorNotice, WithTheHelpUpBelowItsLastLineCoveringNoneOfItsText) {
  Press(vkF1);
  ASSERT_EQ(Editor.Panel(), TEditor::epHelp);
  for (TLanguage language : {lnRussian, lnEnglish}) {
    SetLanguage(language);
    OGL->Clear();
    TEditorScreen(Editor).Draw();
    Grab();
    const std::vector<uint8_t> bare = Pixels;
    // Rows with the help's text: its plain text colour.
    std::set<int> textRows;
    for (int y = 0; y < Height; ++y)
      for (int x = 0; x < Width; ++x)
        if (At(x, y) == testing_support::Rgb{217, 204, 178}) {
          textRows.insert(y);
          break;
        }
    ASSERT_GT(textRows.size(), 200u) << "the help drew no text";
    ShowNotice("Language: English");
    OGL->Clear();
    TEditorScreen(Editor).Draw();
    Grab();
    const std::vector<int> rows = NoticeRows(0, Height);
    ASSERT_FALSE(rows.empty()) << "no notice drawn";
    EXPECT_EQ(rows.front(), TEditSession::cNoticeUnderHelpTop);
    EXPECT_EQ(rows.back(), TEditSession::cNoticeUnderHelpTop + 15);
    // Every row the notice changed, its band included, held none of the help's text.
    for (int y = 0; y < Height; ++y) {
      const size_t row = static_cast<size_t>(y) * Width * 4;
      if (std::equal(bare.begin() + row, bare.begin() + row + Width * 4, Pixels.begin() + row)) continue;
      EXPECT_EQ(textRows.count(y), 0u) << "the notice covers the help's text at row " << y;
    }
    while (CurrentNotice().TicksLeft > 0) TickNotice();
  }
}

}  // namespace
