// The share prompt's box holds each of its lines whole, both fields typed to their limit, in
// either language and whichever field is being typed; keys typed faster than the ticks come
// are taken each and in their order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/EditorKeys.h"
#include "editor/EditorScreen.h"
#include "editor/ExportPrompt.h"
#include "engine/Input.h"
#include "engine/KeyBindings.h"
#include "engine/Language.h"
#include "platform/Keys.h"
#include "render/Sprites.h"

namespace {

TEST(ExportPromptBox, HoldsBothFieldsAtTheirLimit) {
  const TRect box = TEditorScreen::ExportPromptBox();
  const int32_t room = box.Right - box.Left - 32;  // 16 pixels free at either side
  for (TLanguage language : {lnRussian, lnEnglish})
    for (bool onAuthor : {false, true}) {
      SetLanguage(language);
      TExportPrompt p;
      p.Open(std::string(TExportPrompt::cMaxLength, 'W'), std::string(TExportPrompt::cMaxLength, 'M'));
      p.OnAuthor = onAuthor;
      const std::vector<std::string> lines = TEditorScreen::ExportPromptLines(p);
      ASSERT_EQ(lines.size(), 5u);
      EXPECT_NE(lines[1].find(p.Title), std::string::npos) << "the title is not shown whole";
      EXPECT_NE(lines[2].find(p.Author), std::string::npos) << "the author is not shown whole";
      EXPECT_NE(lines[onAuthor ? 2 : 1].find(std::to_string(TExportPrompt::cMaxLength) + "/" + std::to_string(TExportPrompt::cMaxLength)), std::string::npos) << "a full field does not say so";
      for (const std::string& line : lines) EXPECT_LE(TextWidth(line), room) << line;
      EXPECT_LE(box.Top + 16 + static_cast<int32_t>(lines.size()) * 24, box.Bottom) << "lines run below the box";
    }
  SetLanguage(lnRussian);
}

// Keys pressed and let go on the keyboard, all before the next tick (a slow frame), as the
// window's events note them; upper case stands for the letter with Shift.
struct TypedBeforeATick {
  explicit TypedBeforeATick(const std::vector<int>& AKeys) {
    platform::SetKeySource(nullptr);
    platform::ForgetKeyEdges();
    Input = TInput{};
    for (int key : AKeys) {
      const bool shift = key >= 'A' && key <= 'Z';
      const int vk = key >= 'a' && key <= 'z' ? key - 'a' + vkA : key;
      platform::NoteKeyEvent(vk, true);
      platform::NoteTypedKey(vk, shift);
      platform::NoteKeyEvent(vk, false);
    }
    Input.Update(TPoint{}, 0, TKeyBindings{});
    Keys.Poll();
  }
  ~TypedBeforeATick() { platform::ForgetKeyEdges(); }
  TEditorKeys Keys;
};

TEST(ExportPromptTyping, KeysTypedInsideOneTickCountEachInTheirOrder) {
  struct Case {
    const char* Name;
    std::vector<int> Keys;
    const char* Title;
    const char* Author;
    TExportPrompt::TResult Result;
  } cases[] = {
      {"a letter twice", {'a', 'n', 'n'}, "Hallann", "", TExportPrompt::erGoing},
      {"letters out of their codes' order", {'o', 'n', 'e'}, "Hallone", "", TExportPrompt::erGoing},
      {"Backspace twice", {vkBack, vkBack}, "Ha", "", TExportPrompt::erGoing},
      {"Shift with one letter only", {vkSpace, 'B', 'o'}, "Hall Bo", "", TExportPrompt::erGoing},
      {"Tab between two letters", {'x', vkTab, 'y'}, "Hallx", "y", TExportPrompt::erGoing},
      {"Enter after a letter", {'z', vkReturn}, "Hallz", "", TExportPrompt::erShare},
      {"Esc before a letter", {vkEscape, 'q'}, "Hall", "", TExportPrompt::erCancel},
  };
  for (const Case& c : cases) {
    TExportPrompt p;
    p.Open("Hall", "");
    TypedBeforeATick typed(c.Keys);
    EXPECT_EQ(p.Update(typed.Keys), c.Result) << c.Name;
    EXPECT_EQ(p.Title, c.Title) << c.Name;
    EXPECT_EQ(p.Author, c.Author) << c.Name;
  }
  // The numbers of the open prompt and the properties panel alike.
  std::string number = "4";
  TypedBeforeATick digits({'1', '1', vkBack, '2', '2'});
  EXPECT_TRUE(TypeDigits(digits.Keys, number, 6));
  EXPECT_EQ(number, "4122");
}

}  // namespace
