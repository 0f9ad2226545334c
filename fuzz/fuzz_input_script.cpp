// The runner's input script: any text as a script file, then the total of its tick counts
// as the runner forms it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  TScriptSteps steps;
  std::string error;
  if (!ParseInputScript(std::string(reinterpret_cast<const char*>(Data), Size), "fuzz.txt", steps, error)) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  // The steps read back from their compact form add up to what the parser counted.
  int64_t total = 0;
  size_t count = 0;
  TScriptSteps::TReader reader(steps);
  for (ScriptStep s; reader.Next(s); ++count)
    if (s.Count < 1 || __builtin_add_overflow(total, s.Count, &total)) __builtin_trap();
  if (count != steps.Size() || total != steps.Ticks()) __builtin_trap();
  return 0;
}
