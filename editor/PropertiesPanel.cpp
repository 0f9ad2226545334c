/*
 * Shows a level's properties as list rows and turns keys and clicks into undoable edits. Rows are
 * rebuilt from the document on each use, so the panel keeps no copy of the values. Update runs in
 * one of two modes: while FTyping holds a text, keys go to that text, otherwise to the list. Step
 * works out a neighbouring value and either edits a word directly or hands a number to Apply,
 * which also receives typed numbers. Row numbers, list positions and TProperty values are the same
 * thing, so their order matters throughout.
 */
#include "editor/PropertiesPanel.h"

#include <algorithm>
#include <iterator>

#include "editor/EditorKeys.h"
#include "game/ui/Kit.h"
#include "editor/EditorTexts.h"
#include "editor/ResizeAtEdge.h"
#include "editor/SetLevelKey.h"
#include "engine/Text.h"
#include "platform/Keys.h"

namespace {

// Six digits are as many as 999999 has, the highest number Update accepts.
constexpr size_t cMaxTyped = 6;
// What a menu door can lead to; the first, none, leaves the door shut.
const char* const cTriggerWords[] = {"", "%NewGame", "%Continue", "%Intro", "%Levels", "%Exit"};

// Relies on the enum listing back, side and platform colours in that order. Rows that are not
// colours get a key too, so callers must sort those out first.
TThemeColorKey ColorOfRow(TPropertiesPanel::TProperty ARow) {
  if (ARow <= TPropertiesPanel::prBackB) return tcBackWall;
  if (ARow <= TPropertiesPanel::prSideB) return tcSideWall;
  return tcPlatform;
}

// Returns a reference into AColor, so Apply can write through it. Each colour has three rows in
// the order R, G, B: prSideG is 4 past prBackR, and 4 % 3 = 1 picks G.
uint8_t& Channel(TRGBA& AColor, TPropertiesPanel::TProperty ARow) {
  switch ((ARow - TPropertiesPanel::prBackR) % 3) {
    case 0: return AColor.R;
    case 1: return AColor.G;
    default: return AColor.B;
  }
}

}  // namespace

ui::TListLayout TPropertiesPanel::Layout(bool ATall) {
  // With the menu's nine door words the panel takes nearly the whole screen, in closer rows.
  ui::TListLayout l;
  // The list has to end above the key hints, which Render draws 28 above the panel's bottom. With
  // 22 rows it ends at 50 + 17 * 22 = 424, hints at 432; with 13 rows at 74 + 24 * 13 = 386, hints
  // at 412. A new row in TProperty moves both ends.
  l.Area = ATall ? TRect{56, 50, 584, 50 + 17 * prCount} : TRect{56, 74, 584, 74 + 24 * prTrig1};
  l.Step = ATall ? 17 : 24;
  l.TextTop = ATall ? 0 : 4;
  l.LabelX = 64;
  l.ValueX = 400;
  l.BandLeft = 56;
  l.BandRight = 584;
  l.Band = ui::TColour{1.0f, 0.85f, 0.5f, 0.15f};
  l.Wrap = true;
  return l;
}

void TPropertiesPanel::Open(int32_t ANumber, TPoint APointer, std::vector<std::string> ATracks) {
  FNumber = ANumber;
  FTracks = std::move(ATracks);
  // Rows() depends on FNumber, so the number must be set before the layout is chosen.
  FList = ui::TListView(Layout(Rows() > prTrig1));
  FList.Open(APointer);
  FTyping.reset();
}

std::vector<ui::TListRow> TPropertiesPanel::ListRows(const TEditLevel& ADoc) const {
  std::vector<ui::TListRow> rows;
  for (int32_t row = 0; row < Rows(); ++row) {
    const auto p = static_cast<TProperty>(row);
    ui::TListRow r;
    r.Label = row < prTrig1 ? cEdPropertyNames[row].Text() : cEdTriggerName.Text() + std::to_string(row - prTrig1 + 1);
    r.Value = Value(ADoc, p);
    r.Arrows = p != prKillEmAll;
    // Colour channels stop at 0 and 255, so only they report an end. The comparison is with text,
    // so Value must keep giving plain decimals.
    if (p >= prBackR && p <= prPlatB) {
      r.AtLowest = r.Value == "0";
      r.AtHighest = r.Value == "255";
    }
    rows.push_back(std::move(r));
  }
  return rows;
}

bool TPropertiesPanel::Update(TToolHost& AHost, const TEditorKeys& AKeys, const ui::TListInput& AList) {
  // The list is not updated while typing, so the selection stays on the row where the typing
  // began.
  if (FTyping) {
    TypeDigits(AKeys, *FTyping, cMaxTyped);
    // Enter and Esc end the typing as they are let go, as the list reads them.
    if (AList.Back) FTyping.reset();
    if (AList.Choose) {
      int64_t value = 0;
      if (ParseDecimal(*FTyping, 0, 999999, value)) Apply(AHost, Property(), value);
      FTyping.reset();
    }
    return true;
  }
  if (AKeys.Pressed(vkF3)) return false;
  const std::vector<ui::TListRow> rows = ListRows(AHost.Doc());
  const ui::TListView::TResult r = FList.Update(AList, rows);
  if (r.Back) return false;
  // Read after FList.Update, so that a step or a choice goes to the row selected now.
  const TProperty p = Property();
  if (r.Lower || r.Raise) Step(AHost, r.Raise ? 1 : -1, AKeys.Down(vkShift));
  if (r.Chosen) {
    // KillEmAll and the music have no number to type, so choosing them steps to the next value.
    // Door words answer to steps alone.
    if (p == prKillEmAll || p == prMusic) Step(AHost, 1, false);
    else if (p < prTrig1) FTyping = std::string();
  }
  return true;
}

void TPropertiesPanel::Render(const TEditLevel& ADoc) const {
  const bool tall = Rows() > prTrig1;
  const TRect area = tall ? TRect{40, 20, 600, 460} : TRect{40, 40, 600, 440};
  ui::TPanelStyle style;
  style.Back = ui::TColour{0.03f, 0.03f, 0.05f, 1.0f};
  style.Edge = ui::TColour{1.0f, 0.85f, 0.5f, 0.5f};
  ui::Panel(area, cEdPropertiesCaption.Text(), style);
  std::vector<ui::TListRow> rows = ListRows(ADoc);
  if (FTyping) {
    rows[FList.Selected()].Value = *FTyping + "_";
    rows[FList.Selected()].Arrows = false;
  }
  FList.Render(rows);
  // The colour itself beside its three rows, as the level will show it.
  for (const TProperty p : {prBackG, prSideG, prPlatG}) {
    const TThemeColorKey key = ColorOfRow(p);
    const TRGBA c = ADoc.ThemeColor(key);
    // p is the middle row of its colour, so one step up is the top of the first. At step 24 the
    // swatch is 3 * 24 - 4 = 68 high, leaving 2 free above and below.
    const int32_t step = FList.Layout().Step, top = FList.RowTop(static_cast<size_t>(p)) - step;
    const TRect swatch = ui::RectAt(520, top + 2, 48, 3 * step - 4);
    ui::Fill(swatch, ui::TColour{c.R / 255.0f, c.G / 255.0f, c.B / 255.0f, 1.0f});
    ui::Outline(swatch, ui::cDimText);
  }
  const std::string keys = cEdPropertiesKeys.Text();
  ui::Text(ui::Fit(keys, area.Right - area.Left - 16), ui::cScreenWidth / 2, area.Bottom - 28, ui::cDimText,
           ui::alCentre);
}

void TPropertiesPanel::Step(TToolHost& AHost, int32_t AStep, bool AFast) const {
  const TEditLevel& doc = AHost.Doc();
  const TProperty property = Property();
  if (property >= prTrig1) {
    // A door leads where its word says: the words the menu knows, stepped through.
    const int32_t digit = property - prTrig1 + 1;
    const std::string word = Trim(doc.Trigger(digit));
    // A word not in the list counts as the empty first one, so a step forward from it gives
    // "%NewGame".
    int32_t at = 0;
    for (size_t i = 0; i < std::size(cTriggerWords); ++i)
      if (SameText(word, cTriggerWords[i])) at = static_cast<int32_t>(i);
    const int32_t count = static_cast<int32_t>(std::size(cTriggerWords));
    // The remainder of a negative number is negative in C++, hence the added count: from 0 a step
    // of -1 gives -1, then 5, "%Exit".
    AHost.Edit(TSetLevelKey::Trigger(digit, cTriggerWords[((at + AStep) % count + count) % count]));
    return;
  }
  if (property == prKillEmAll) {
    Apply(AHost, prKillEmAll, doc.KillEmAll() ? 0 : 1);
    return;
  }
  if (property == prMusic) {
    // None (the default track of the level's number), then every track there is.
    const std::string track = Trim(doc.Key("Music"));
    // Position 0 means no track, and track i sits at i + 1. With three tracks the count is 4, and
    // a step back from none lands on 3, which is FTracks[2]. A track missing from the list counts
    // as none.
    const int32_t count = static_cast<int32_t>(FTracks.size()) + 1;
    int32_t at = 0;
    for (size_t i = 0; i < FTracks.size(); ++i)
      if (SameText(track, FTracks[i])) at = static_cast<int32_t>(i) + 1;
    const int32_t next = ((at + AStep) % count + count) % count;
    AHost.Edit(TSetLevelKey("Music", next == 0 ? std::string() : FTracks[static_cast<size_t>(next - 1)]));
    return;
  }
  // Only size and colour rows get here, whose shown value is a number. Limits are left to Apply: a
  // fast step from 250 asks for 266 and ends at 255.
  const int64_t current = StrToIntDef(Value(doc, property), 0);
  Apply(AHost, property, current + AStep * (AFast ? 16 : 1));
}

std::string TPropertiesPanel::Value(const TEditLevel& ADoc, TProperty ARow) const {
  switch (ARow) {
    case prWidth: return std::to_string(ADoc.Width());
    case prHeight: return std::to_string(ADoc.Height());
    case prKillEmAll: return (ADoc.KillEmAll() ? cEdYes : cEdNo).Text();
    case prMusic: {
      const std::string track = Trim(ADoc.Key("Music"));
      return track.empty() ? std::string("-") : track;
    }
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

// Takes size, KillEmAll and colour rows only; Step edits music and door words itself, and here
// they would fall into the colour branch. A size becomes a difference at the right or bottom edge:
// width 40 set to 50 adds 10 columns on the right.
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
  // Clamped before the cast, so that a huge count cannot wrap into a small, acceptable one. The
  // size is then checked before any command is made, and a refused one never reaches Edit.
  const int32_t cells = static_cast<int32_t>(std::clamp<int64_t>(ACells, -1000000, 1000000));
  TResizeAtEdge::NewSize(AHost.Doc(), AEdge, cells, w, h);
  const std::string problem = TEditLevel::SizeProblem(w, h, CurrentLanguage());
  if (!problem.empty()) {
    AHost.Say(cEdSizeRefused.Text() + Utf8ToCp1251(problem));
    return false;
  }
  return AHost.Edit(TResizeAtEdge(AEdge, cells));
}
