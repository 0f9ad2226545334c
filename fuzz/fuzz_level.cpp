// Level files: any text as "Level1" beside the game's own sequences and decors, loaded and
// played for a few ticks with the hero walking right and firing (enough for the first moves,
// shots and enemy turns; more ticks would only repeat them at the cost of each run).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/Sequence.h"
#include "engine/Storage.h"
#include "engine/Settings.h"
#include "engine/Vars.h"
#include "fuzz/FuzzSupport.h"
#include "game/UMain.h"
#include "platform/Keys.h"

namespace {

// The pack image with the game's files and an empty "Level1" as its last entry: each run
// writes its input in place of that entry's bytes and size, the rest stays as it is.
std::vector<uint8_t> Image;
size_t LevelOffset = 0;
size_t LevelSizeField = 0;
// The level and the hero as the game's creation leaves them; that work is the same for every
// input, so it is done once and copied.
TLevel CreatedLevel;
TPlayer CreatedPlayer;
// Its help text, the largest part of it, is moved into the run's level and back out instead
// of copied: the game too keeps it from one level to the next.
std::vector<std::string> CreatedHelp;
// The decors', enemies' and shots' sequences, parsed once and kept from run to run: their
// files are the pack's own and the same in every run, and what could differ (a colour named
// after a level's variable) is never drawn here. Renewed now and then, so that the file names
// the fuzzer makes up do not pile up.
std::optional<TSequenceLoadScope> Sequences;
int RunsOnSequences = 0;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::vector<TPackEntry> entries;
  for (const char* mask : {".seq", ".dec", "Level0", ".txt", ".atl"})
    for (TPackEntry& e : fuzz_support::RealPackEntries(mask)) entries.push_back(std::move(e));
  entries.push_back(TPackEntry{"Level1", {}});
  Image = BuildPackImage(entries);
  LevelOffset = Image.size();
  LevelSizeField = 4 + sizeof(TStorageItems) * (entries.size() - 1) + offsetof(TStorageItems, Size);
  fuzz_support::StartServices(entries);
  CreatedLevel.Create();
  CreatedHelp.swap(CreatedLevel.FHelp);
  CreatedPlayer.Create();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (!Sequences || ++RunsOnSequences > 10000) {
    Sequences.reset();
    Sequences.emplace();
    RunsOnSequences = 0;
  }
  Image.resize(LevelOffset + Size);
  if (Size > 0) std::memcpy(Image.data() + LevelOffset, Data, Size);
  for (size_t i = 0; i < 8; ++i) Image[LevelSizeField + i] = static_cast<uint8_t>(uint64_t{Size} >> (8 * i));
  fuzz_support::ReplacePackImage(Image);
  Input = TInput{};
  platform::SetKeySource([](int Vk) { return Vk == vkD || Vk == vkLButton; });
  Rng.Seed(1);
  // What the game's creation does, without loading the menu first.
  TheGame = TGame{};
  TheGame.FGameState = gsGame;
  Level = CreatedLevel;
  Level.FHelp.swap(CreatedHelp);
  Player = CreatedPlayer;
  Level.Load(1);
  for (int tick = 0; tick < 10; ++tick) {
    Input.Update(TPoint{600, 200}, 0);
    TheGame.Update();
  }
  // The run frees what it made: libFuzzer then sees as many frees as allocations and spends
  // no second run and heap scan on a suspected leak, while a real one still shows.
  TheGame = TGame{};
  CreatedHelp.swap(Level.FHelp);
  Level = TLevel{};
  Player = TPlayer{};
  Decors = TDecors{};
  Enemies = TEnemies{};
  Shots = TShots{};
  *Global = TVars{};
  return 0;
}
