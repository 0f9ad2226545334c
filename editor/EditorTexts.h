#pragma once
// The editor's own strings in both languages, and its help page.
#include <string>
#include <vector>

#include "engine/Language.h"

extern const TFixedText cEdTitle;          // before the level's number in the top line
extern const TFixedText cEdChanged;        // after it while the document differs from the saved file
extern const TFixedText cEdCellsTool;
extern const TFixedText cEdDecorsTool;
extern const TFixedText cEdHint;           // the first-open hint line
extern const TFixedText cEdNoProblems;
extern const TFixedText cEdProblemAfterName;  // between the level's name and its problem
extern const TFixedText cEdMoreProblems;   // "(+N more)" follows
extern const TFixedText cEdSaved;
extern const TFixedText cEdSaveFailed;     // before the reason
extern const TFixedText cEdNothingToUndo;
extern const TFixedText cEdNothingToRedo;
extern const TFixedText cEdUndone;
extern const TFixedText cEdRedone;
extern const TFixedText cEdNoSpawn;        // F5 without a respawn point
extern const TFixedText cEdOutsideGrid;    // Shift+F5 outside the grid
extern const TFixedText cEdPointerOnWall;  // Shift+F5 on rock or an invisible wall
extern const TFixedText cEdPlayLine;       // shown over the game during a play test
extern const TFixedText cEdReachedExit;    // before the run's time
extern const TFixedText cEdProofHint;      // after it
extern const TFixedText cEdProofHintUnsaved;  // after it, for a run of unsaved edits
extern const TFixedText cEdUnsavedRun;     // at the start of a play test of unsaved edits
extern const TFixedText cEdKeepProofQuestion;  // Ctrl+P after a run of unsaved edits
extern const TFixedText cEdKeepProofKeys;
extern const TFixedText cEdOpenDuringTest; // Open while a play test runs
extern const TFixedText cEdOpenCaption;    // the Ctrl+O prompt
extern const TFixedText cEdOpenKeys;
extern const TFixedText cEdOpenNew;        // after a number no level has yet
extern const TFixedText cEdOpenQuestion;   // the leave prompt before opening another level
extern const TFixedText cEdOpenPromptKeys;
extern const TFixedText cEdCannotOpen;     // before the reason
extern const TFixedText cEdScale;          // before the view's scale
extern const TFixedText cEdListFolded;     // the top line while the list is folded away
extern const TFixedText cEdBackFromTest;
extern const TFixedText cEdDied;
extern const TFixedText cEdNoProof;
extern const TFixedText cEdProofStale;
extern const TFixedText cEdProofSaved;
extern const TFixedText cEdExportUnsaved;
extern const TFixedText cEdExportFailed;  // before the reason
extern const TFixedText cEdExportDone;    // the proof's time
extern const TFixedText cEdExportCodeCopied;
extern const TFixedText cEdExportLinkCopied;
extern const TFixedText cEdExportFile;    // the file's name in Shared/
extern const TFixedText cEdExportNoLevel;
extern const TFixedText cEdExportNoProof;
extern const TFixedText cEdExportNotWritten;  // the system's words follow
extern const TFixedText cEdExportDefaultTitle;  // the level's number
extern const TFixedText cEdExportCaption;
extern const TFixedText cEdExportTitle;
extern const TFixedText cEdExportAuthor;
extern const TFixedText cEdExportKeys;
extern const TFixedText cEdReturnOnDeathOn;
extern const TFixedText cEdReturnOnDeathOff;
extern const TFixedText cEdLeaveQuestion;
extern const TFixedText cEdLeaveKeys;
extern const TFixedText cEdPropertiesCaption;
extern const TFixedText cEdPropertiesKeys;
extern const TFixedText cEdPropertyNames[];
extern const TFixedText cEdTriggerName;    // before the digit of a menu door's trigger word
extern const TFixedText cEdYes;
extern const TFixedText cEdNo;
extern const TFixedText cEdSizeRefused;    // before the reason
extern const TFixedText cEdCouldNotRead;   // before what the game could not read
extern const TFixedText cEdUnknownCell;
// A trigger cell is named by what its word does: a menu door, or a trigger elsewhere.
extern const TFixedText cEdDoorCell;       // before the menu door's word
extern const TFixedText cEdDoorShut;       // a menu door without a word
extern const TFixedText cEdTriggerCell;    // before a trigger's word outside the menu
extern const TFixedText cEdHelpCaption;
extern const TFixedText cEdMinimapCaption;
extern const TFixedText cEdDecorsCaption;

// The help page, one line each, in the current language (code page 1251): the palette's keys,
// AToolLines (one per tool), then every other key.
std::vector<std::string> EditorHelpLines(const std::vector<std::string>& AToolLines);
