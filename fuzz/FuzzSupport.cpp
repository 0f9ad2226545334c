#include "fuzz/FuzzSupport.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <system_error>

#include "app/Services.h"
#include "engine/Utils.h"
#include "platform/Audio.h"
#include "render/uOGL.h"

// A smaller quarantine than the default 256 MiB: a run's freed blocks still wait long enough
// to catch a use after free within the run, without every run touching fresh pages.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=16"; }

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

TSettings& ScratchSettings(const std::string& AFileName) {
  // Never destroyed, as the game's own store lives to the end of its run.
  static auto* stores = new std::map<std::string, TSettings*>();
  TSettings*& store = (*stores)[AFileName];
  if (!store) store = new TSettings(ScratchFolder(), AFileName);
  return *store;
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

void ReplacePack(const std::vector<TPackEntry>& Entries) { ReplacePackImage(BuildPackImage(Entries)); }

void ReplacePackImage(const std::vector<uint8_t>& Image) {
  // Taken as it is, into the same store each time: the deflate and inflate around it are the
  // game's start-up work, which fuzz_pack covers, and would cost every run.
  if (!Storage) Storage = new TStorage("fuzz.scd");
  Storage->LoadImage(Image);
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
