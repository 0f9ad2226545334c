/*
 * Changes the decor list as one edit: the static makers store what to do, and Apply copies the
 * level's list, alters the copy and hands it to SetDecors, which rewrites the decor lines. Apply
 * also notes the decor's name, so Description can name it only once the edit has run and says "a
 * decor" before that.
 */
#include "editor/DecorEdit.h"

#include <utility>

#include "engine/Language.h"

TDecorEdit::TDecorEdit(TKind AKind, size_t AIndex, TEditDecor ADecor)
    : FKind(AKind), FIndex(AIndex), FDecor(std::move(ADecor)) {}

TDecorEdit TDecorEdit::Add(const TEditDecor& ADecor) { return TDecorEdit(dkAdd, 0, ADecor); }

TDecorEdit TDecorEdit::Move(size_t AIndex, int32_t x, int32_t y) {
  return TDecorEdit(dkMove, AIndex, TEditDecor{std::string(), x, y});
}

TDecorEdit TDecorEdit::Remove(size_t AIndex) { return TDecorEdit(dkRemove, AIndex, TEditDecor{}); }

std::string TDecorEdit::Description(TLanguage ALanguage) const {
  static const TFixedText cDecor("декор", "a decor"), cAdd("поставлен %1", "add %1"), cMove("сдвинут %1", "move %1"),
      cRemove("убран %1", "remove %1");
  const std::string name = FName.empty() ? cDecor.Text(ALanguage) : FName;
  switch (FKind) {
    case dkAdd: return cAdd.Fill(ALanguage, {name});
    case dkMove: return cMove.Fill(ALanguage, {name});
    case dkRemove: return cRemove.Fill(ALanguage, {name});
  }
  return name;
}

void TDecorEdit::Apply(TEditLevel& ALevel) {
  std::vector<TEditDecor> decors = ALevel.Decors();
  switch (FKind) {
    case dkAdd:
      FName = FDecor.Name;
      decors.push_back(FDecor);
      break;
    case dkMove:
      // An index past the end leaves the level untouched.
      if (FIndex >= decors.size()) return;
      FName = decors[FIndex].Name;
      // The same place is no change: returning here keeps SetDecors from renumbering the lines for
      // nothing.
      if (decors[FIndex].X == FDecor.X && decors[FIndex].Y == FDecor.Y) return;
      decors[FIndex].X = FDecor.X;
      decors[FIndex].Y = FDecor.Y;
      break;
    case dkRemove:
      if (FIndex >= decors.size()) return;
      FName = decors[FIndex].Name;
      decors.erase(decors.begin() + static_cast<ptrdiff_t>(FIndex));
      break;
  }
  ALevel.SetDecors(decors);
}
