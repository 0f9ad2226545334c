/*
 * Runs the options list and the key binding page as a small state machine, fed by Update once a
 * tick and drawn by Render. UpdateList passes the row's actions to the options model and announces
 * what changed. UpdateControls moves over a grid of key cells and, through FCapture, waits for a
 * new key, asks about a clash or refuses the key. Both the input and the drawing side read FPage,
 * FCapture, FSlot and FCaptured, so a new capture state needs handling in both. Bindings live in
 * the global KeyBindings and go to the settings after a successful change.
 */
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
#include "game/ui/Kit.h"
#include "render/OGL.h"

TOptionsHost* OptionsHost = nullptr;
TOptionsScreen OptionsScreen;

namespace {

// A held key acts at once, again after half a second, then every eighth of a second.
constexpr int32_t cRepeatAfter = 30, cRepeatEvery = 8;

constexpr int32_t cListTop = 72, cListStep = 28, cListLabelX = 144, cListValueX = 384;
constexpr int32_t cControlsTop = 40, cControlsStep = 24, cControlsLabelX = 24, cKeyX = 232;
constexpr int32_t cKeyStep = TOptionsScreen::cKeyStep;

const TFixedText cOptionsCaption("-= НАСТРОЙКИ =-", "-= OPTIONS =-");
const TFixedText cControlsCaption("-= УПРАВЛЕНИЕ =-", "-= CONTROLS =-");
// Looked up by TOptionItem, so the order here must follow that enum and a new option needs its
// name at the same position.
const TFixedText cItemNames[] = {
    {"Язык", "Language"},
    {"Громкость", "Volume"},
    {"Музыка", "Music"},
    {"Звук", "Sound"},
    {"Полный экран", "Full screen"},
    {"Вывод кадров", "Drawing"},
    {"Пауза без фокуса", "Pause when unfocused"},
    {"Призрак рекорда", "Ghost of the best run"},
    {"Управление...", "Controls..."},
    {"Назад", "Back"},
};
const ui::TLabels<oiCount> cItemLabels(cItemNames);
// Each language by its own name, whichever language the screen is in.
const TFixedText cLanguageName("Русский", "English");
const TFixedText cOn("вкл", "on");
const TFixedText cOff("выкл", "off");
const TFixedText cNotAvailable("недоступен", "not available");
// Looked up by TPresentChoice, so the order must follow that enum.
const TFixedText cDrawingNames[] = {{"авто", "auto"}, {"OpenGL", "OpenGL"}, {"программно", "software"}};
const ui::TLabels<pcCount> cDrawingLabels(cDrawingNames);
const TFixedText cNextStart("* со следующего запуска", "* from the next start");
const TFixedText cListHint("W/S: выбор  A/D: изменить  Enter: да  Esc: назад",
                           "W/S: select  A/D: change  Enter: choose  Esc: back");
// Looked up by TControl, which is also the row number on the Controls page; the order must follow
// that enum.
const TFixedText cControlNames[] = {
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
const ui::TLabels<ctCount> cControlLabels(cControlNames);
const TFixedText cResetDefaults("Вернуть как было", "Reset to defaults");
const TFixedText cBack("Назад", "Back");
const TFixedText cPressKey("Нажмите новую клавишу: ", "Press the new key for ");
const TFixedText cPressKeyHint("Esc: отмена  Delete: убрать клавишу", "Esc: cancel  Delete: remove this key");
const TFixedText cTakenBy(" уже у: ", " is already used by ");
const TFixedText cSwapHint("Enter: поменять местами  Esc: отмена", "Enter: swap them  Esc: cancel");
const TFixedText cOnlyKeyHint("Это его единственная клавиша. Esc: назад", "It is its only key. Esc: back");
const TFixedText cFixedHint("Эту клавишу игра держит за собой. Esc: назад",
                             "The game keeps this key for that. Esc: back");

// Keys a screen reads on its own, whatever the bindings: one bound to a control would also do
// that (O in the menu would open the options and jump at once). A control may still hold one
// of its own defaults (the arrows walk, Esc and F1 pause, Enter is Alt+Enter's).
struct TFixedKey {
  int Key;
  TFixedText Use;
};
// FixedUse takes the first match, so a second entry for the same key would not be seen.
const TFixedKey cFixedKeys[] = {
    {vkO, {" открывает настройки", " opens the options"}},
    {vkE, {" на паузе открывает редактор", " on the pause screen opens the editor"}},
    {vkF1, {" открывает справку", " opens the help"}},
    {vkEscape, {" возвращает назад", " goes back"}},
    {vkBack, {" возвращает назад", " goes back"}},
    {vkReturn, {" выбирает в списках", " chooses in lists"}},
    {vkDelete, {" убирает клавишу на этой странице", " removes a key on this page"}},
    {vkUp, {" двигает по спискам", " moves through lists"}},
    {vkDown, {" двигает по спискам", " moves through lists"}},
    {vkLeft, {" двигает по спискам", " moves through lists"}},
    {vkRight, {" двигает по спискам", " moves through lists"}},
};

// Returns the text saying what a screen does with the key, or null when the control may take it.
// The control's own defaults are tested first, so a key in the table can still be free for one
// control and refused for another.
const TFixedText* FixedUse(TControl AControl, int AKey) {
  const TControlKeys& own = TKeyBindings::Defaults(AControl);
  if (std::find(own.begin(), own.end(), AKey) != own.end()) return nullptr;
  for (const TFixedKey& f : cFixedKeys)
    if (f.Key == AKey) return &f.Use;
  return nullptr;
}

const TFixedText cControlsHint("W/S, A/D: выбор  Enter: сменить  Esc: назад",
                               "W/S, A/D: select  Enter: change  Esc: back");

// The area is 334 pixels high, enough for eleven steps of 28: the ten options and one line more
// for the next-start remark.
ui::TListLayout MakeListLayout() {
  ui::TListLayout l;
  l.Area = TRect{96, cListTop - 6, 560, 400};
  l.Step = cListStep;
  l.TextTop = 6;
  l.LabelX = cListLabelX;
  l.ValueX = cListValueX;
  l.BandLeft = 104;
  l.BandRight = 536;
  l.Marker = "Heart01";
  l.MarkerX = 112;
  return l;
}

// The Controls page's rows; its chosen row and key cell are drawn by the page itself.
ui::TListLayout MakeControlsLayout() {
  ui::TListLayout l;
  // The height follows the number of rows, so a new control makes the area grow by one step of 24
  // and the two closing rows stay inside it.
  const int32_t rows = static_cast<int32_t>(TOptionsScreen::cControlsRows);
  l.Area = TRect{0, cControlsTop - 6, ui::cScreenWidth, cControlsTop - 6 + rows * cControlsStep};
  l.Step = cControlsStep;
  l.TextTop = 6;
  l.LabelX = cControlsLabelX;
  l.ValueX = cKeyX;
  return l;
}

constexpr ui::TColour cHintText = ui::cPlainText.Faded(0.8f);
// The chosen key cell, brighter while it waits for the new key.
constexpr ui::TColour cChosenCell{1.0f, 0.85f, 0.5f, 0.18f}, cWaitingCell{1.0f, 0.85f, 0.5f, 0.35f};

}  // namespace

// Made on first use: the screen's own global is built before anything else in this file.
const ui::TListLayout& TOptionsScreen::ListLayout() {
  static const ui::TListLayout layout = MakeListLayout();
  return layout;
}

const ui::TListLayout& TOptionsScreen::ControlsLayout() {
  static const ui::TListLayout layout = MakeControlsLayout();
  return layout;
}

// Without a host the screen stays closed. Otherwise it starts on the list page with no capture
// pending, whatever state it was closed in.
void TOptionsScreen::Open() {
  if (!OptionsHost) return;
  FModel.Open(*OptionsHost, Settings);
  FActive = true;
  const TPoint pointer{Input.MouseX.iState, Input.MouseY.iState};
  FList.Open(pointer);
  FControls.Open(pointer);
  FPage = pgList;
  FCapture = cpNone;
  FSlot = 0;
}

// Also returns true on the tick that closes the screen, so the caller can tell that this tick's
// input went to it.
bool TOptionsScreen::Update() {
  if (!FActive) return false;
  if (FPage == pgList) UpdateList();
  else UpdateControls();
  return true;
}

// Built afresh for both input and drawing, so the rows show a change made a moment before without
// a cache to refresh.
std::vector<ui::TListRow> TOptionsScreen::ListRows() const {
  std::vector<ui::TListRow> rows;
  for (const TOptionItem item : FModel.Items()) {
    ui::TListRow row;
    row.Label = cItemLabels[item].Text();
    switch (item) {
      case oiLanguage: row.Value = cLanguageName.Text(FModel.Language()); break;
      case oiVolume:
      case oiMusic: {
        const int32_t percent = item == oiMusic ? FModel.Music() : FModel.Volume();
        row.Value = std::to_string(percent) + "%";
        row.Arrows = true;
        row.AtLowest = percent <= 0;
        row.AtHighest = percent >= 100;
        break;
      }
      case oiSound: row.Value = (FModel.SoundOn() ? cOn : cOff).Text(); break;
      case oiFullScreen:
        row.Value = FModel.FullScreenRefused() ? cNotAvailable.Text() : (FModel.FullScreen() ? cOn : cOff).Text();
        break;
      case oiDrawing:
        row.Value = cDrawingLabels[FModel.Drawing()].Text();
        // The star refers to the remark that RenderList puts under the list on the same condition.
        if (FModel.DrawingAtNextStart()) row.Value += " *";
        break;
      case oiFocusPause: row.Value = (FModel.PauseOnFocusLoss() ? cOn : cOff).Text(); break;
      case oiGhost: row.Value = (FModel.Ghost() ? cOn : cOff).Text(); break;
      default: break;
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

void TOptionsScreen::UpdateList() {
  // The model owns the selection. The view is given it before the update and hands back its own
  // afterwards, so that a step or a choice below acts on the row the player has just moved to.
  FList.Select(FModel.Selected(), FModel.Items().size());
  const ui::TListView::TResult r = FList.Update(ui::ListInputOf(Input), ListRows());
  FModel.Select(FList.Selected());
  const TOptionItem before = FModel.SelectedItem();
  // Taken before the model acts, so the comparison below announces real changes only: a step up at
  // 100% leaves the volume as it was and shows no notice.
  const int32_t volume = FModel.Volume();
  const int32_t music = FModel.Music();
  const bool sound = FModel.SoundOn();
  const bool changed = r.Lower || r.Raise || r.Chosen;
  if (r.Lower) FModel.Change(-1);
  if (r.Raise) FModel.Change(1);
  TOptionsModel::TResult result = TOptionsModel::orStay;
  if (r.Chosen) result = FModel.Choose();
  if (changed) {
    if (FModel.Volume() != volume) ShowNotice(cVolumeNotice.Text() + std::to_string(FModel.Volume()) + "%");
    if (FModel.Music() != music) ShowNotice(cMusicNotice.Text() + std::to_string(FModel.Music()) + "%");
    if (FModel.SoundOn() != sound) ShowNotice((FModel.SoundOn() ? cSoundOnNotice : cSoundOffNotice).Text());
    if (FModel.FullScreenRefused() && before == oiFullScreen) ShowNotice(cFullScreenFailedNotice.Text());
  }
  // The Controls page is entered at its first row and first key cell, not where it was last left.
  if (result == TOptionsModel::orControls) {
    FPage = pgControls;
    FControls.Select(0, cControlsRows);
    FSlot = 0;
    FCapture = cpNone;
  } else if (result == TOptionsModel::orClose || r.Back) {
    FActive = false;
  }
}

void TOptionsScreen::UpdateControls() {
  const int32_t held = Input.HeldKey.iState;
  // True only on the tick when the held key changes, so a key kept down is taken once, while going
  // straight from one key to another counts again.
  const bool newKey = held != 0 && held != Input.HeldKey.iStateOld;
  // While a capture is under way these cases return before the list is updated. The selected row
  // and FSlot therefore stay put, and the later steps can rely on them to name the cell being
  // changed.
  switch (FCapture) {
    case cpWaiting:
      if (Input.ListBack.isKeyUp()) {  // a game controller's B
        FCapture = cpNone;
        return;
      }
      if (!newKey) return;
      // Esc and Delete are dealt with before TakeKey, so while the page waits for a key they
      // cancel or clear and are not offered as bindings.
      if (held == vkEscape) FCapture = cpRelease;
      else if (held == vkDelete) {
        // Key 0 stands for an empty slot. The settings are written only when Assign reports
        // success.
        if (KeyBindings.Assign(static_cast<TControl>(FControls.Selected()), FSlot, 0)) StoreBindings();
        FCapture = cpRelease;
      } else {
        TakeKey(held);
      }
      return;
    case cpClash:
      // Row, slot and FCaptured are still those of the clash, so the same assignment is repeated,
      // this time with the flag that permits the swap. Going back leaves the bindings alone.
      if (Input.ListChoose.isKeyUp() || Input.ListClick.isKeyUp()) {
        if (KeyBindings.Assign(static_cast<TControl>(FControls.Selected()), FSlot, FCaptured, true)) StoreBindings();
        FCapture = cpNone;
      } else if (Input.ListBack.isKeyUp()) {
        FCapture = cpNone;
      }
      return;
    case cpFixed:
      if (Input.ListBack.isKeyUp() || Input.ListChoose.isKeyUp() || Input.ListClick.isKeyUp()) FCapture = cpNone;
      return;
    case cpRelease:
      // The key just taken must not also work the page when it comes up.
      if (held == 0) FCapture = cpNone;
      return;
    case cpNone: break;
  }

  const ui::TListInput in = ui::ListInputOf(Input);
  const ui::TListView::TResult r = FControls.Update(in, cControlsRows);
  const size_t row = FControls.Selected();
  // The mouse picks a cell only on ticks when it moves, so a resting pointer does not undo a
  // choice made with the keys. With cells starting at 232 and 136 apart, X = 380 gives 148 / 136 =
  // cell 1; positions further right are held to the last cell.
  if (in.PointerMoved && FControls.Hovered() >= 0 && row < ctCount && in.Pointer.X >= cKeyX)
    FSlot = std::min<size_t>(cKeysPerControl - 1, static_cast<size_t>((in.Pointer.X - cKeyX) / cKeyStep));
  // Left and right stop at the first and last cell instead of wrapping.
  if (r.Lower && FSlot > 0) --FSlot;
  if (r.Raise && FSlot + 1 < cKeysPerControl) ++FSlot;
  if (row < ctCount) {
    // A new key goes into the first empty slot rather than past it.
    const TControlKeys& keys = KeyBindings.Keys(static_cast<TControl>(row));
    while (FSlot > 0 && keys[FSlot - 1] == 0) --FSlot;
  }
  // On a control's row this only starts the wait, and the binding changes later. The reset row
  // acts at once and saves, and the row left over is the way back to the list.
  if (r.Chosen) {
    if (row < ctCount) {
      FCapture = cpWaiting;
    } else if (row == cResetRow) {
      KeyBindings.ResetDefaults();
      StoreBindings();
    } else {
      FPage = pgList;
    }
  } else if (r.Back) {
    FPage = pgList;
  }
}

// Tries the three outcomes in order: a key a screen keeps for itself is refused, one that clashes
// with another binding is put to the player, and the rest are assigned. The refusal comes first so
// that a fixed key is never offered for a swap. The cast is valid because waiting begins only on a
// control's row.
void TOptionsScreen::TakeKey(int AKey) {
  const auto control = static_cast<TControl>(FControls.Selected());
  if (FixedUse(control, AKey)) {
    FCaptured = AKey;
    FCapture = cpFixed;
    return;
  }
  if (KeyBindings.ClashOf(control, FSlot, AKey).Exists) {
    FCaptured = AKey;
    FCapture = cpClash;
    return;
  }
  if (KeyBindings.Assign(control, FSlot, AKey)) StoreBindings();
  // Waits for the key to come up, whether or not Assign accepted it.
  FCapture = cpRelease;
}

// KeyBindings first writes itself into the settings, which are then saved. Without settings the
// new bindings still hold in memory.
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
  ui::Text(cOptionsCaption.Text(), ui::cScreenWidth / 2, 8, ui::cPlainText, ui::alCentre);
  FList.Render(ListRows());
  // The item count used as a row number gives the line just below the last option.
  if (FModel.DrawingAtNextStart())
    ui::Text(cNextStart.Text(), cListValueX, FList.TextTop(FModel.Items().size()), cHintText);
  ui::Text(cListHint.Text(), ui::cScreenWidth / 2, 408, cHintText, ui::alCentre);
}

void TOptionsScreen::RenderControls() const {
  ui::Text(cControlsCaption.Text(), ui::cScreenWidth / 2, 8, ui::cPlainText, ui::alCentre);
  const size_t chosen = FControls.Selected();
  for (size_t row = 0; row < cControlsRows; ++row) {
    const int32_t y = FControls.TextTop(row);
    const bool selected = row == chosen;
    const ui::TColour text = selected ? ui::cChosenText : ui::cPlainText;
    // The two closing rows have no key cells, so the band marks the whole row; on a control's row
    // only the chosen cell is filled.
    if (row >= ctCount) {
      if (selected) ui::Fill(ui::RectAt(16, y - 4, 608, 24), ui::cChosenBand);
      ui::Text((row == cResetRow ? cResetDefaults : cBack).Text(), cControlsLabelX, y, text);
      continue;
    }
    ui::Text(cControlLabels[row].Text(), cControlsLabelX, y, text);
    const TControlKeys& keys = KeyBindings.Keys(static_cast<TControl>(row));
    // An empty slot is left blank unless it is the chosen cell, which shows a dash, or dots while
    // it waits for a key. Cell positions must match the division by cKeyStep in UpdateControls, or
    // the mouse would pick a different cell from the one drawn.
    for (size_t slot = 0; slot < cKeysPerControl; ++slot) {
      const int32_t x = cKeyX + static_cast<int32_t>(slot) * cKeyStep;
      const bool cell = selected && slot == FSlot;
      if (cell)
        ui::Fill(ui::RectAt(x - 6, y - 4, cKeyStep - 8, 24), FCapture == cpWaiting ? cWaitingCell : cChosenCell);
      const ui::TColour key = cell ? ui::cChosenText : ui::cPlainText;
      if (cell && FCapture == cpWaiting) ui::Text("...", x, y, ui::cChosenText);
      else if (keys[slot] != 0) ui::Text(TKeyBindings::KeyText(keys[slot]), x, y, key);
      else if (cell) ui::Text("-", x, y, ui::cChosenText);
    }
  }
  // On the reset and back rows the row number is ctCount or more, beyond the control labels, so it
  // is held to the last control. The held value is not shown there, because captures run only on a
  // control's row.
  const TControl control = static_cast<TControl>(std::min<size_t>(chosen, ctCount - 1));
  std::string line, hint;
  if (FCapture == cpWaiting) {
    line = cPressKey.Text() + cControlLabels[control].Text();
    hint = cPressKeyHint.Text();
  } else if (FCapture == cpClash) {
    // The clash is looked up again instead of being kept, which works because row, slot and key do
    // not change while it is shown. The hint depends on whether the other control can give the key
    // up in exchange.
    const TKeyBindings::TClash clash = KeyBindings.ClashOf(control, FSlot, FCaptured);
    line = TKeyBindings::KeyText(FCaptured) + cTakenBy.Text() + cControlLabels[clash.Other].Text();
    hint = clash.CanSwap ? cSwapHint.Text() : cOnlyKeyHint.Text();
  } else if (FCapture == cpFixed) {
    // FixedUse cannot be null here: this state is entered only after the same control and key gave
    // a text in TakeKey.
    line = TKeyBindings::KeyText(FCaptured) + FixedUse(control, FCaptured)->Text();
    hint = cFixedHint.Text();
  } else {
    hint = cControlsHint.Text();
  }
  ui::Text(line, ui::cScreenWidth / 2, 384, ui::cChosenText, ui::alCentre);
  ui::Text(hint, ui::cScreenWidth / 2, 408, cHintText, ui::alCentre);
}
