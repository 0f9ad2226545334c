#include "app/Services.h"

#include "engine/Utils.h"
#include "render/uOGL.h"

namespace {

template <typename T>
void FreeAndNil(T*& Global) {
  T* object = Global;
  Global = nullptr;
  delete object;
}

}  // namespace

void FreeServices() {
  FreeAndNil(OGL);
  FreeAndNil(Sound);
  FreeAndNil(Storage);
  FreeAndNil(Settings);
  FreeAndNil(Global);
}
