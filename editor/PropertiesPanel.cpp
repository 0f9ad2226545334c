#include "editor/PropertiesPanel.h"

#include <algorithm>
#include <iterator>

#include "editor/EditorKeys.h"
#include "editor/EditorTexts.h"
#include "editor/ResizeAtEdge.h"
#include "editor/SetLevelKey.h"
#include "engine/Text.h"
#include "platform/Keys.h"

namespace {

constexpr size_t cMaxTyped = 6;
// What a menu door can lead to; the first, none, leaves the door shut.
const char* const cTriggerWords[] = {"", "%NewGame", "%Continue", "%Intro", "%Exit"};

TThemeColorKey ColorOfRow(TPropertiesPanel::TProperty ARow) {
  if (ARow <= TPropertiesPanel::prBackB) return tcBackWall;
  if (ARow <= TPropertiesPanel::prSideB) return tcSideWall;
  return tcPlatform;
}

uint8_t& Channel(TRGBA& AColor, TPropertiesPanel::TProperty ARow) {
  switch ((ARow - TPropertiesPanel::prBackR) % 3) {
    case 0: return AColor.R;
    case 1: return AColor.G;
    default: return AColor.B;
  }
}

}  // namespace

void TPropertiesPanel::Open(int32_t ANumber) {
  FNumber = ANumber;
  FProperty = prWidth;
  FTyping.reset();
}

bool TPropertiesPanel::Update(TToolHost& AHost, const TEditorKeys& AKeys) {
  if (FTyping) {
    for (int key = vk0; key <= vk9; ++key)
      if (AKeys.Pressed(key) && FTyping->size() < cMaxTyped) FTyping->push_back(static_cast<char>('0' + key - vk0));
    if (AKeys.Pressed(vkBack) && !FTyping->empty()) FTyping->pop_back();
    if (AKeys.Pressed(vkEscape)) FTyping.reset();
    if (AKeys.Pressed(vkReturn)) {
      int64_t value = 0;
      if (ParseDecimal(*FTyping, 0, 999999, value)) Apply(AHost, FProperty, value);
      FTyping.reset();
    }
    return true;
  }
  if (AKeys.Pressed(vkEscape) || AKeys.Pressed(vkF3)) return false;
  const int32_t rows = Rows();
  if (FProperty >= rows) FProperty = prWidth;
  if (AKeys.Pressed(vkW) || AKeys.Pressed(vkUp)) FProperty = static_cast<TProperty>((FProperty + rows - 1) % rows);
  if (AKeys.Pressed(vkS) || AKeys.Pressed(vkDown)) FProperty = static_cast<TProperty>((FProperty + 1) % rows);
  const int32_t step = (AKeys.Pressed(vkD) || AKeys.Pressed(vkRight)) - (AKeys.Pressed(vkA) || AKeys.Pressed(vkLeft));
  if (FProperty == prKillEmAll) {
    if (step != 0 || AKeys.Pressed(vkReturn) || AKeys.Pressed(vkSpace)) Step(AHost, 1, false);
    return true;
  }
  if (step != 0) Step(AHost, step, AKeys.Down(vkShift));
  if (FProperty < prTrig1 && AKeys.Pressed(vkReturn)) FTyping = std::string();
  return true;
}

void TPropertiesPanel::Step(TToolHost& AHost, int32_t AStep, bool AFast) const {
  const TEditLevel& doc = AHost.Doc();
  if (FProperty >= prTrig1) {
    // A door leads where its word says: the words the menu knows, stepped through.
    const int32_t digit = FProperty - prTrig1 + 1;
    const std::string word = Trim(doc.Trigger(digit));
    int32_t at = 0;
    for (size_t i = 0; i < std::size(cTriggerWords); ++i)
      if (SameText(word, cTriggerWords[i])) at = static_cast<int32_t>(i);
    const int32_t count = static_cast<int32_t>(std::size(cTriggerWords));
    AHost.Edit(TSetLevelKey::Trigger(digit, cTriggerWords[((at + AStep) % count + count) % count]));
    return;
  }
  if (FProperty == prKillEmAll) {
    Apply(AHost, prKillEmAll, doc.KillEmAll() ? 0 : 1);
    return;
  }
  const int64_t current = StrToIntDef(Value(doc, FProperty), 0);
  Apply(AHost, FProperty, current + AStep * (AFast ? 16 : 1));
}

std::string TPropertiesPanel::Value(const TEditLevel& ADoc, TProperty ARow) const {
  switch (ARow) {
    case prWidth: return std::to_string(ADoc.Width());
    case prHeight: return std::to_string(ADoc.Height());
    case prKillEmAll: return (ADoc.KillEmAll() ? cEdYes : cEdNo).Text();
    default: {
      if (ARow >= prTrig1) {
        const std::string word = Trim(ADoc.Trigger(ARow - prTrig1 + 1));
        return word.empty() ? std::string("-") : word;
      }
      TRGBA color = ADoc.ThemeColor(ColorOfRow(ARow));
      return std::to_string(Channel(color, ARow));
    }
  }
}

void TPropertiesPanel::Apply(TToolHost& AHost, TProperty ARow, int64_t AValue) const {
  const TEditLevel& doc = AHost.Doc();
  if (ARow == prWidth || ARow == prHeight) {
    const int64_t delta = AValue - (ARow == prWidth ? doc.Width() : doc.Height());
    if (delta == 0) return;
    if (!ResizeAtEdge(AHost, ARow == prWidth ? leRight : leBottom, delta)) return;
  } else if (ARow == prKillEmAll) {
    AHost.Edit(TSetLevelKey::KillEmAll(AValue != 0));
  } else {
    TRGBA color = doc.ThemeColor(ColorOfRow(ARow));
    Channel(color, ARow) = static_cast<uint8_t>(std::clamp<int64_t>(AValue, 0, 255));
    AHost.Edit(TSetLevelKey::ThemeColor(ColorOfRow(ARow), color));
  }
}

bool ResizeAtEdge(TToolHost& AHost, TLevelEdge AEdge, int64_t ACells) {
  int64_t w = 0, h = 0;
  const int32_t cells = static_cast<int32_t>(std::clamp<int64_t>(ACells, -1000000, 1000000));
  TResizeAtEdge::NewSize(AHost.Doc(), AEdge, cells, w, h);
  const std::string problem = TEditLevel::SizeProblem(w, h, CurrentLanguage());
  if (!problem.empty()) {
    AHost.Say(cEdSizeRefused.Text() + Utf8ToCp1251(problem));
    return false;
  }
  return AHost.Edit(TResizeAtEdge(AEdge, cells));
}
