// Settings.ini: any bytes as the file, then every value the game reads, a change and a save.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "engine/Settings.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  TSettings make(fuzz_support::ScratchFolder());  // creates the folder
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string file = fuzz_support::ScratchFolder() + "/Grimhollow/Settings.ini";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(Data), static_cast<std::streamsize>(Size));
  }
  TSettings settings(fuzz_support::ScratchFolder());
  settings.GetValue("Game", "ShowIntro", true);
  settings.GetValue("Game", "LastLevel", int32_t{0});
  for (const char* key : {"Left", "Top", "Width", "Height"}) settings.GetValue("Window", key, int32_t{-1});
  settings.GetValue("Game", "Name", "default");
  settings.SetValue("Game", "LastLevel", int32_t{3});
  settings.SetValue("New Section", "Key", std::string("value"));
  settings.Save();
  return 0;
}
