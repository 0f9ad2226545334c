#include "game/OptionsScreen.h"

#include <algorithm>

#include "engine/Input.h"
#include "engine/Language.h"
#include "engine/Notice.h"
#include "engine/Settings.h"
#include "engine/Text.h"
#include "game/FixedTexts.h"
#include "game/Level.h"
#include "game/ResourceIds.h"
#include "platform/Keys.h"
#include "render/OGL.h"

TOptionsHost* OptionsHost = nullptr;
TOptionsScreen OptionsScreen;

namespace {

constexpr int32_t cListTop = 72, cListStep = 28, cListLabelX = 144, cListValueX = 384;
constexpr int32_t cControlsTop = 40, cControlsStep = 24, cControlsLabelX = 24, cKeyX = 232, cKeyStep = 136;

const TFixedText cOptionsCaption("-= НАСТРОЙКИ =-", "-= OPTIONS =-");
const TFixedText cControlsCaption("-= УПРАВЛЕНИЕ =-", "-= CONTROLS =-");
const TFixedText cItemLabels[] = {
    {"Язык", "Language"},
    {"Громкость", "Volume"},
    {"Звук", "Sound"},
    {"Полный экран", "Full screen"},
    {"Вывод кадров", "Drawing"},
    {"Пауза без фокуса", "Pause when unfocused"},
    {"Призрак рекорда", "Ghost of the best run"},
    {"Управление...", "Controls..."},
    {"Назад", "Back"},
};
const TFixedText cOn("вкл", "on");
const TFixedText cOff("выкл", "off");
const TFixedText cNotAvailable("недоступен", "not available");
const TFixedText cDrawingNames[] = {{"авто", "auto"}, {"OpenGL", "OpenGL"}, {"программно", "software"}};
const TFixedText cNextStart("* со следующего запуска", "* from the next start");
const TFixedText cListHint("W/S: выбор  A/D: изменить  Enter: да  Esc: назад",
                           "W/S: select  A/D: change  Enter: choose  Esc: back");
const TFixedText cControlLabels[ctCount] = {
    {"Влево", "Walk left"},
    {"Вправо", "Walk right"},
    {"Прыжок", "Jump"},
    {"Спрыгнуть вниз", "Drop down"},
    {"Огонь", "Fire"},
    {"Перезарядка", "Reload"},
    {"Пауза и справка", "Pause and help"},
    {"В меню (на паузе)", "Menu (when paused)"},
    {"Язык", "Language"},
    {"Звук вкл/выкл", "Sound on/off"},
    {"Снимок экрана", "Screenshot"},
    {"Полный экран: Alt+", "Full screen: Alt+"},
};
const TFixedText cResetDefaults("Вернуть как было", "Reset to defaults");
const TFixedText cBack("Назад", "Back");
const TFixedText cPressKey("Нажмите новую клавишу: ", "Press the new key for ");
const TFixedText cPressKeyHint("Esc: отмена  Delete: убрать клавишу", "Esc: cancel  Delete: remove this key");
const TFixedText cTakenBy(" уже у: ", " is already used by ");
const TFixedText cSwapHint("Enter: поменять местами  Esc: отмена", "Enter: swap them  Esc: cancel");
const TFixedText cOnlyKeyHint("Это его единственная клавиша. Esc: назад", "It is its only key. Esc: back");
const TFixedText cControlsHint("W/S, A/D: выбор  Enter: сменить  Esc: назад",
                               "W/S, A/D: select  Enter: change  Esc: back");

// Key names are ASCII, the same in both languages.
std::string KeyText(int AKey) {
  const std::string name = platform::KeyName(AKey);
  return name.empty() ? std::string("?") : name;
}

int32_t CentredX(const std::string& AText) { return std::max(0, (640 - 8 * static_cast<int32_t>(AText.size())) / 2); }

void Band(int32_t X, int32_t Y, int32_t W, int32_t H, float Alpha) {
  if (Level.SolidWhite.Id <= 0) return;
  OGL->Color(1.0f, 0.85f, 0.5f, Alpha);
  OGL->Sprites().DrawStatic(static_cast<uint32_t>(Level.SolidWhite.Id), X, Y, 0, W / 32.0, H / 32.0);
}

void Text(const std::string& AText, int32_t X, int32_t Y, bool ASelected, float Alpha = 1.0f) {
  if (ASelected) OGL->Color(1.0f, 0.9f, 0.45f, Alpha);
  else OGL->Color(0.85f, 0.8f, 0.7f, Alpha);
  OGL->Sprites().TextOut(AText, X, Y);
}

// The heart that marks the chosen row, as the HUD draws it.
void Marker(int32_t X, int32_t Y) {
  const int32_t heart = SpriteIdByName("Heart01");
  if (heart <= 0) return;
  OGL->Color(1.0f, 1.0f, 1.0f, 1.0f);
  OGL->Sprites().DrawStatic(static_cast<uint32_t>(heart), X, Y, 0, 1, 1);
}

}  // namespace

void TOptionsScreen::Open() {
  if (!OptionsHost) return;
  FModel.Open(*OptionsHost, Settings);
  FActive = true;
  FPointer = TPoint{Input.MouseX.iState, Input.MouseY.iState};
  FPointerMoved = false;
  FPage = pgList;
  FCapture = cpNone;
  FRow = FSlot = 0;
}

int32_t TOptionsScreen::RowAt(int32_t AY, int32_t ATop, int32_t AStep, size_t ACount) const {
  if (AY < ATop - 6) return -1;
  const int32_t row = (AY - ATop + 6) / AStep;
  return row < static_cast<int32_t>(ACount) ? row : -1;
}

bool TOptionsScreen::Update() {
  if (!FActive) return false;
  // The pointer chooses rows only once it has moved since the screen opened: where it happened
  // to rest must not take the keyboard's place.
  if (Input.MouseX.iState != FPointer.X || Input.MouseY.iState != FPointer.Y) FPointerMoved = true;
  if (FPage == pgList) UpdateList();
  else UpdateControls();
  return true;
}

void TOptionsScreen::UpdateList() {
  const bool moved = FPointerMoved && (Input.MouseX.isMoved() || Input.MouseY.isMoved());
  const int32_t hover = !FPointerMoved ? -1 : Input.MouseX.iState >= 96 && Input.MouseX.iState < 560
                            ? RowAt(Input.MouseY.iState, cListTop, cListStep, FModel.Items().size())
                            : -1;
  if (moved && hover >= 0) FModel.Select(static_cast<size_t>(hover));
  if (Input.ListUp.Repeats()) FModel.Move(-1);
  if (Input.ListDown.Repeats()) FModel.Move(1);
  const TOptionItem before = FModel.SelectedItem();
  const int32_t volume = FModel.Volume();
  const bool sound = FModel.SoundOn();
  bool changed = false;
  if (Input.ListLeft.Repeats()) {
    FModel.Change(-1);
    changed = true;
  }
  if (Input.ListRight.Repeats()) {
    FModel.Change(1);
    changed = true;
  }
  TOptionsModel::TResult result = TOptionsModel::orStay;
  if (Input.ListChoose.isKeyUp() || (Input.ListClick.isKeyUp() && hover >= 0)) {
    if (Input.ListClick.isKeyUp()) FModel.Select(static_cast<size_t>(hover));
    result = FModel.Choose();
    changed = true;
  }
  if (changed) {
    if (FModel.Volume() != volume) ShowNotice(cVolumeNotice.Text() + std::to_string(FModel.Volume()) + "%");
    if (FModel.SoundOn() != sound) ShowNotice((FModel.SoundOn() ? cSoundOnNotice : cSoundOffNotice).Text());
    if (FModel.FullScreenRefused() && before == oiFullScreen) ShowNotice(cFullScreenFailedNotice.Text());
  }
  if (result == TOptionsModel::orControls) {
    FPage = pgControls;
    FRow = FSlot = 0;
    FCapture = cpNone;
  } else if (result == TOptionsModel::orClose || Input.ListBack.isKeyUp()) {
    FActive = false;
  }
}

void TOptionsScreen::UpdateControls() {
  const int32_t held = Input.HeldKey.iState;
  const bool newKey = held != 0 && held != Input.HeldKey.iStateOld;
  switch (FCapture) {
    case cpWaiting:
      if (Input.ListBack.isKeyUp()) {  // a game controller's B
        FCapture = cpNone;
        return;
      }
      if (!newKey) return;
      if (held == vkEscape) FCapture = cpRelease;
      else if (held == 0x2E) {  // Delete
        if (KeyBindings.Assign(static_cast<TControl>(FRow), FSlot, 0)) StoreBindings();
        FCapture = cpRelease;
      } else {
        TakeKey(held);
      }
      return;
    case cpClash:
      if (Input.ListChoose.isKeyUp() || Input.ListClick.isKeyUp()) {
        if (KeyBindings.Assign(static_cast<TControl>(FRow), FSlot, FCaptured, true)) StoreBindings();
        FCapture = cpNone;
      } else if (Input.ListBack.isKeyUp()) {
        FCapture = cpNone;
      }
      return;
    case cpRelease:
      // The key just taken must not also work the page when it comes up.
      if (held == 0) FCapture = cpNone;
      return;
    case cpNone: break;
  }

  const int32_t mx = Input.MouseX.iState;
  const int32_t hover = FPointerMoved ? RowAt(Input.MouseY.iState, cControlsTop, cControlsStep, cControlsRows) : -1;
  if ((Input.MouseX.isMoved() || Input.MouseY.isMoved()) && hover >= 0) {
    FRow = static_cast<size_t>(hover);
    if (FRow < ctCount && mx >= cKeyX) FSlot = std::min<size_t>(cKeysPerControl - 1, static_cast<size_t>((mx - cKeyX) / cKeyStep));
  }
  if (Input.ListUp.Repeats()) FRow = (FRow + cControlsRows - 1) % cControlsRows;
  if (Input.ListDown.Repeats()) FRow = (FRow + 1) % cControlsRows;
  if (Input.ListLeft.Repeats() && FSlot > 0) --FSlot;
  if (Input.ListRight.Repeats() && FSlot + 1 < cKeysPerControl) ++FSlot;
  if (FRow < ctCount) {
    // A new key goes into the first empty slot rather than past it.
    const TControlKeys& keys = KeyBindings.Keys(static_cast<TControl>(FRow));
    while (FSlot > 0 && keys[FSlot - 1] == 0) --FSlot;
  }
  if (Input.ListChoose.isKeyUp() || (Input.ListClick.isKeyUp() && hover >= 0)) {
    if (FRow < ctCount) {
      FCapture = cpWaiting;
    } else if (FRow == cResetRow) {
      KeyBindings.ResetDefaults();
      StoreBindings();
    } else {
      FPage = pgList;
    }
  } else if (Input.ListBack.isKeyUp()) {
    FPage = pgList;
  }
}

void TOptionsScreen::TakeKey(int AKey) {
  const auto control = static_cast<TControl>(FRow);
  if (KeyBindings.ClashOf(control, FSlot, AKey).Exists) {
    FCaptured = AKey;
    FCapture = cpClash;
    return;
  }
  if (KeyBindings.Assign(control, FSlot, AKey)) StoreBindings();
  FCapture = cpRelease;
}

void TOptionsScreen::StoreBindings() {
  if (!Settings) return;
  KeyBindings.Save(*Settings);
  Settings->Save();
}

void TOptionsScreen::Render() const {
  if (!FActive || OGL == nullptr) return;
  OGL->Blend(blSub);
  if (FPage == pgList) RenderList();
  else RenderControls();
}

void TOptionsScreen::RenderList() const {
  const std::string caption = cOptionsCaption.Text();
  Text(caption, CentredX(caption), 8, false);
  bool footnote = false;
  for (size_t i = 0; i < FModel.Items().size(); ++i) {
    const TOptionItem item = FModel.Items()[i];
    const int32_t y = cListTop + static_cast<int32_t>(i) * cListStep;
    const bool selected = i == FModel.Selected();
    if (selected) {
      Band(104, y - 6, 432, 28, 0.12f);
      Marker(112, y);
    }
    Text(cItemLabels[item].Text(), cListLabelX, y, selected);
    std::string value;
    switch (item) {
      case oiLanguage: value = FModel.Language() == lnEnglish ? "English" : Utf8ToCp1251("Русский"); break;
      case oiVolume: value = "< " + std::to_string(FModel.Volume()) + "% >"; break;
      case oiSound: value = (FModel.SoundOn() ? cOn : cOff).Text(); break;
      case oiFullScreen:
        value = FModel.FullScreenRefused() ? cNotAvailable.Text() : (FModel.FullScreen() ? cOn : cOff).Text();
        break;
      case oiDrawing:
        value = cDrawingNames[FModel.Drawing()].Text();
        if (FModel.DrawingAtNextStart()) {
          value += " *";
          footnote = true;
        }
        break;
      case oiFocusPause: value = (FModel.PauseOnFocusLoss() ? cOn : cOff).Text(); break;
      case oiGhost: value = (FModel.Ghost() ? cOn : cOff).Text(); break;
      default: break;
    }
    if (!value.empty()) Text(value, cListValueX, y, selected);
  }
  const int32_t below = cListTop + static_cast<int32_t>(FModel.Items().size()) * cListStep;
  if (footnote) Text(cNextStart.Text(), cListValueX, below, false, 0.8f);
  const std::string hint = cListHint.Text();
  Text(hint, CentredX(hint), 408, false, 0.8f);
}

void TOptionsScreen::RenderControls() const {
  const std::string caption = cControlsCaption.Text();
  Text(caption, CentredX(caption), 8, false);
  for (size_t row = 0; row < cControlsRows; ++row) {
    const int32_t y = cControlsTop + static_cast<int32_t>(row) * cControlsStep;
    const bool selected = row == FRow;
    if (row >= ctCount) {
      if (selected) Band(16, y - 4, 608, 24, 0.12f);
      Text((row == cResetRow ? cResetDefaults : cBack).Text(), cControlsLabelX, y, selected);
      continue;
    }
    Text(cControlLabels[row].Text(), cControlsLabelX, y, selected);
    const TControlKeys& keys = KeyBindings.Keys(static_cast<TControl>(row));
    for (size_t slot = 0; slot < cKeysPerControl; ++slot) {
      const int32_t x = cKeyX + static_cast<int32_t>(slot) * cKeyStep;
      const bool cell = selected && slot == FSlot;
      if (cell) Band(x - 6, y - 4, cKeyStep - 8, 24, FCapture == cpWaiting ? 0.35f : 0.18f);
      if (cell && FCapture == cpWaiting) Text("...", x, y, true);
      else if (keys[slot] != 0) Text(KeyText(keys[slot]), x, y, cell);
      else if (cell) Text("-", x, y, true);
    }
  }
  const TControl control = static_cast<TControl>(std::min<size_t>(FRow, ctCount - 1));
  std::string line, hint;
  if (FCapture == cpWaiting) {
    line = cPressKey.Text() + cControlLabels[control].Text();
    hint = cPressKeyHint.Text();
  } else if (FCapture == cpClash) {
    const TKeyBindings::TClash clash = KeyBindings.ClashOf(control, FSlot, FCaptured);
    line = KeyText(FCaptured) + cTakenBy.Text() + cControlLabels[clash.Other].Text();
    hint = clash.CanSwap ? cSwapHint.Text() : cOnlyKeyHint.Text();
  } else {
    hint = cControlsHint.Text();
  }
  if (!line.empty()) Text(line, CentredX(line), 384, true);
  Text(hint, CentredX(hint), 408, false, 0.8f);
}
