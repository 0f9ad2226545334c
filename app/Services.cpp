/*
 * Attaches the mod folder at start-up and frees the global services at close-down; since deleting
 * null does nothing, a service that is already gone is simply passed over.
 */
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

void AttachModFolder(const std::string& ANamedFolder) {
  Storage->UseModFolder(ANamedFolder.empty() ? DefaultModFolder(Settings->AppPath()) : ANamedFolder,
                        !ANamedFolder.empty());
}

void FreeServices() {
  FreeAndNil(OGL);
  FreeAndNil(Sound);
  FreeAndNil(Storage);
  FreeAndNil(Settings);
  FreeAndNil(Global);
}
