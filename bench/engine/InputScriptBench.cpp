// Reading a demo or proof near the largest a file may be: how long it takes and what its steps
// hold. The goal: a script of csMaxScriptBytes loads in well under two seconds, its steps in
// less memory than its text (so that the game, holding both for a moment, stays far below
// 256 MB).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/InputScript.h"

namespace {

// Lines of one tick each, as a recording of busy play writes them, up to about ABytes.
std::string ScriptOf(const std::string& AUnit, size_t ABytes) {
  std::string text;
  text.reserve(ABytes);
  while (text.size() + AUnit.size() <= ABytes) text += AUnit;
  return text;
}

void ScriptParse(benchmark::State& State, const std::string& AUnit) {
  const std::string text = ScriptOf(AUnit, csMaxScriptBytes - 64);
  size_t held = 0, steps = 0;
  for (auto _ : State) {
    TScriptSteps parsed;
    std::string error;
    if (!ParseInputScript(text, "bench", parsed, error)) State.SkipWithError(error.c_str());
    held = parsed.Bytes();
    steps = parsed.Size();
  }
  State.counters["steps"] = static_cast<double>(steps);
  State.counters["held_MiB"] = static_cast<double>(held) / (1 << 20);
  State.counters["text_MiB"] = static_cast<double>(text.size()) / (1 << 20);
}
BENCHMARK_CAPTURE(ScriptParse, Idle, std::string("1 -\n"))->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(ScriptParse, Alternating, std::string("1 -\n1 jump\n"))->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(ScriptParse, MouseEveryTick, std::string("1 right,fire mouse 320 240\n1 left mouse 321 239\n"))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
