#pragma once
// The editing session: the one part of the editor that reaches into the running game. It reads
// a level as the game would, shows the document through the game's own loader and drawing,
// writes the level and its proof, and runs the play test, during which the document cannot be
// opened anew and the pause screen offers no editing.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "editor/EditLevel.h"
#include "editor/PlayTest.h"
#include "engine/Language.h"
#include "engine/Values.h"

class TSequence;

// What came of sharing a level, and the lines the editor says of it (UTF-8, '\n' between lines):
// each line fits the screen for any title the share prompt takes.
enum TExportOutcome : uint8_t { eoShared, eoNoLevel, eoNoProof, eoNotWritten };
enum TExportCopy : uint8_t { ecNothing, ecCode, ecLink };
struct TExportReport {
  TExportOutcome Outcome = eoShared;
  int32_t Number = 0;     // the level's, for eoNoLevel
  std::string FileName;   // in Shared/, for eoShared and eoNotWritten
  int64_t Ticks = 0;      // the proof's time at the exit, for eoShared
  TExportCopy Copied = ecNothing;
  std::string Why;        // the system's words, for eoNotWritten
};
std::string ExportText(const TExportReport& AReport, TLanguage ALanguage);

class TEditSession {
 public:
  // Enemies take a random tint when they are made: every load of the shown level starts the
  // generator here, so that an edit does not repaint them.
  static constexpr uint32_t csShowSeed = 1;

  // Level ANumber as the game would read it (mod folder first, then the pack), or a new level
  // when neither has it. False, with AError, when it cannot be edited (a grid beyond the limits).
  bool Read(int32_t ANumber, TEditLevel& ADoc, std::string& AError);
  // The numbers the level chain has (pack and mod folder), and the next free one.
  std::vector<int32_t> LevelNumbers() const;
  std::vector<std::string> DecorNames() const;
  // The music tracks of the pack and the mod folder.
  std::vector<std::string> TrackNames() const;

  // Starts showing level ANumber: the game stops recording progress until End.
  void Begin(int32_t ANumber);
  // The document as the game's loader reads it, shown in the game's level with its camera at
  // AScroll (the level pixel at the screen's top-left).
  void Show(const TEditLevel& ADoc);
  void PlaceCamera(const TEditLevel& ADoc, TPoint AScroll) const;
  // Leaves the game as it was before Begin: no editor copy of the level, progress recorded.
  void End();
  bool Begun() const { return FBegun; }

  // Empty on success, otherwise why not (UTF-8, the game's language).
  std::string Save(const std::string& ABytes);
  // The bytes of the saved level as the game reads them without the editor's copy.
  std::optional<std::string> SavedBytes() const;
  std::string SaveProof(const std::string& AScript);

  // Shares the saved level (its proof must take it to the exit) as "TITLE.grimlevel" in the
  // folder Shared/ beside the settings, its level code (in a browser its link) on the
  // clipboard, the author remembered. Line says what happened (UTF-8); Done when written. The
  // proof runs on the game's records: Show the document again afterwards.
  struct TExport {
    bool Done = false;
    std::string Line, Path, Code;
  };
  TExport Export(const std::string& ATitle, const std::string& AAuthor);
  std::string RememberedAuthor() const;

  // Starts a play test of ABytes; AFeet: the hero's start instead of the respawn point.
  void StartPlayTest(const std::string& ABytes, uint32_t ASeed, std::optional<TPoint> AFeet);
  TPlayTest::TOutcome TickPlayTest(bool AStop, bool AReturnOnDeath);
  void StopPlayTest();
  bool Playing() const { return FPlayTest.Active(); }
  const TPlayTest& PlayTest() const { return FPlayTest; }

  // The game's frame-level services the editor shares.
  void DrawLevel() const;
  void DrawPlayTest() const;
  void TickNotices() const;
  // Where the game's notice (language, sound) goes: just below the editor's top line; under the
  // level map while it is shown, clear of its caption; below the help's last line while the help
  // covers the screen.
  enum TNoticePlace : uint8_t { npTopLine, npUnderMap, npUnderHelp };
  // The top of the notice's text below the help, whose lines end above its band.
  static constexpr int32_t cNoticeUnderHelpTop = 456;
  void DrawNotices(TNoticePlace APlace) const;
  void ToggleLanguage() const;
  // A decor file's first frame: sprite (0: none), its offset and size.
  struct TDecorLook {
    int32_t Sprite = 0;
    TPoint Offset;
    int32_t Width = 16, Height = 16;
    // The text of a text decor's first frame (code page 1251), shown instead of a sprite.
    std::string Text;
  };
  static TDecorLook LookOf(const std::string& AName);

 private:
  int32_t FNumber = 0;
  bool FBegun = false;
  TPlayTest FPlayTest;
  std::function<void()> FPauseEdit;
  bool FPauseEditTaken = false;
};
