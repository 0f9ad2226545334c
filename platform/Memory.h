#pragma once
// How the process's heap behaves over a long run.

namespace platform {

// Keeps large blocks out of the main heap, so that the resident memory stays flat while the
// GL driver allocates and frees big temporary buffers frame after frame. Call once, early.
void KeepLargeBlocksOutOfTheHeap();
// Gives the free parts of the heap back to the system. The driver's many small temporaries
// leave freed memory scattered through the heap; without this the resident size creeps up.
void ReleaseFreeMemory();

}  // namespace platform
