#pragma once
// Adding, moving and removing one decor; the decor lines are then written anew as
// Decor1..DecorN in list order.
#include <cstddef>
#include <string>

#include "editor/EditLevel.h"
#include "editor/TailEdit.h"

class TDecorEdit : public TTailEdit {
 public:
  // The new decor goes to the end of the list: drawn last, over the others.
  static TDecorEdit Add(const TEditDecor& ADecor);
  static TDecorEdit Move(size_t AIndex, int32_t x, int32_t y);
  static TDecorEdit Remove(size_t AIndex);

  std::string Description(TLanguage ALanguage) const override;

 protected:
  void Apply(TEditLevel& ALevel) override;

 private:
  enum TKind { dkAdd, dkMove, dkRemove };
  TDecorEdit(TKind AKind, size_t AIndex, TEditDecor ADecor);
  TKind FKind;
  size_t FIndex;
  TEditDecor FDecor;  // the added decor; for a move, the new position
  std::string FName;  // for the description
};
