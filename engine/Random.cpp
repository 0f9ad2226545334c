/*
 * Advances a wrapping 32-bit state and scales it to the range.
 */
#include "engine/Random.h"

TRandom Rng;

int32_t TRandom::Random(int32_t n) {
  FState = FState * 134775813u + 1u;
  if (n <= 0) return 0;
  return static_cast<int32_t>((static_cast<uint64_t>(FState) * static_cast<uint64_t>(n)) >> 32);
}
