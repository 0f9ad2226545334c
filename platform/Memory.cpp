#include "platform/Memory.h"

#include <cstdlib>  // defines __GLIBC__ on glibc
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

void KeepLargeBlocksOutOfTheHeap() {
#if defined(__GLIBC__)
  // glibc raises its mmap threshold each time a mapped block is freed, up to 32 MB; the
  // driver's multi-megabyte temporaries then land in the heap, fragment it, and the process
  // grows for minutes. A fixed threshold maps them and gives them back on every free.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

void ReleaseFreeMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace platform
