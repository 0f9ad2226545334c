// Level files: any text as "Level1" beside the game's own sequences and decors, loaded and
// played for a few ticks with the hero walking right and firing (enough for the first moves,
// shots and enemy turns; more ticks would only repeat them at the cost of each run).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/Sequence.h"
#include "engine/Settings.h"
#include "engine/Vars.h"
#include "fuzz/FuzzSupport.h"
#include "game/UMain.h"
#include "platform/Keys.h"

namespace {

std::vector<TPackEntry> BaseEntries;
// The level and the hero as the game's creation leaves them; that work is the same for every
// input, so it is done once and copied.
TLevel CreatedLevel;
TPlayer CreatedPlayer;
// The decors', enemies' and shots' sequences, parsed once and kept from run to run: their
// files are the pack's own and the same in every run, and what could differ (a colour named
// after a level's variable) is never drawn here. Renewed now and then, so that the file names
// the fuzzer makes up do not pile up.
std::optional<TSequenceLoadScope> Sequences;
int RunsOnSequences = 0;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  for (const char* mask : {".seq", ".dec", "Level0", ".txt", ".atl"})
    for (TPackEntry& e : fuzz_support::RealPackEntries(mask)) BaseEntries.push_back(std::move(e));
  fuzz_support::StartServices(BaseEntries);
  CreatedLevel.Create();
  CreatedPlayer.Create();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (!Sequences || ++RunsOnSequences > 10000) {
    Sequences.reset();
    Sequences.emplace();
    RunsOnSequences = 0;
  }
  std::vector<TPackEntry> entries = BaseEntries;
  entries.push_back(TPackEntry{"Level1", std::vector<uint8_t>(Data, Data + Size)});
  fuzz_support::ReplacePack(entries);
  Input = TInput{};
  platform::SetKeySource([](int Vk) { return Vk == vkD || Vk == vkLButton; });
  Rng.Seed(1);
  // What the game's creation does, without loading the menu first.
  TheGame = TGame{};
  TheGame.FGameState = gsGame;
  Level = CreatedLevel;
  Player = CreatedPlayer;
  Level.Load(1);
  for (int tick = 0; tick < 10; ++tick) {
    Input.Update(TPoint{600, 200}, 0);
    TheGame.Update();
  }
  // The run frees what it made: libFuzzer then sees as many frees as allocations and spends
  // no second run and heap scan on a suspected leak, while a real one still shows.
  TheGame = TGame{};
  Level = TLevel{};
  Player = TPlayer{};
  Decors = TDecors{};
  Enemies = TEnemies{};
  Shots = TShots{};
  *Global = TVars{};
  return 0;
}
