#include "editor/TailEdit.h"

#include "editor/EditLevel.h"

void TTailEdit::Do(TEditLevel& ALevel) {
  if (!FDone) {
    FBefore = ALevel.Tail();
    Apply(ALevel);
    FAfter = ALevel.Tail();
    FDone = true;
    return;
  }
  ALevel.SetTail(FAfter);
}

void TTailEdit::Undo(TEditLevel& ALevel) { ALevel.SetTail(FBefore); }
