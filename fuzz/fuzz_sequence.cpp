// Sequence and decor files: any text as a ".seq", then the animation run forwards and
// backwards over its frames and every value the game reads from a frame.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/Sequence.h"

volatile int64_t Sink = 0;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  TSequence seq = TSequence::CreateFromText("fuzz.seq", std::string(reinterpret_cast<const char*>(Data), Size));
  seq.Reset(1);
  for (int i = 0; i < 200; ++i) {
    seq.Update(i < 100 ? 1 : -1);
    // Sanitizers watch the frame reads; the sum only keeps them from being optimised away.
    Sink = Sink + int64_t{seq.dX()} + seq.dY() + seq.SpriteID() + seq.Color().A + static_cast<int64_t>(seq.Text().size());
  }
  return 0;
}
