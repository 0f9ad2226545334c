// What the editor says of sharing a level: in the game's language, and every line whole on the
// screen for the longest title the share prompt takes.
#include <gtest/gtest.h>

#include <string>

#include "editor/EditSession.h"
#include "editor/ExportPrompt.h"
#include "engine/Language.h"
#include "engine/Text.h"
#include "game/SharedExport.h"
#include "game/ui/Kit.h"
#include "render/Sprites.h"

namespace {

// Builds a report with a fixed level number and run time, so a case names just what it varies. The
// defaults stand for a share that copied nothing and gave no reason.
TExportReport Report(TExportOutcome AOutcome, const std::string& AFile, TExportCopy ACopied = ecNothing,
                     const std::string& AWhy = std::string()) {
  TExportReport r;
  r.Outcome = AOutcome;
  r.Number = 77;
  r.FileName = AFile;
  // The expected texts print these 217 ticks as 3.47 seconds, which works out at about 16 ms a
  // tick: 217 * 16 = 3472 ms.
  r.Ticks = 217;  // 0:03.47
  r.Copied = ACopied;
  r.Why = AWhy;
  return r;
}

// Each text is compared whole, line break included. The two outcomes given an empty file name
// expect no second line, and a failed write with an empty reason ends its first line without a
// colon.
TEST(ExportText, SaysWhatCameOfSharingInBothLanguages) {
  const struct {
    TExportReport Report;
    TLanguage Language;
    const char* Text;  // UTF-8
  } cases[] = {
      {Report(eoShared, "Long Hall.grimlevel", ecCode), lnEnglish,
       "Level shared, proven in 0:03.47. Its code is on the clipboard\nFile: Shared/Long Hall.grimlevel"},
      {Report(eoShared, "Long Hall.grimlevel", ecCode), lnRussian,
       "Уровень отправлен, пройден за 0:03.47. Код уровня в буфере обмена\nФайл: Shared/Long Hall.grimlevel"},
      {Report(eoShared, "Long Hall.grimlevel", ecLink), lnRussian,
       "Уровень отправлен, пройден за 0:03.47. Ссылка на уровень в буфере обмена\nФайл: Shared/Long Hall.grimlevel"},
      {Report(eoShared, "Long Hall.grimlevel", ecNothing), lnEnglish,
       "Level shared, proven in 0:03.47\nFile: Shared/Long Hall.grimlevel"},
      {Report(eoNoLevel, ""), lnEnglish, "Not shared: there is no level 77"},
      {Report(eoNoLevel, ""), lnRussian, "Не отправлено: нет уровня 77"},
      {Report(eoNoProof, ""), lnEnglish, "Not shared: no run reaches the exit: play it to the exit and press Ctrl+P"},
      {Report(eoNoProof, ""), lnRussian,
       "Не отправлено: нет прохождения до выхода: пройдите уровень и нажмите Ctrl+P"},
      {Report(eoNotWritten, "Long Hall.grimlevel", ecNothing, "Permission denied"), lnRussian,
       "Не отправлено: не записать файл: Permission denied\nФайл: Shared/Long Hall.grimlevel"},
      {Report(eoNotWritten, "Long Hall.grimlevel"), lnEnglish,
       "Not shared: cannot write the file\nFile: Shared/Long Hall.grimlevel"},
  };
  for (const auto& c : cases) EXPECT_EQ(ExportText(c.Report, c.Language), c.Text);
}

// Takes a string rather than a char because a Russian letter is two bytes in UTF-8, which
// std::string's count-and-char constructor cannot repeat. A count of zero gives an empty string.
std::string Repeat(const char* AText, int ACount) {
  std::string s;
  for (int i = 0; i < ACount; ++i) s += AText;
  return s;
}

// The 64-byte limit leaves out the extension. With "a" in front, 31 two-byte letters make 63
// bytes; one more would make 65, so the name ends a byte short rather than split a letter. A title
// with nothing usable left becomes "Level".
TEST(SharedFileName, KeepsLettersOfBothAlphabetsAndDropsWhatAPathWouldRead) {
  const struct {
    // Owns its text, since some titles are temporaries built by Repeat that a bare pointer would
    // outlive.
    std::string Title;  // UTF-8
    std::string File;
  } cases[] = {
      {"Dark hall", "Dark hall.grimlevel"},
      {"Уровень 3", "Уровень 3.grimlevel"},
      {"Ёлка и ёж", "Ёлка и ёж.grimlevel"},
      {"../etc/passwd", "etcpasswd.grimlevel"},
      {"Зал: «тьма»!", "Зал тьма.grimlevel"},
      {"★☆", "Level.grimlevel"},
      {" . ", "Level.grimlevel"},
      // 40 Russian letters are 80 bytes: the name stops at 64, between two letters.
      {Repeat("Ж", 40), Repeat("Ж", 32) + ".grimlevel"},
      {"a" + Repeat("ы", 40), "a" + Repeat("ы", 31) + ".grimlevel"},
  };
  for (const auto& c : cases) EXPECT_EQ(SharedFileName(c.Title), c.File) << c.Title;
}

TEST(ExportText, EveryLineFitsTheScreenForTheLongestTitle) {
  // The message line starts 4 pixels in and keeps 4 free at the right.
  const int32_t room = ui::cScreenWidth - 8;
  // Goes through SharedFileName so that the width measured is that of the name as the message
  // shows it, after any cut.
  const std::string file = SharedFileName(std::string(TExportPrompt::cMaxLength, 'W'));
  const TExportReport reports[] = {
      Report(eoShared, file, ecCode), Report(eoShared, file, ecLink), Report(eoNoLevel, file),
      Report(eoNoProof, file), Report(eoNotWritten, file, ecNothing, "No space left on device"),
  };
  // The language is passed to ExportText as an argument, so this test has no global language to
  // put back afterwards.
  for (TLanguage language : {lnRussian, lnEnglish})
    for (const TExportReport& r : reports)
      for (const std::string& line : SplitLines(Utf8ToCp1251(ExportText(r, language)))) {
        EXPECT_LE(TextWidth(line), room) << line;
        // An empty line would pass the upper bound unnoticed, so each line must also have some
        // width.
        EXPECT_GT(TextWidth(line), 0);
      }
}

}  // namespace
