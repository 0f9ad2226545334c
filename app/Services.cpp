/*
 * Headless start-up fills raw global pointers with new, and FreeServices deletes them along with
 * Storage, which is not created here.
 */
#include "app/Services.h"

#include <cstdlib>

#include "engine/Utils.h"
#include "platform/Audio.h"
#include "platform/Paths.h"
#include "render/uOGL.h"

namespace {

// Takes the pointer by reference so that the global itself is cleared; deleting null does nothing,
// so a service already freed is skipped.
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

void StartHeadlessServices() {
  platform::audio::UseNoDevice(true);
  setenv("GRIMHOLLOW_NO_MESSAGE_BOX", "1", 1);
  Global = new TVars();
  Settings = new TSettings(platform::ProgramFolder());
  Sound = new TSound(0);
  OGL = new TOGL(0);
  OGL->InitHeadless();
}

void FreeServices() {
  FreeAndNil(OGL);
  FreeAndNil(Sound);
  FreeAndNil(Storage);
  FreeAndNil(Settings);
  FreeAndNil(Global);
}
