/*
 * Lends the game's storage a temporary copy of one level, so that the game's own loader, drawing
 * and play test work on the editor's document. Begin fixes the level number; Show and
 * StartPlayTest put bytes under that number as an override, which hides the saved level until it
 * is cleared. Read, Export and SavedBytes need the saved level and therefore clear the override
 * first, and only SavedBytes puts it back. End stops a running test, removes the override and
 * turns progress recording on again.
 */
#include "editor/EditSession.h"

#include <cstring>

#include "engine/AtomicFile.h"
#include "engine/Settings.h"
#include "engine/Text.h"
#include "game/ProofRun.h"
#include "game/RunTimer.h"
#include "game/SharedExport.h"
#include "platform/Page.h"
#include "platform/Paths.h"
#include "platform/Window.h"

#include <algorithm>

#include "editor/EditorTexts.h"
#include "editor/LevelSave.h"
#include "engine/LevelFile.h"
#include "engine/Music.h"
#include "engine/Notice.h"
#include "engine/Random.h"
#include "engine/Sequence.h"
#include "engine/Storage.h"
#include "game/Decors.h"
#include "game/Game.h"
#include "game/Level.h"
#include "game/NoticeLine.h"
#include "platform/Files.h"
#include "render/Camera.h"
#include "render/OGL.h"

namespace {

// Below the editor's top line instead of over its text; with the level map up, between the map
// (which ends by 420) and the message line (from 444), below the map's caption.
constexpr int32_t cNoticeTop = 26, cNoticeUnderMapTop = 424;

}  // namespace

bool TEditSession::Read(int32_t ANumber, TEditLevel& ADoc, std::string& AError) {
  if (!Storage) return false;
  const std::string resName = LevelResName(ANumber);
  Storage->ClearOverride(resName);
  // Loaded apart from ADoc, which is replaced only at the end: a failed read leaves the caller's
  // document as it was.
  TEditLevel doc;
  // A mod file the game refused (a grid beyond the limits) is not a missing level: saving a new
  // one over it unasked would lose it.
  const std::string modFile = LevelSavePath(*Storage, ANumber);
  std::string bytes, why;
  const bool found = Storage->HasRes(resName);  // the mod folder checks its file here
  // HasRes must run first, since ModFileOf answers from the check it makes. Refused means that the
  // file can be read from disk, yet the storage does not count it as the level's mod file.
  const bool refused = !modFile.empty() && Storage->ModFileOf(resName).empty() &&
                       platform::ReadWholeFile(modFile, TModFolder::csMaxFileSize, bytes, why) ==
                           platform::TFileRead::Read;
  if (refused) {
    if (!doc.Load(bytes, AError)) {
      AError = modFile + ": " + AError;
      return false;
    }
  } else if (found) {
    if (!doc.LoadFromStorage(*Storage, ANumber, AError)) return false;
  } else {
    // 20 by 15 cells of 32 pixels is 640 by 480, exactly the area PlaceCamera gives the view.
    doc = TEditLevel::NewLevel(20, 15);
  }
  ADoc = std::move(doc);
  return true;
}

std::vector<int32_t> TEditSession::LevelNumbers() const {
  std::vector<int32_t> numbers;
  if (!Storage) return numbers;
  for (int32_t n = 0; n < 100000; ++n) {
    // The number goes in before the check, so the first missing one ends the list as the free one.
    // With levels 0, 1 and 3 present the result is 0, 1, 2: a gap hides what follows it.
    numbers.push_back(n);
    // The editor's own copy of the level shown counts as what the game would read.
    if (!Storage->HasRes(LevelResName(n))) break;
  }
  return numbers;
}

std::vector<std::string> TEditSession::TrackNames() const {
  return Storage ? MusicTrackNames(*Storage) : std::vector<std::string>{};
}

std::vector<std::string> TEditSession::DecorNames() const {
  return Storage ? Storage->ResourceNamesEndingWith(".dec") : std::vector<std::string>{};
}

void TEditSession::Begin(int32_t ANumber) {
  FNumber = ANumber;
  FBegun = true;
}

void TEditSession::Show(const TEditLevel& ADoc) {
  // Leaves before anything is touched, so a grid beyond the limits keeps the level shown before.
  if (!Storage || !GridSizeProblem(ADoc.Width(), ADoc.Height()).empty()) return;
  // The game's own loader reads the document, as a play test will.
  Storage->SetOverride(LevelResName(FNumber), ADoc.Save());
  TheGame.RecordProgress = false;
  // Must come before Load, which draws the random tints.
  Rng.Seed(csShowSeed);
  Level.Load(FNumber);
  Decors.ShowFirstFrames();
}

std::string TEditSession::RememberedAuthor() const {
  return Settings ? Settings->GetValue("Game", "Author", std::string()) : std::string();
}

std::string ExportText(const TExportReport& AReport, TLanguage ALanguage) {
  // Text gives code page 1251 and is converted here, while FillUtf8 already gives UTF-8; joining
  // them unconverted would mix encodings in one line.
  const std::string failed = Cp1251ToUtf8(cEdExportFailed.Text(ALanguage));
  switch (AReport.Outcome) {
    case eoNoLevel: return failed + cEdExportNoLevel.FillUtf8(ALanguage, {std::to_string(AReport.Number)});
    case eoNoProof: return failed + Cp1251ToUtf8(cEdExportNoProof.Text(ALanguage));
    case eoNotWritten:
      return failed + Cp1251ToUtf8(cEdExportNotWritten.Text(ALanguage)) + (AReport.Why.empty() ? "" : ": " + AReport.Why) +
             "\n" + cEdExportFile.FillUtf8(ALanguage, {AReport.FileName});
    case eoShared: break;
  }
  std::string line = cEdExportDone.FillUtf8(ALanguage, {FormatTicks(AReport.Ticks)});
  if (AReport.Copied == ecCode) line += Cp1251ToUtf8(cEdExportCodeCopied.Text(ALanguage));
  if (AReport.Copied == ecLink) line += Cp1251ToUtf8(cEdExportLinkCopied.Text(ALanguage));
  return line + "\n" + cEdExportFile.FillUtf8(ALanguage, {AReport.FileName});
}

// Goes in stages: assemble the level with its proof, run the proof, write the file, then fill the
// clipboard. A stage that fails returns with Done false and Line set, so no file is written for a
// level whose proof falls short. Without storage or settings even Line stays empty.
TEditSession::TExport TEditSession::Export(const std::string& ATitle, const std::string& AAuthor) {
  TExport out;
  if (!Storage || !Settings) return out;
  // The saved level, not the editor's copy of it.
  Storage->ClearOverride(LevelResName(FNumber));
  TSharedInfo info;
  info.Title = Trim(ATitle).empty() ? cEdExportDefaultTitle.FillUtf8(CurrentLanguage(), {std::to_string(FNumber)})
                                    : Trim(ATitle);
  info.Author = Trim(AAuthor);
  info.Version = GameVersionText;
  // Stored before the outcome is known, so the author is remembered even when the export fails.
  Settings->SetValue("Game", "Author", info.Author);
  TSharedLevel level;
  TExportReport report;
  report.Number = FNumber;
  report.FileName = SharedFileName(info.Title);
  std::string why;
  if (!AssembleSharedLevel(*Storage, Settings->AppPath(), LevelProofPath(*Storage, FNumber), FNumber, info, level, why)) {
    // Without the level there is nothing to share; with it, what is missing is its proof.
    report.Outcome = level.Level.empty() ? eoNoLevel : eoNoProof;
    out.Line = ExportText(report, CurrentLanguage());
    return out;
  }
  const TProofResult proof = CheckSharedProof(level);
  // A proof that exists but does not reach the exit is reported just like a missing one.
  if (!proof.Reached) {
    report.Outcome = eoNoProof;
    out.Line = ExportText(report, CurrentLanguage());
    return out;
  }
  const std::string folder = SharedExportFolder(Settings->AppPath());
  // Set before the write, so a failed export has a Path too; Done tells whether the file was
  // written.
  out.Path = folder + report.FileName;
  const std::vector<uint8_t> bytes = EncodeSharedLevel(level);
  int err = 0;
  if (!platform::CreateFolders(folder) ||
      !WriteFileAtomically(out.Path, std::string(bytes.begin(), bytes.end()), err)) {
    report.Outcome = eoNotWritten;
    // When the folder cannot be made, the write is never tried and err stays 0; Why is then empty
    // and the message leaves out the system's words.
    report.Why = err ? std::string(std::strerror(err)) : std::string();
    out.Line = ExportText(report, CurrentLanguage());
    return out;
  }
  platform::OfferFile(out.Path);
  const std::string page = platform::PageAddress();
  out.Code = page.empty() ? LevelCode(bytes) : ShareLink(page, LevelCode(bytes));
  const bool copied = platform::SetClipboardText(out.Code);
  out.Done = true;
  report.Ticks = proof.Ticks;
  // A clipboard that refuses the text does not fail the export: Done stays true and Code still
  // holds what was to be copied.
  report.Copied = copied ? (page.empty() ? ecCode : ecLink) : ecNothing;
  out.Line = ExportText(report, CurrentLanguage());
  return out;
}

void TEditSession::PlaceCamera(const TEditLevel& ADoc, TPoint AScroll) const {
  Camera.Width = ADoc.Width() * 32;
  Camera.Height = ADoc.Height() * 32;
  Camera.HitBox = TRect{-320, -240, 320, 240};
  // The hit box reaches 320 and 240 pixels to each side of this point, so it is the view's centre:
  // a scroll of (0, 0) gives (320, 240).
  Camera.CurrentPoint = TPoint{AScroll.X + 320, AScroll.Y + 240};
  Camera.SetTargetPoint(Camera.CurrentPoint);
}

void TEditSession::End() {
  // Comes before the FBegun check, so a test is stopped and the pause action given back even
  // without Begin. A second End changes nothing more.
  StopPlayTest();
  if (!FBegun) return;
  FBegun = false;
  if (Storage) Storage->ClearOverride(LevelResName(FNumber));
  TheGame.RecordProgress = true;
}

std::string TEditSession::Save(const std::string& ABytes) {
  if (!Storage) return "no resource pack";
  return SaveLevelFile(*Storage, FNumber, ABytes, CurrentLanguage());
}

std::optional<std::string> TEditSession::SavedBytes() const {
  if (!Storage) return std::nullopt;
  const std::string resName = LevelResName(FNumber);
  // Empty when there was no override, which keeps one from being created on the way out.
  std::optional<std::string> shown;
  if (Storage->HasOverride(resName)) {
    TMemoryStream ms;
    Storage->GetRes(resName, ms);
    shown = std::string(ms.Data.begin(), ms.Data.end());
  }
  Storage->ClearOverride(resName);
  TMemoryStream ms;
  const bool found = Storage->GetRes(resName, ms);
  // Has to come before the return for a missing level, or the editor's copy would be lost for a
  // level never saved.
  if (shown) Storage->SetOverride(resName, *shown);
  if (!found) return std::nullopt;
  return std::string(ms.Data.begin(), ms.Data.end());
}

std::string TEditSession::SaveProof(const std::string& AScript) {
  if (!Storage) return "no resource pack";
  return SaveLevelProof(*Storage, FNumber, AScript, CurrentLanguage());
}

void TEditSession::StartPlayTest(const std::string& ABytes, uint32_t ASeed, std::optional<TPoint> AFeet) {
  // A second start would move the already emptied pause action over the kept one and lose it for
  // good.
  if (FPlayTest.Active()) return;
  if (Storage) Storage->SetOverride(LevelResName(FNumber), ABytes);
  // The pause screen's E would open the editor again from inside this very test.
  FPauseEdit = std::move(PauseEditAction);
  // A moved-from std::function may still hold something, so it is emptied explicitly.
  PauseEditAction = nullptr;
  FPauseEditTaken = true;
  FPlayTest.Start(FNumber, ABytes, ASeed, AFeet);
}

TPlayTest::TOutcome TEditSession::TickPlayTest(bool AStop, bool AReturnOnDeath) {
  const TPlayTest::TOutcome outcome = FPlayTest.Tick(AStop, AReturnOnDeath);
  // Any outcome but poGoing ends the test here, so the caller need not call StopPlayTest itself.
  if (outcome != TPlayTest::poGoing) StopPlayTest();
  return outcome;
}

void TEditSession::StopPlayTest() {
  FPlayTest.Stop();
  // The flag, not the kept action, decides: without it, a stop with no test running would
  // overwrite the game's action with an empty one.
  if (FPauseEditTaken) PauseEditAction = std::move(FPauseEdit);
  FPauseEditTaken = false;
  FPauseEdit = nullptr;
}

void TEditSession::DrawLevel() const {
  if (OGL) Level.RenderScene();
}

void TEditSession::DrawPlayTest() const {
  if (!OGL) return;
  Level.Render();
  RenderNoticeLine(Level.ScreenOver(), TNoticeLines{cNoticeTop, cNoticeBelowScreenTop});
}

void TEditSession::TickNotices() const { TickNotice(); }

void TEditSession::DrawNotices(TNoticePlace APlace) const {
  // The second height is 456 under the help and 424 otherwise; npTopLine passes it as well, but
  // with the flag false.
  RenderNoticeLine(APlace != npTopLine,
                   TNoticeLines{cNoticeTop, APlace == npUnderHelp ? cNoticeUnderHelpTop : cNoticeUnderMapTop});
}

void TEditSession::ToggleLanguage() const { TheGame.ToggleLanguage(); }

TEditSession::TDecorLook TEditSession::LookOf(const std::string& AName) {
  TDecorLook look;
  const TSequence seq = TSequence::Create(AName);
  // Item 1 is taken as the first frame, so a sequence with fewer than two items keeps the default
  // look: no sprite, 16 by 16.
  if (!seq.Items || seq.Items->size() < 2) return look;
  const TSequenceItem& first = (*seq.Items)[1];
  look.Offset = TPoint{first.X, first.Y};
  if (seq.FContains.Has(alText)) look.Text = first.Text;
  if (!OGL || first.SpriteID <= 0 || static_cast<size_t>(first.SpriteID) >= OGL->Sprites().Items.size()) {
    // A text 5 pixels wide still gets a width of 16, one of 40 keeps 40; the height stays 16.
    if (!look.Text.empty()) look.Width = std::max(16, TextWidth(look.Text));
    return look;
  }
  // The atlas entry is packed: its fields are copied out before use.
  const TSpriteItem& sprite = OGL->Sprites().Items[static_cast<size_t>(first.SpriteID)];
  // std::max takes its arguments by reference, which must not be bound to fields of a packed
  // entry.
  const int32_t width = sprite.Width, height = sprite.Height;
  look.Sprite = first.SpriteID;
  // At least one pixel each way, so the look never has an empty box.
  look.Width = std::max(1, width);
  look.Height = std::max(1, height);
  return look;
}
