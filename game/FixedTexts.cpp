#include "game/FixedTexts.h"

const TFixedText cPauseCaption("-= ПАУЗА =-", "-= PAUSE =-");
const TFixedText cMenuStatus("Банч: На позиции", "Bunch: In position");
const TFixedText cSkipHint("ESC-Пропустить", "ESC-Skip");
const TFixedText cLanguageHint("L: English", "L: Русский");

TPoint LanguageHintPosition(const std::string& AText) {
  return TPoint{632 - 8 * static_cast<int32_t>(AText.size()), 458};
}
