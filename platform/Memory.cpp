#include "platform/Memory.h"

#include <cstdlib>  // defines __GLIBC__ on glibc
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

namespace {

// Free memory kept at the top of the heap, and grown by at once. llvmpipe allocates and frees
// 64 KB scene blocks at the top of the heap every frame; measured on the menu, with glibc's
// default 128 KB trim threshold each free gave memory back and the next frame took it again
// (270 brk calls and 1800 page faults a second, 17 ms of CPU a frame); with these, no brk
// call in steady state, 16 faults a second, 5.5 ms a frame, 4 MB more peak memory and the
// resident size as flat over ten minutes. Leaving glibc's dynamic thresholds on saves as much
// CPU but peaks 4 MB higher still.
constexpr int csTopPad = 16 * 1024 * 1024;
constexpr int csTrimThreshold = 64 * 1024 * 1024;

}  // namespace

void KeepLargeBlocksOutOfTheHeap() {
#if defined(__GLIBC__)
  // glibc raises its mmap threshold each time a mapped block is freed, up to 32 MB; the
  // driver's multi-megabyte temporaries then land in the heap, fragment it, and the process
  // grows for minutes. A fixed threshold maps them and gives them back on every free.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  // A fixed threshold also fixes the trim threshold at its 128 KB default: see csTopPad.
  mallopt(M_TRIM_THRESHOLD, csTrimThreshold);
  mallopt(M_TOP_PAD, csTopPad);
#endif
}

void ReleaseFreeMemory() {
#if defined(__GLIBC__)
  // Free pages inside the heap go back; the top keeps its pad, so the heap does not shrink
  // only to grow again in the next frame.
  malloc_trim(csTopPad);
#endif
}

}  // namespace platform
