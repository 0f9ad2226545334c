#pragma once
// One edit of the document, as an object that can be done, undone and done again, so that the
// editor's logic is tested without a window.
#include <string>

#include "engine/Language.h"

class TEditLevel;

class TEditCommand {
 public:
  virtual ~TEditCommand() = default;
  // The first Do performs the edit and notes what Undo needs; later ones redo it.
  virtual void Do(TEditLevel& ALevel) = 0;
  virtual void Undo(TEditLevel& ALevel) = 0;
  // A few words for the screen in the language asked for, code page 1251 ("paint 12 cells",
  // "move Torch.dec").
  virtual std::string Description(TLanguage ALanguage) const = 0;
  // True after Do when the edit changed nothing: the undo stack drops it.
  virtual bool Empty() const { return false; }
  // Takes ANext, already done, into this command (one paint stroke while a drag lasts);
  // false when the two do not merge.
  virtual bool Merge(TEditCommand& ANext) {
    (void)ANext;
    return false;
  }
};
