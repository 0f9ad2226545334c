/*
 * Keeps done and undone steps in one list split at FNext: Undo moves the split down, Redo moves it
 * up. FSaved is a position in the same list, so comparing the two tells whether the document has
 * changed.
 */
#include "editor/UndoStack.h"

#include <algorithm>

TUndoStack::TUndoStack(size_t ALimit) : FLimit(std::max<size_t>(ALimit, 1)) {}

bool TUndoStack::Push(TEditLevel& ALevel, std::unique_ptr<TEditCommand> ACommand, bool AContinue) {
  if (!ACommand) return false;
  ACommand->Do(ALevel);
  if (ACommand->Empty()) return false;
  // A saved state among the undone steps is lost with them: saved at 5 with FNext at 3 gives -1.
  if (FSaved > static_cast<ptrdiff_t>(FNext)) FSaved = -1;
  FSteps.resize(FNext);
  // A stroke that began before the save stays apart from its later steps, so that undo can
  // reach the saved state again.
  if (AContinue && FNext > 0 && FSaved != static_cast<ptrdiff_t>(FNext) && FSteps.back()->Merge(*ACommand)) return true;
  FSteps.push_back(std::move(ACommand));
  ++FNext;
  if (FSteps.size() > FLimit) {
    FSteps.erase(FSteps.begin());
    --FNext;
    // Dropping the oldest step shifts each position down by one: 3 becomes 2, while a save at 0
    // can no longer be reached.
    FSaved = FSaved > 0 ? FSaved - 1 : -1;
  }
  return true;
}

bool TUndoStack::Undo(TEditLevel& ALevel) {
  if (!CanUndo()) return false;
  FSteps[--FNext]->Undo(ALevel);
  return true;
}

bool TUndoStack::Redo(TEditLevel& ALevel) {
  if (!CanRedo()) return false;
  FSteps[FNext++]->Do(ALevel);
  return true;
}

std::string TUndoStack::UndoDescription(TLanguage ALanguage) const {
  return CanUndo() ? FSteps[FNext - 1]->Description(ALanguage) : std::string();
}

std::string TUndoStack::RedoDescription(TLanguage ALanguage) const {
  return CanRedo() ? FSteps[FNext]->Description(ALanguage) : std::string();
}

void TUndoStack::Clear() {
  FSteps.clear();
  FNext = 0;
  FSaved = 0;
}

void TUndoStack::MarkSaved() { FSaved = static_cast<ptrdiff_t>(FNext); }

bool TUndoStack::Changed() const { return FSaved != static_cast<ptrdiff_t>(FNext); }
