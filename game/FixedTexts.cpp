/*
 * Defines the game's fixed strings as pairs, Russian first and English second, and builds the
 * menu's status line from them. The language is picked by Text() at the moment of the call, so a
 * line built before a switch must be built again.
 */
#include "game/FixedTexts.h"

#include "render/Sprites.h"

const TFixedText cPauseCaption("-= ПАУЗА =-", "-= PAUSE =-");
const TFixedText cMenuStatus("Банч: На позиции", "Bunch: In position");
const TFixedText cSkipHint("ESC-Пропустить", "ESC-Skip");
const TFixedText cLanguageHint("L: English", "L: Русский");
const TFixedText cHelpHint("Esc/F1: справка · ", "Esc/F1: help · ");
const TFixedText cOptionsHint("O: настройки · ", "O: options · ");
const TFixedText cLevelsHint("Tab: уровни · ", "Tab: levels · ");
const TFixedText cHudLevel("Уровень ", "Level ");

std::string MenuStatusLine(bool AHelpSeen) {
  // Each hint but the last carries its own separator, so leaving out the help leaves no stray dot:
  // "Tab: levels · O: options · L: Русский".
  return (AHelpSeen ? std::string() : cHelpHint.Text()) + cLevelsHint.Text() + cOptionsHint.Text() +
         cLanguageHint.Text();
}

TPoint LanguageHintPosition(const std::string& AText) {
  // Right-aligned at x 632: a text 100 wide starts at 532.
  return TPoint{632 - TextWidth(AText), 458};
}

const TFixedText cLanguageNotice("Язык: русский", "Language: English");
const TFixedText cSoundOffNotice("Звук выключен", "Sound off");
const TFixedText cSoundOnNotice("Звук включён", "Sound on");
const TFixedText cVolumeNotice("Громкость: ", "Volume: ");
const TFixedText cMusicNotice("Музыка: ", "Music: ");
const TFixedText cFullScreenFailedNotice("Полный экран недоступен", "Full screen is not available");
const TFixedText cAddressIgnoredNotice("Пропущено в адресе: ", "Ignored in the address: ");
