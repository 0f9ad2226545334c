/*
 * Builds the list of playable levels and runs the screen that plays, removes and installs them.
 * Reload reads the installed levels and turns them, with the game's and the mod folder's, into
 * FChoices; FList holds an index into that list, so the two must change together. Update serves an
 * open question first, then paste and delete, and only then the list itself. Import and Paste both
 * end in a message on the screen, and a successful import opens it at the new level. Titles and
 * reports arrive in UTF-8 and are converted to code page 1251 before they are shown.
 */
#include "game/LevelsScreen.h"

#include <algorithm>
#include <cstdio>

#include "engine/Files.h"
#include "engine/Input.h"
#include "engine/Language.h"
#include "engine/LevelFile.h"
#include "engine/Settings.h"
#include "engine/Storage.h"
#include "engine/Text.h"
#include "game/BestTimes.h"
#include "game/Game.h"
#include "game/Level.h"
#include "game/RunTimer.h"
#include "game/SharedPlay.h"
#include "game/TimeTrial.h"
#include "render/OGL.h"
#include "render/Sprites.h"

TLevelsScreen LevelsScreen;
std::function<std::string()> ClipboardTextSource;

namespace {

const TFixedText cCaption("-= УРОВНИ =-", "-= LEVELS =-");
const TFixedText cGameLevel("Уровень ", "Level ");
const TFixedText cModLevel("Уровень мода ", "Mod level ");
const TFixedText cBy(" — ", " by ");
const TFixedText cBest("рекорд ", "best ");
const TFixedText cNotFinished("не пройден", "not finished");
const TFixedText cGhost(", призрак", ", ghost");
const TFixedText cProven("доказан ", "proven ");
const TFixedText cUnproven("не доказан", "unproven");
const TFixedText cYours(", вы ", ", you ");
const TFixedText cRace(", обгоните автора", ", race the author");
const TFixedText cNone("Пока нечего выбрать: пройдите уровень 1 или вставьте код (Ctrl+V)",
                       "Nothing to choose yet: finish level 1 or paste a code (Ctrl+V)");
const TFixedText cHint("Enter: играть  Delete: удалить  Ctrl+V: вставить код  Esc: назад",
                       "Enter: play  Delete: remove  Ctrl+V: paste a code  Esc: back");
const TFixedText cAsk("Удалить \"", "Remove \"");
const TFixedText cAskEnd("\"? Enter: да  Esc: нет", "\"? Enter: yes  Esc: no");
const TFixedText cRemoved("Удалён: ", "Removed: ");
const TFixedText cOnlyShared("Удалить можно только присланный уровень", "Only a shared level can be removed");
const TFixedText cNothingPasted("В буфере обмена нет кода уровня", "The clipboard holds no level code");
const TFixedText cPastedCode("вставленный код", "the pasted code");

// For text from level packages and from the install functions; the fixed texts above are already
// in the screen's code page when Text returns them.
std::string Cp(const std::string& AUtf8) { return Utf8ToCp1251(AUtf8); }

// How many levels the pack alone plays in a row: the mod folder's levels past them are its own.
int32_t PackChain(TStorage& AStorage) {
  // Counts up from 1 and stops at the first gap: a pack with levels 1, 2 and 4 gives 2. The stream
  // is emptied before each further read.
  int32_t n = 0;
  for (TMemoryStream ms; AStorage.GetPackRes(LevelResName(n + 1), ms); ms.Clear()) ++n;
  return n;
}

const TFixedText cPlayAsk("Сыграть в присланный уровень \"", "Play the shared level \"");
const TFixedText cPlayAskBy("\", автор ", "\" by ");
const TFixedText cPlayAskEnd("? Enter: да  Esc: нет", "? Enter: yes  Esc: no");

// Empty without Settings; Reload then lists no installed levels and finds no ghosts.
std::string AppPath() { return Settings ? Settings->AppPath() : std::string(); }

}  // namespace

std::vector<TLevelChoice> LevelChoices(TStorage& AStorage, int32_t AFurthest, const TBestTimes& ABest,
                                       const std::vector<TInstalledLevel>& AShared,
                                       const std::function<bool(int32_t)>& AHasGhost, TLanguage ALanguage) {
  std::vector<TLevelChoice> out;
  auto say = [ALanguage](const TFixedText& AText) { return AText.Text(ALanguage); };
  auto timeText = [&](int32_t ANumber) {
    // A best time of 0 means the level has not been finished.
    const int64_t best = ABest.Level(ANumber);
    std::string value = best > 0 ? say(cBest) + FormatTicks(best) : say(cNotFinished);
    if (AHasGhost && AHasGhost(ANumber)) value += say(cGhost);
    return value;
  };
  const int32_t chain = LevelCount(AStorage);
  // Bounded by both numbers: with level 5 reached and a chain of 3, three rows appear.
  for (int32_t n = 1; n <= std::min(AFurthest, chain); ++n)
    out.push_back(TLevelChoice{TLevelChoice::lkGame, n, "", say(cGameLevel) + std::to_string(n), timeText(n)});
  const int32_t shipped = PackChain(AStorage);
  if (TModFolder* mod = AStorage.ModFolder()) {
    std::vector<int32_t> numbers;
    for (const std::string& name : mod->Names()) {
      int32_t n = 0;
      // The second bound keeps a level from being listed twice. With 10 shipped levels, a chain of
      // 12 and 11 reached, level 11 is already a game row above and only 12 is added here.
      if (IsLevelResName(name, &n) && n > shipped && n > std::min(AFurthest, chain)) numbers.push_back(n);
    }
    // The rows go by number, whatever order the folder gives its names in.
    std::sort(numbers.begin(), numbers.end());
    for (int32_t n : numbers)
      out.push_back(TLevelChoice{TLevelChoice::lkMod, n, "", say(cModLevel) + std::to_string(n), timeText(n)});
  }
  for (const TInstalledLevel& s : AShared) {
    const TSharedInfo& info = s.Package.Info;
    std::string label = Cp(info.Title.empty() ? "?" : info.Title);
    if (!info.Author.empty()) label += say(cBy) + Cp(info.Author);
    // The value must begin with the proven or unproven text: Rows picks the colour by that
    // beginning.
    std::string value = s.Proven ? say(cProven) + FormatTicks(s.ProvenTicks) : say(cUnproven);
    if (s.BestTicks > 0) value += say(cYours) + FormatTicks(s.BestTicks);
    // Only a strictly shorter time beats the author: against 900 ticks a best of 900 still offers
    // the race, 899 ends it. Without a proven time the level never counts as beaten.
    const bool beaten = s.BestTicks > 0 && s.ProvenTicks > 0 && s.BestTicks < s.ProvenTicks;
    if (!s.Package.Ghost.empty() && !beaten) value += say(cRace);
    out.push_back(TLevelChoice{TLevelChoice::lkShared, s.Package.Number, s.Id, label, value});
  }
  return out;
}

// Static, because FList is built from it while the screen object itself is still being
// constructed. The area is 360 pixels high, room for 15 rows of 24. Rows derives its text widths
// from the same numbers, so moving a column here moves the clipping too.
ui::TListLayout TLevelsScreen::Layout() {
  ui::TListLayout l;
  l.Area = TRect{16, 40, 624, 400};
  l.Step = 24;
  l.TextTop = 4;
  l.LabelX = 40;
  l.ValueX = 344;
  l.BandLeft = 20;
  l.BandRight = 620;
  l.Marker = "Heart01";
  l.MarkerX = 22;
  l.Wrap = true;
  return l;
}

// Rebuilds both lists from what is installed now. If AId is empty or not found, the list's
// selection is left alone, so a caller that has shortened the list must bring it back into range.
void TLevelsScreen::Reload(const std::string& AId) {
  FShared = Settings ? ListInstalledLevels(AppPath()) : std::vector<TInstalledLevel>();
  const std::string folder = AppPath();
  // The ghost test is only a look for the file; its content is not read here.
  const auto hasGhost = [&folder](int32_t ANumber) {
    return !folder.empty() && KindOf(GhostFileName(folder, ANumber)) == TPathKind::File;
  };
  FChoices = Storage ? LevelChoices(*Storage, TheGame.Furthest, TimeTrial.Best, FShared, hasGhost, CurrentLanguage())
                     : std::vector<TLevelChoice>();
  for (size_t i = 0; i < FChoices.size(); ++i)
    if (!AId.empty() && FChoices[i].Id == AId) FList.Select(i, FChoices.size());
}

// Drops any question left open from before. The list is opened ahead of Reload, since Reload may
// then move the selection to AId.
void TLevelsScreen::Open(const std::string& AId, const std::string& AMessage) {
  FActive = true;
  FConfirm = false;
  FAskPlay = false;
  FMessage = AMessage;
  FList.Open(TPoint{Input.MouseX.iState, Input.MouseY.iState});
  Reload(AId);
}

// Looks the level up by id in FShared, as the row's label already joins title and author. An
// unknown id gives an empty text.
std::string TLevelsScreen::PlayQuestion(const std::string& AId) const {
  for (const TInstalledLevel& s : FShared)
    if (s.Id == AId)
      return cPlayAsk.Text() + Cp(s.Package.Info.Title) + cPlayAskBy.Text() + Cp(s.Package.Info.Author) +
             cPlayAskEnd.Text();
  return std::string();
}

std::vector<ui::TListRow> TLevelsScreen::Rows() const {
  std::vector<ui::TListRow> rows;
  for (const TLevelChoice& c : FChoices) {
    ui::TListRow row;
    // Labels get 344 - 40 - 8 = 296 pixels and values 620 - 344 - 4 = 272, so neither runs into
    // the next column or out of the band.
    row.Label = ui::Fit(c.Label, Layout().ValueX - Layout().LabelX - 8);
    row.Value = ui::Fit(c.Value, Layout().BandRight - Layout().ValueX - 4);
    // A choice carries no proven flag, so the start of its value decides: dim when it opens with
    // the unproven text, otherwise the good colour. Game and mod rows keep the default.
    if (c.Kind == TLevelChoice::lkShared)
      row.ValueColour = c.Value.find(cUnproven.Text()) == 0 ? ui::cDimText : ui::cGoodText;
    rows.push_back(std::move(row));
  }
  return rows;
}

// Closes the screen first, as TLevel::Update lets nothing move while it is open. Game and mod
// levels load by number, shared ones are found by id.
void TLevelsScreen::Play(const TLevelChoice& AChoice) {
  Close();
  if (AChoice.Kind != TLevelChoice::lkShared) {
    // The game's own levels go on along the chain from there, as Continue would.
    TheGame.SetGameState(gsGame);
    Level.Load(AChoice.Number);
    return;
  }
  const auto it = std::find_if(FShared.begin(), FShared.end(),
                               [&AChoice](const TInstalledLevel& L) { return L.Id == AChoice.Id; });
  if (it == FShared.end()) return;
  // The callback keeps its own copy of the id: opening the screen again rebuilds FShared, and the
  // entry found here would be gone.
  const std::string id = it->Id;
  PlaySharedLevel(*it, [id]() {
    TheGame.SetGameState(gsMenu);
    LevelsScreen.Open(id);
  });
}

void TLevelsScreen::Import(const std::string& ASource, const std::vector<uint8_t>& ABytes, bool AAskToPlay) {
  std::string id, line;
  const TInstallResult result = InstallSharedLevel(AppPath(), ASource, ABytes, id, line, CurrentLanguage());
  DebugOutput(line);
  // A level that was installed already counts as success too: the screen opens at it and may ask
  // to play it.
  const bool kept = result == TInstallResult::Installed || result == TInstallResult::AlreadyInstalled;
  // A refused package changes nothing: an open screen only says why.
  if (!kept && FActive) {
    FMessage = Cp(line);
    return;
  }
  // The proof ran on the game's records: the game starts afresh, in the menu.
  if (result == TInstallResult::Installed) TheGame.Create();
  // Reached also when the screen was closed, even during a game, so every outcome except a refusal
  // on an open screen ends in the menu.
  if (TheGame.State() != gsMenu) TheGame.SetGameState(gsMenu);
  Open(kept ? id : std::string(), Cp(line));
  // Set after Open, which clears it. The question is asked only if the level really is the
  // selected row, because a yes plays whatever is selected.
  FAskPlay = AAskToPlay && kept && !FChoices.empty() && FChoices[FList.Selected()].Id == id;
}

// Text without a code and a code that cannot be decoded each leave only a message; Import sees
// decoded bytes alone.
void TLevelsScreen::Paste(const std::string& AText) {
  if (!HasLevelCode(AText)) {
    FMessage = cNothingPasted.Text();
    return;
  }
  std::vector<uint8_t> bytes;
  std::string why;
  if (!DecodeLevelCode(AText, bytes, why, CurrentLanguage())) {
    // RefusedLine works in UTF-8, so the fixed text is converted on the way in and the finished
    // line on the way back for the screen.
    const std::string line = RefusedLine(Cp1251ToUtf8(cPastedCode.Text()), why, CurrentLanguage());
    DebugOutput(line);
    FMessage = Cp(line);
    return;
  }
  Import(Cp1251ToUtf8(cPastedCode.Text()), bytes);
}

// True means the tick is used up, and the level below then stands still. It stays true on the tick
// that closes the screen or starts a level.
bool TLevelsScreen::Update() {
  if (!FActive) return false;
  const ui::TListInput input = ui::ListInputOf(Input);
  // While a question is open, paste, delete and moving through the list are out of reach, so the
  // row it asks about stays selected.
  if (FAskPlay) {
    if (input.Back) FAskPlay = false;
    if (input.Choose) {
      FAskPlay = false;
      Play(FChoices[FList.Selected()]);
    }
    return true;
  }
  if (FConfirm) {
    if (input.Back) {
      FConfirm = false;
    } else if (input.Choose) {
      FConfirm = false;
      const TLevelChoice choice = FChoices[FList.Selected()];
      std::string why;
      if (RemoveInstalledLevel(AppPath(), choice.Id, why, CurrentLanguage())) FMessage = cRemoved.Text() + choice.Label;
      else FMessage = Cp(why);
      Reload(std::string());
      // The list is one row shorter after a removal. Taking the last of 5 rows leaves index 4 out
      // of range, so it drops to 3; an empty list gives 0.
      FList.Select(std::min(FList.Selected(), FChoices.empty() ? 0 : FChoices.size() - 1), FChoices.size());
    }
    return true;
  }
  // Handled ahead of the list and ends the tick even when no clipboard source is set.
  if (Input.KeyDown(vkControl) && Input.KeyPressed(vkV)) {
    if (ClipboardTextSource) Paste(ClipboardTextSource());
    return true;
  }
  if (Input.KeyPressed(vkDelete) && !FChoices.empty()) {
    // Game and mod levels cannot be removed here; only a shared row brings up the question, and
    // nothing is deleted before the yes.
    if (FChoices[FList.Selected()].Kind == TLevelChoice::lkShared) FConfirm = true;
    else FMessage = cOnlyShared.Text();
    return true;
  }
  const std::vector<ui::TListRow> rows = Rows();
  // The rows are built afresh each tick from FChoices in the same order, so the selected index
  // fits both.
  const ui::TListView::TResult r = FList.Update(input, rows);
  if (r.Back) {
    Close();
  } else if (r.Chosen && !FChoices.empty()) {
    Play(FChoices[FList.Selected()]);
  }
  return true;
}

void TLevelsScreen::Render() const {
  if (!FActive) return;
  ui::Fill(TRect{0, 0, ui::cScreenWidth, ui::cScreenHeight}, ui::TColour{0.0f, 0.0f, 0.0f, 0.9f});
  ui::Text(cCaption.Text(), ui::cScreenWidth / 2, 12, ui::cPlainText, ui::alCentre);
  const std::vector<ui::TListRow> rows = Rows();
  // With no rows a hint on how to get some stands in the middle of the screen.
  if (rows.empty()) ui::Text(cNone.Text(), ui::cScreenWidth / 2, 200, ui::cDimText, ui::alCentre);
  FList.Render(rows);
  // Above the notice's line (432..456), which the notice takes while this screen is up.
  if (!FMessage.empty()) ui::Text(ui::Fit(FMessage, 620), 10, 408, ui::cGoldText);
  // Both questions are raised only while a row is selected in a list that is not empty, so the
  // index is valid here. The box is sized from the text after it has been cut to 600 pixels, which
  // keeps it on the screen even with a long title.
  if (FConfirm || FAskPlay) {
    const TLevelChoice& c = FChoices[FList.Selected()];
    const std::string ask = ui::Fit(FConfirm ? cAsk.Text() + c.Label + cAskEnd.Text() : PlayQuestion(c.Id), 600);
    const TRect box = ui::PanelAround(ui::cScreenWidth / 2, 200, TextWidth(ask), 1, false);
    ui::Panel(box, "");
    ui::Text(ask, ui::cScreenWidth / 2, box.Top + 8, ui::cPlainText, ui::alCentre);
  }
  ui::Text(cHint.Text(), ui::cScreenWidth / 2, 456, ui::cDimText, ui::alCentre);
}
