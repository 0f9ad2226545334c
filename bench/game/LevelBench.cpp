// The level's collision query and a whole game tick on a busy level.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "game/LevelWorld.h"
#include "engine/Input.h"
#include "game/GameWorld.h"
#include "game/UMain.h"
#include "platform/Keys.h"
#include "support/Allocations.h"
#include "support/TestSupport.h"

namespace {

// isCollide on a Side x Side grid of mixed cells, at points spread over the grid and a
// margin around it. It must take the same time on any grid and allocate nothing.
void LevelIsCollide(benchmark::State& State) {
  const int32_t side = static_cast<int32_t>(State.range(0));
  TLevel level;
  level.Width = level.Height = side;
  std::mt19937 random(7);
  level.Items.assign(static_cast<size_t>(side), std::vector<TLevelItem>(static_cast<size_t>(side)));
  for (auto& column : level.Items)
    for (TLevelItem& cell : column) cell.Type_Id = static_cast<TWallsType>(random() % 8);
  std::uniform_int_distribution<int32_t> coordinate(-64, side * 32 + 64);
  std::vector<TPoint> points(4096);
  for (TPoint& p : points) p = TPoint{coordinate(random), coordinate(random)};

  size_t i = 0;
  const uint64_t before = bench_support::AllocationCount();
  for (auto _ : State) {
    benchmark::DoNotOptimize(level.isCollide(points[i], cSetPlayerNoFall));
    i = (i + 1) % points.size();
  }
  const uint64_t allocations = bench_support::AllocationCount() - before;
  State.counters["allocations"] = static_cast<double>(allocations);
  if (allocations > 0) State.SkipWithError("isCollide allocated on the heap");
  State.SetComplexityN(State.range(0));
}
BENCHMARK(LevelIsCollide)->RangeMultiplier(4)->Range(16, 1024)->Complexity(benchmark::o1);

// A level of Width x 24 cells: storeys of rock with platforms, spiders under every
// ceiling, skeletons (half of them throwing bones) and ghosts on every floor, hearts, and
// the hero in the middle of the lowest storey.
std::vector<std::string> BusyLevel(int32_t Width) {
  std::vector<std::string> rows(24, "#" + std::string(static_cast<size_t>(Width - 2), '.') + "#");
  rows.front() = rows.back() = std::string(static_cast<size_t>(Width), '#');
  for (int32_t storey = 0; storey < 4; ++storey) {
    // Rock at rows 0, 6, 12, 18 and 23; a gap at the right end joins each storey to the next.
    const size_t ceiling = static_cast<size_t>(storey * 6), onFloor = std::min<size_t>(ceiling + 5, 22);
    if (storey > 0) rows[ceiling] = std::string(static_cast<size_t>(Width - 3), '#') + "..#";
    for (int32_t x = 3; x < Width - 3; ++x) {
      std::string& under = rows[ceiling + 1];
      std::string& middle = rows[ceiling + 3];
      std::string& above = rows[onFloor];
      if (x % 9 == 0) under[static_cast<size_t>(x)] = 'w';
      if (x % 6 == 0) middle[static_cast<size_t>(x)] = '-';
      if (x % 11 == 0) above[static_cast<size_t>(x)] = x % 22 == 0 ? 'S' : 's';
      if (x % 17 == 0) middle[static_cast<size_t>(x + 1)] = 'g';
      if (x % 13 == 0) rows[ceiling + 2][static_cast<size_t>(x)] = '*';
    }
  }
  rows[22][static_cast<size_t>(Width / 2)] = '@';
  rows[22][static_cast<size_t>(Width - 2)] = 'x';
  return rows;
}

// Loads the busy level into play the way a door does, through TheGame.
void EnterBusyLevel(int32_t Width) {
  std::vector<TPackEntry> extra = game_world::BasePack();
  extra.push_back(level_world::LevelEntry(1, BusyLevel(Width)));
  level_world::Boot(extra);
  TheGame.SetGameState(gsGame);
  Level.Load(1);
  level_world::TicksHolding(1, {});
}

// One TheGame.Update a tick while the hero fires to the right on every other tick and
// reloads now and then. Every 300 ticks (5 s of game) the level starts afresh, so the
// enemies he kills and the restarts after his deaths leave it busy; that reload is not timed.
void LevelTickBusy(benchmark::State& State) {
  const int32_t width = static_cast<int32_t>(State.range(0));
  EnterBusyLevel(width);
  int64_t tick = 0;
  platform::SetKeySource([&tick](int Vk) {
    if (Vk == vkLButton) return tick % 2 == 0;
    if (Vk == vkR) return tick % 40 == 39;
    return false;
  });
  int64_t enemies = 0, shots = 0;
  for (auto _ : State) {
    if (tick > 0 && tick % 300 == 0) {
      State.PauseTiming();
      Level.Load(1);
      State.ResumeTiming();
    }
    Input.Update(TPoint{620, 240}, 0);
    TheGame.Update();
    enemies += static_cast<int64_t>(Enemies.Items.size());
    shots += static_cast<int64_t>(Shots.Items.size());
    ++tick;
  }
  const double ticks = static_cast<double>(std::max<int64_t>(tick, 1));
  State.counters["enemies"] = static_cast<double>(enemies) / ticks;
  State.counters["shots"] = static_cast<double>(shots) / ticks;
  State.counters["ticks/s"] = benchmark::Counter(static_cast<double>(tick), benchmark::Counter::kIsRate);
  platform::SetKeySource({});
  testing_support::StopServices();
}
BENCHMARK(LevelTickBusy)->Arg(60)->Arg(240)->Unit(benchmark::kMicrosecond);

}  // namespace
