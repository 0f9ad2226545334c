// The comment lines that open a demo or a proof: "# Seed=", "# ShowIntro=", "# LastLevel=",
// "# Level=" and "# Spawn=" read from any text. What they say stays within what the game can
// start from, takes the settings it names, places the hero in a level by its spawn, and
// written again by the recorder reads back the same.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/InputScript.h"
#include "engine/LevelFile.h"
#include "engine/Settings.h"
#include "engine/Text.h"
#include "fuzz/FuzzSupport.h"
#include "game/Level.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  TScriptSteps steps;
  std::string error;
  ScriptStart start;
  if (!ParseInputScript(std::string(reinterpret_cast<const char*>(Data), Size), "fuzz.proof", steps, error, &start)) {
    if (error.empty()) __builtin_trap();
    for (unsigned char c : error)
      if (c < 0x20 || c == 0x7F) __builtin_trap();
    return 0;
  }
  if (start.Level && *start.Level < 1) __builtin_trap();
  if (start.Spawn && (start.Spawn->X < 0 || start.Spawn->Y < 0 || start.Spawn->X > cMaxCoordinate ||
                      start.Spawn->Y > cMaxCoordinate))
    __builtin_trap();

  // The settings a playback starts from.
  TSettings& settings = fuzz_support::ScratchSettings();
  settings.Clear();
  ApplyScriptStart(start, settings);
  if (start.LastLevel && settings.GetValue("Game", "LastLevel", int32_t{-7}) != *start.LastLevel) __builtin_trap();
  if (start.ShowIntro && settings.GetValue("Game", "ShowIntro", !*start.ShowIntro) != *start.ShowIntro)
    __builtin_trap();

  // A start under the pointer, in a level of the largest grid and in one of a single cell.
  if (start.Spawn) {
    for (const int32_t side : {csMaxGridSide, 1}) {
      Level.Width = Level.Height = side;
      const bool inside = start.Spawn->X < 32 * side && start.Spawn->Y < 32 * side;
      if (Level.MoveStart(*start.Spawn) != inside) __builtin_trap();
    }
  }

  // What the recorder writes for such a start reads back as it was.
  const uint32_t seed = start.Seed.value_or(1);
  const std::string again = FormatScriptStart("fuzz", seed, start.ShowIntro.value_or(true), start.LastLevel.value_or(0),
                                              start.Level.value_or(0), start.Spawn) + "1 -\n";
  ScriptStart back;
  TScriptSteps one;
  if (!ParseInputScript(again, "again", one, error, &back) || back.Seed != seed ||
      back.Level != start.Level || (start.Level && back.Spawn != start.Spawn) || one.Ticks() != 1)
    __builtin_trap();
  return 0;
}
