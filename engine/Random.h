#pragma once
// The one pseudo-random generator of the game. Seeded from the clock at start-up,
// by tests and replays explicitly; the level's wall pass reseeds it at every load.
#include <cstdint>

class TRandom {
 public:
  void Seed(uint32_t AState) { FState = AState; }
  uint32_t State() const { return FState; }
  // One draw of range n: s := s * 134775813 + 1; result (s * n) >> 32, so 0 <= r < n.
  // A range of 0 or less answers 0 and still advances the state.
  int32_t Random(int32_t n);
  // A draw from a (inclusive) to b (exclusive): a + Random(b - a).
  int32_t RandomBetween(int32_t a, int32_t b) { return a + Random(b - a); }

 private:
  uint32_t FState = 0;
};

extern TRandom Rng;
