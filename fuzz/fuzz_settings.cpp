// Settings.ini: any bytes as the file's text, then every value the game reads, a change, and
// the text a save would write read back. The file itself is read and written by the ordinary
// tests; here only the text is, so that each run stays cheap.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/Settings.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  // The game refuses a larger file without reading it.
  if (Size > TSettings::csMaxFileBytes) return -1;
  TSettings& settings = fuzz_support::ScratchSettings();
  settings.LoadText(std::string(reinterpret_cast<const char*>(Data), Size));
  settings.GetValue("Game", "ShowIntro", true);
  settings.GetValue("Game", "LastLevel", int32_t{0});
  for (const char* key : {"Left", "Top", "Width", "Height"}) settings.GetValue("Window", key, int32_t{-1});
  settings.GetValue("Game", "Name", "default");
  settings.SetValue("Game", "LastLevel", int32_t{3});
  settings.SetValue("New Section", "Key", std::string("value"));
  // The next start reads back what was set, and saving again writes the same text: whatever
  // the file held, a save loses nothing of the progress and does not drift.
  const std::string saved = settings.FileText();
  settings.LoadText(saved);
  if (settings.GetValue("Game", "LastLevel", int32_t{0}) != 3 || settings.FileText() != saved) __builtin_trap();
  return 0;
}
