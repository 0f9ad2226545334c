// Settings.ini's [Keys]: any bytes as the file's text, read as the key bindings. Whatever it
// held, every control ends with one to three keys, none twice, each named so that the name
// reads back as that key; and the bindings written back read as they were.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/KeyBindings.h"
#include "engine/Settings.h"
#include "fuzz/FuzzSupport.h"
#include "platform/Keys.h"

namespace {


void CheckBindings(const TKeyBindings& B) {
  for (uint8_t c = 0; c < ctCount; ++c) {
    const TControlKeys& keys = B.Keys(static_cast<TControl>(c));
    size_t n = 0;
    for (size_t i = 0; i < keys.size(); ++i) {
      if (keys[i] == 0) continue;
      // Empty slots go last.
      if (i != n++) __builtin_trap();
      for (size_t j = 0; j < i; ++j)
        if (keys[j] == keys[i]) __builtin_trap();
      if (platform::KeyOfName(platform::KeyName(keys[i])) != keys[i]) __builtin_trap();
    }
    if (n == 0) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size > TSettings::csMaxFileBytes) return -1;
  TSettings& store = fuzz_support::ScratchSettings();
  store.LoadText(std::string(reinterpret_cast<const char*>(Data), Size));
  TKeyBindings bindings;
  bindings.Load(store);
  CheckBindings(bindings);
  // Saved and read at the next start: the same bindings.
  bindings.Save(store);
  store.LoadText(store.FileText());
  TKeyBindings again;
  again.Load(store);
  CheckBindings(again);
  for (uint8_t c = 0; c < ctCount; ++c)
    if (again.Names(static_cast<TControl>(c)) != bindings.Names(static_cast<TControl>(c))) __builtin_trap();
  return 0;
}
