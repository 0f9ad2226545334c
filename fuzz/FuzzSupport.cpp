#include "fuzz/FuzzSupport.h"

#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "app/Services.h"
#include "engine/Utils.h"
#include "platform/Audio.h"
#include "render/uOGL.h"

namespace fuzz_support {

const std::string& ScratchFolder() {
  // Never destroyed, so that the exit handler can still read it.
  static const std::string* folder = [] {
    std::string templ = (std::filesystem::temp_directory_path() / "grimhollow-fuzz-XXXXXX").string();
    if (!mkdtemp(templ.data())) std::abort();
    setenv("APPDATA", templ.c_str(), 1);
    setenv("GRIMHOLLOW_NO_MESSAGE_BOX", "1", 1);
    // A run that ends normally takes its folder along; an interrupted one leaves it.
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(ScratchFolder(), ignored);
    });
    return new std::string(templ);
  }();
  return *folder;
}

std::vector<TPackEntry> RealPackEntries(const std::string& Mask) {
  TStorage pack(GRIMHOLLOW_FUZZ_PACK);
  std::vector<TPackEntry> entries;
  if (!pack.LoadResource()) return entries;
  for (uint32_t i = 0; i < pack.Count(); ++i) {
    const std::string name = pack.ItemName(i);
    if (!ContainsText(name, Mask)) continue;
    TMemoryStream ms;
    pack.GetRes(name, ms);
    entries.push_back(TPackEntry{name, ms.Data});
  }
  return entries;
}

void ReplacePack(const std::vector<TPackEntry>& Entries) {
  // Stored, not compressed: the fuzzer pays for this on every run.
  const std::vector<uint8_t> image = BuildPackImage(Entries);
  uLongf size = compressBound(static_cast<uLong>(image.size()));
  std::vector<uint8_t> packed(size);
  compress2(packed.data(), &size, image.data(), static_cast<uLong>(image.size()), Z_NO_COMPRESSION);
  delete Storage;
  Storage = new TStorage("fuzz.scd");
  Storage->LoadFromMemory(packed.data(), size);
}

void StartServices(const std::vector<TPackEntry>& Entries) {
  ScratchFolder();
  FreeServices();
  platform::audio::UseNoDevice(true);
  Global = new TVars();
  Settings = new TSettings(ScratchFolder());
  ReplacePack(Entries);
  Sound = new TSound(0);
  OGL = new TOGL(0);
  OGL->InitHeadless();
}

}  // namespace fuzz_support
