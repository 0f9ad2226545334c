// The level editor's document on any level file: it loads or refuses, writes back what it
// read, keeps writing the same bytes once they are its own, and undoes a round of edits to
// exactly those bytes. The level checks run on every document.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "editor/DecorEdit.h"
#include "editor/EditLevel.h"
#include "editor/PaintCells.h"
#include "editor/ResizeLevel.h"
#include "editor/SetLevelKey.h"
#include "editor/UndoStack.h"
#include "game/LevelCheck.h"

namespace {

// Bytes that the game would read as a byte-order mark: a grid whose first cells are these
// is read as another encoding, by the game as well, so the second round differs.
bool StartsLikeAByteOrderMark(const std::string& S) {
  return S.rfind("\xEF\xBB\xBF", 0) == 0 || S.rfind("\xFF\xFE", 0) == 0 || S.rfind("\xFE\xFF", 0) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string bytes(reinterpret_cast<const char*>(Data), Size);
  TEditLevel level;
  std::string error;
  if (!level.Load(bytes, error)) return 0;
  LevelProblems(level.Lines(), 1);
  const std::string saved = level.Save();
  if (!StartsLikeAByteOrderMark(saved)) {
    TEditLevel again;
    if (!again.Load(saved, error) || again.Save() != saved) __builtin_trap();
  }

  TUndoStack stack;
  const int32_t w = level.Width(), h = level.Height();
  const char cell = Size > 0 ? static_cast<char>(Data[0]) : '#';
  stack.Push(level, TPaintCells(w / 2, h / 2, cell));
  stack.Push(level, TPaintCells(w, 0, '#'), true);
  stack.Push(level, TPaintCells::Rectangle(0, 0, w / 3, h / 3, '*', level));
  // Small enough that a fuzzed size does not make every run slow.
  stack.Push(level, TResizeLevel(std::min(w + 1, 200), std::max(1, std::min(h - 1, 200))));
  stack.Push(level, TSetLevelKey::Trigger(1 + static_cast<int32_t>(Size % 9), bytes.substr(0, 16)));
  stack.Push(level, TSetLevelKey::ThemeColor(tcSideWall, TRGBA{1, 2, 3, 4}));
  stack.Push(level, TDecorEdit::Add(TEditDecor{bytes.substr(0, 8), w, h}));
  if (!level.Decors().empty()) stack.Push(level, TDecorEdit::Move(0, -5, 7));
  stack.Push(level, TDecorEdit::Remove(0));
  LevelProblems(level.Lines(), 0);
  while (stack.Undo(level)) {
  }
  if (level.Save() != saved) __builtin_trap();
  return 0;
}
