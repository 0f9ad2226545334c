#pragma once
// How the process's heap behaves over a long run.

namespace platform {

// Keeps large blocks out of the main heap, so that the resident memory stays flat while the
// GL driver allocates and frees big temporary buffers frame after frame. Call once, early.
void KeepLargeBlocksOutOfTheHeap();

}  // namespace platform
