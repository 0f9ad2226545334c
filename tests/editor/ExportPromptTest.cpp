// The share prompt's box holds each of its lines whole, both fields typed to their limit, in
// either language and whichever field is being typed.
#include <gtest/gtest.h>

#include <string>

#include "editor/EditorScreen.h"
#include "editor/ExportPrompt.h"
#include "engine/Language.h"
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

}  // namespace
