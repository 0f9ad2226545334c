/*
 * Holds the editor's wording as pairs of Russian and English, and builds the help screen's lines
 * from it. Many entries are pieces that the code joins to numbers, names or each other without
 * adding a space, so the blanks, colons and brackets at their ends are part of the text.
 * EditorHelpLines puts the tools' own lines between two fixed blocks.
 */
#include "editor/EditorTexts.h"

// The level number follows directly, hence the blank at the end. A const at namespace scope is
// private to its source file unless declared extern first, so a text used elsewhere needs its
// declaration in the header.
const TFixedText cEdTitle("Редактор: уровень ", "Editor: level ");
// Comes right after the number, so it brings its own blank: "Editor: level 7 *not saved*".
const TFixedText cEdChanged(" *не сохранён*", " *not saved*");
const TFixedText cEdCellsTool("клетки", "cells");
const TFixedText cEdDecorsTool("декор", "decors");
// The Russian hint is exactly 79 characters in code page 1251, the number of columns
// DrawBottomLines cuts to; a longer one would lose its end.
const TFixedText cEdHint("F1: все клавиши · ЛКМ: рисовать · ПКМ: стереть · F5: играть · Ctrl+S: сохранить",
                         "F1: all keys · LMB: paint · RMB: erase · F5: play · Ctrl+S: save");
// Shown in place of a problem when the list of problems is empty.
const TFixedText cEdNoProblems("Уровень можно пройти", "Nothing stops the level being played");
// Stands between the level's resource name and the first problem's message; the two languages join
// them differently, one with a colon and one with a bare space.
const TFixedText cEdProblemAfterName(": ", " ");
// Opens a bracket that DrawBottomLines closes after the number, so a bracket added here would
// appear twice.
const TFixedText cEdMoreProblems(" (ещё ", " (+");
const TFixedText cEdSaved("Сохранено в папку модов", "Saved into the mod folder");
const TFixedText cEdSaveFailed("Не сохранено: ", "Not saved: ");
const TFixedText cEdNothingToUndo("Нечего отменять", "Nothing to undo");
const TFixedText cEdNothingToRedo("Нечего повторять", "Nothing to redo");
const TFixedText cEdUndone("Отменено: ", "Undone: ");
const TFixedText cEdRedone("Повторено: ", "Redone: ");
const TFixedText cEdNoSpawn("Нет точки появления \"@\": Shift+F5 начнёт под указателем",
                            "No spawn \"@\": Shift+F5 starts under the pointer");
const TFixedText cEdOutsideGrid("Указатель вне уровня", "The pointer is outside the level");
const TFixedText cEdPointerOnWall("Указатель на стене: Shift+F5 начинает с открытой клетки",
                                  "The pointer is on a wall: Shift+F5 starts from an open cell");
// DrawPlayTest centres this line without cutting it, so both languages have to fit the screen's
// width.
const TFixedText cEdPlayLine("Проверка уровня · Esc: назад в редактор", "Play test · Esc: back to the editor");
const TFixedText cEdReachedExit("Выход достигнут за ", "Exit reached in ");
// Begins with the separator, so that it can be hung on the end of another text.
const TFixedText cEdProofHint(" · Ctrl+P: записать доказательство", " · Ctrl+P: save it as the proof");
const TFixedText cEdProofHintUnsaved(" · Ctrl+P: сохранить и оставить как доказательство",
                                     " · Ctrl+P: save and keep it as the proof");
const TFixedText cEdUnsavedRun("Не сохранено: Ctrl+S перед проверкой, чтобы она стала доказательством",
                               "not saved: Ctrl+S before the run to keep it as a proof");
// DrawKeepProofPrompt adds " (Y/N)" after the question, so the text does not name the keys.
const TFixedText cEdKeepProofQuestion("Сохранить и оставить этот проход как доказательство?",
                                      "save and keep this run as the proof");
const TFixedText cEdKeepProofKeys("Y: сохранить и записать · N, Esc: нет", "Y: save and write it · N, Esc: no");
const TFixedText cEdOpenDuringTest("идёт проверка уровня: сначала вернитесь в редактор",
                                   "a play test is running: come back to the editor first");
// Has no colon, as DrawOpenPrompt adds ": " itself: "Open level: < 7 >".
const TFixedText cEdOpenCaption("Открыть уровень", "Open level");
const TFixedText cEdOpenKeys("A/D: другой · цифры: номер · Enter: открыть · Esc: отмена",
                             "A/D: another · digits: its number · Enter: open · Esc: cancel");
// Added straight after the chosen number, hence the blank in front.
const TFixedText cEdOpenNew(" (новый)", " (new)");
// Goes with cEdOpenPromptKeys, as cEdLeaveQuestion goes with cEdLeaveKeys; DrawLeavePrompt picks
// one pair or the other. DrawPrompt cuts questions and keys alike to 544 pixels, so a long
// translation loses its end.
const TFixedText cEdOpenQuestion("Уровень изменён. Сохранить перед тем, как открыть другой?",
                                 "The level has unsaved changes. Save before opening another?");
const TFixedText cEdOpenPromptKeys("Y: сохранить и открыть · N: открыть без сохранения · Esc: остаться",
                                   "Y: save and open · N: open without saving · Esc: stay");
const TFixedText cEdCannotOpen("Не открыть: ", "Cannot open: ");
const TFixedText cEdScale("Масштаб ", "Scale ");
// Stays on the top line as long as the list is folded, as a reminder of the key that brings it
// back.
const TFixedText cEdListFolded("H: палитра", "H: palette");
const TFixedText cEdBackFromTest("Снова в редакторе после проверки", "Back from the play test");
const TFixedText cEdDied("Герой погиб", "The hero died");
const TFixedText cEdNoProof("Ни одна проверка ещё не дошла до выхода", "No play test has reached the exit yet");
const TFixedText cEdProofStale("Уровень изменился после проверки: сохраните и пройдите снова",
                               "The level changed since that run: save, then play it to the exit again");
const TFixedText cEdProofSaved("Доказательство записано: ", "Proof written: ");
const TFixedText cEdExportUnsaved("Сначала сохраните уровень (Ctrl+S) и пройдите его (Ctrl+P)",
                                  "Save the level first (Ctrl+S) and prove it (Ctrl+P)");
const TFixedText cEdExportFailed("Не отправлено: ", "Not shared: ");
// The %1 marks where a value goes, so a translation may place it anywhere in the sentence but has
// to keep it.
const TFixedText cEdExportDone("Уровень отправлен, пройден за %1", "Level shared, proven in %1");
const TFixedText cEdExportCodeCopied(". Код уровня в буфере обмена", ". Its code is on the clipboard");
const TFixedText cEdExportLinkCopied(". Ссылка на уровень в буфере обмена", ". Its link is on the clipboard");
const TFixedText cEdExportFile("Файл: Shared/%1", "File: Shared/%1");
const TFixedText cEdExportNoLevel("нет уровня %1", "there is no level %1");
const TFixedText cEdExportNoProof("нет прохождения до выхода: пройдите уровень и нажмите Ctrl+P",
                                  "no run reaches the exit: play it to the exit and press Ctrl+P");
const TFixedText cEdExportNotWritten("не записать файл", "cannot write the file");
const TFixedText cEdExportDefaultTitle("Уровень %1", "Level %1");
const TFixedText cEdExportCaption("Поделиться уровнем", "Share the level");
// The field follows directly, with a bracket while it is being typed in and a blank while it is
// not, so the two labels keep the same ending.
const TFixedText cEdExportTitle("Название: ", "Title: ");
const TFixedText cEdExportAuthor("Автор: ", "Author: ");
// Has to remain the last line of the share prompt, where it is centred and drawn in the plain text
// colour.
const TFixedText cEdExportKeys("Буквы, цифры · Tab: поле · Enter: поделиться · Esc: отмена",
                               "Letters, digits · Tab: next field · Enter: share · Esc: cancel");
const TFixedText cEdReturnOnDeathOn("Возврат при гибели: вкл", "Return on death: on");
const TFixedText cEdReturnOnDeathOff("Возврат при гибели: выкл", "Return on death: off");
const TFixedText cEdLeaveQuestion("Уровень изменён и не сохранён.", "The level has changes that are not saved.");
const TFixedText cEdLeaveKeys("Y: сохранить и выйти · N: выйти без сохранения · Esc: остаться",
                              "Y: save and leave · N: leave without saving · Esc: stay");
const TFixedText cEdPropertiesCaption("-= СВОЙСТВА УРОВНЯ =-", "-= LEVEL PROPERTIES =-");
const TFixedText cEdPropertiesKeys("W/S: выбор · A/D: шаг (Shift: 16) · Enter: число · F3/Esc: закрыть",
                                   "W/S: select · A/D: step (Shift: 16) · Enter: type it · F3/Esc: close");
// The entries carry no key of their own and can be told apart only by position: size, then red,
// green and blue for each of three surfaces, then the two single settings, 13 in all. One put in
// the middle shifts all that follow.
const TFixedText cEdPropertyNames[] = {
    {"Ширина", "Width"},
    {"Высота", "Height"},
    {"Задняя стена: красный", "Back wall: red"},
    {"Задняя стена: зелёный", "Back wall: green"},
    {"Задняя стена: синий", "Back wall: blue"},
    {"Скалы: красный", "Rock and walls: red"},
    {"Скалы: зелёный", "Rock and walls: green"},
    {"Скалы: синий", "Rock and walls: blue"},
    {"Платформы: красный", "Platforms: red"},
    {"Платформы: зелёный", "Platforms: green"},
    {"Платформы: синий", "Platforms: blue"},
    {"Убить всех (KillEmAll)", "Kill them all (KillEmAll)"},
    {"Музыка (- : по номеру уровня)", "Music (- : by the level's number)"},
};
const TFixedText cEdTriggerName("Дверь меню, слово триггера ", "Menu door, trigger word ");
const TFixedText cEdYes("да", "yes");
const TFixedText cEdNo("нет", "no");
const TFixedText cEdSizeRefused("Размер не принят: ", "Size refused: ");
const TFixedText cEdCouldNotRead("Не прочитано: ", "Could not read: ");
// CellName adds the character in quotes, as in: unknown "x".
const TFixedText cEdUnknownCell("неизвестно ", "unknown ");
// The three names for digit cells: on level 0 this one with the trigger word after it, or the next
// one if the word is empty; on other levels cEdTriggerCell with its word.
const TFixedText cEdDoorCell("дверь ", "door ");
const TFixedText cEdDoorShut("дверь закрыта", "door: shut");
const TFixedText cEdTriggerCell("триггер ", "trigger ");
// Drawn as the caption of the panel that covers the whole screen, above the lines that
// EditorHelpLines returns.
const TFixedText cEdHelpCaption("-= РЕДАКТОР: КЛАВИШИ =-", "-= EDITOR KEYS =-");
const TFixedText cEdMinimapCaption("Карта уровня (Tab: закрыть)", "Level map (Tab: close)");
const TFixedText cEdDecorsCaption("Декор (F2)", "Decors (F2)");

namespace {

// The block above the tools' lines. It is an array even with one entry, so that a line can be
// added without touching the loop that reads it.
const TFixedText cHelpBefore[] = {
    {"1..9, 0: клетка палитры (Shift: ещё десять) · [ ]: соседняя · или щелчок",
     "1..9, 0: palette cell (Shift: the next ten) · [ ]: previous, next · or a click"},
};

// The block below the tools' lines. Each entry takes one row of the help screen: DrawHelp sets the
// rows closer together when there are more of them, and cuts a line that is wider than the screen
// less 16 pixels.
const TFixedText cHelpAfter[] = {
    {"Ctrl+стрелка: нарастить уровень с той стороны · Ctrl+Shift+стрелка: урезать",
     "Ctrl+arrow: grow the level at that edge · Ctrl+Shift+arrow: shrink it there"},
    {"G: сетка · Tab: карта · H: убрать палитру · Z: масштаб 1/2, 1/4, 1",
     "G: grid · Tab: level map · H: fold the palette away · Z: scale 1/2, 1/4, 1"},
    {"Стрелки, WASD: прокрутка (Shift: быстрее) · колесо, средняя кнопка: тоже",
     "Arrows, WASD: scroll (Shift: faster) · wheel, middle button drag: scroll"},
    {"F3: свойства: размер, три цвета, KillEmAll, двери меню",
     "F3: properties: size, the three colours, KillEmAll, the menu's doors"},
    {"Ctrl+Z: отменить · Ctrl+Y, Ctrl+Shift+Z: повторить", "Ctrl+Z: undo · Ctrl+Y, Ctrl+Shift+Z: redo"},
    {"Ctrl+S: сохранить в папку модов · Ctrl+O: открыть другой уровень",
     "Ctrl+S: save into the mod folder · Ctrl+O: open another level"},
    {"F5: играть от точки появления · Shift+F5: от клетки под указателем",
     "F5: play from the spawn · Shift+F5: from the cell under the pointer"},
    {"    Esc в игре: назад в редактор", "    Esc while playing: back to the editor"},
    {"F6: возврат в редактор при гибели (вкл/выкл)", "F6: return to the editor on death (on/off)"},
    {"Ctrl+P: записать доказательство (проход до выхода)", "Ctrl+P: save proof (the last run to the exit)"},
    {"Ctrl+E: поделиться уровнем (файл в Shared/, код в буфер)",
     "Ctrl+E: share the level (a file in Shared/, its code on the clipboard)"},
    {"L: язык · M: звук · F12: снимок экрана", "L: language · M: sound · F12: screenshot"},
    {"F1: эта справка · Esc: выйти из редактора", "F1: this help · Esc: leave the editor"},
    {"Нижняя строка: что мешает пройти уровень (клетки обведены)",
     "The bottom line: what stops the level being played (its cells outlined)"},
};

}  // namespace

// The texts are asked for again at each call and none are kept, so the result follows whatever
// Text() gives at that moment. The tools' lines are taken as they come, already in their final
// wording; an empty list just leaves the two blocks next to each other.
std::vector<std::string> EditorHelpLines(const std::vector<std::string>& AToolLines) {
  std::vector<std::string> lines;
  for (const TFixedText& t : cHelpBefore) lines.push_back(t.Text());
  lines.insert(lines.end(), AToolLines.begin(), AToolLines.end());
  for (const TFixedText& t : cHelpAfter) lines.push_back(t.Text());
  return lines;
}
