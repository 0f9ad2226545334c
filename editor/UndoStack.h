#pragma once
// The editor's history: every edit is pushed here, done at once, and can be undone and redone.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "editor/EditCommand.h"

class TEditLevel;

class TUndoStack {
 public:
  // Beyond this many steps the oldest is forgotten.
  static constexpr size_t csDefaultLimit = 4096;
  explicit TUndoStack(size_t ALimit = csDefaultLimit);

  // Does ACommand on ALevel and records it (a command that changed nothing is dropped:
  // false). AContinue: a later step of the edit on top (a paint stroke while the button is
  // held), merged into it when it can be, so that one undo takes back the whole stroke.
  // Forgets everything that could be redone.
  bool Push(TEditLevel& ALevel, std::unique_ptr<TEditCommand> ACommand, bool AContinue = false);
  template <class T>
  bool Push(TEditLevel& ALevel, T ACommand, bool AContinue = false) {
    return Push(ALevel, std::unique_ptr<TEditCommand>(new T(std::move(ACommand))), AContinue);
  }
  bool CanUndo() const { return FNext > 0; }
  bool CanRedo() const { return FNext < FSteps.size(); }
  // False when there is nothing to undo (redo).
  bool Undo(TEditLevel& ALevel);
  bool Redo(TEditLevel& ALevel);
  // What Undo (Redo) would take back (do again); empty when nothing.
  std::string UndoDescription(TLanguage ALanguage) const;
  std::string RedoDescription(TLanguage ALanguage) const;
  size_t UndoCount() const { return FNext; }
  size_t RedoCount() const { return FSteps.size() - FNext; }
  void Clear();

  // The document as it stands is the saved one.
  void MarkSaved();
  // True when the document differs from the saved one (undoing back to it is unchanged again).
  bool Changed() const;

 private:
  size_t FLimit;
  std::vector<std::unique_ptr<TEditCommand>> FSteps;
  size_t FNext = 0;      // steps before this one are done
  ptrdiff_t FSaved = 0;  // the step count of the saved state, -1 when no longer reachable
};
