// Times.ini: any bytes as the file's text, read as the best times. Whatever it held, what was
// read is written back and reads again exactly (every level number and time the file can
// hold), and the text written holds no NUL byte and no damaged entry.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/Settings.h"
#include "fuzz/FuzzSupport.h"
#include "game/BestTimes.h"
#include "game/RunTimer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  // The game refuses a larger file without reading it.
  if (Size > TSettings::csMaxFileBytes) return -1;
  TSettings& store = fuzz_support::ScratchSettings("Times.ini");
  store.LoadText(std::string(reinterpret_cast<const char*>(Data), Size));
  TBestTimes read;
  std::string problem;
  if (!read.Read(store, problem) && problem.empty()) __builtin_trap();
  for (const auto& [level, ticks] : read.Levels) {
    if (level <= 0 || ticks <= 0) __builtin_trap();
    FormatTicks(ticks);
  }
  if ((read.Game > 0) != (read.GameLevels > 0)) __builtin_trap();
  FormatTicks(read.Game);

  read.Write(store);
  const std::string text = store.FileText();
  if (text.find('\0') != std::string::npos) __builtin_trap();
  store.LoadText(text);
  TBestTimes back;
  if (!back.Read(store, problem) || back.Levels != read.Levels || back.Game != read.Game ||
      back.GameLevels != read.GameLevels)
    __builtin_trap();
  return 0;
}
