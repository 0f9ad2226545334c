#pragma once
// Counts heap allocations made through operator new, so that a benchmark can show that the
// code it times allocates nothing.
#include <cstdint>

namespace bench_support {

// Allocations through operator new since the program started.
uint64_t AllocationCount();

}  // namespace bench_support
