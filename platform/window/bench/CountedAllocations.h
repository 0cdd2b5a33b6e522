#pragma once
// Heap allocations of the whole program, counted by the global operator new
// that linking this helper puts in place, so a frame benchmark can show
// whether its loop allocates.
#include <benchmark/benchmark.h>

namespace hlv::platform::bench {

// Allocations since the program started.
long Allocations();

// Sets the "allocs" counter to the allocations per iteration since `before`.
void CountAllocations(benchmark::State& state, long before);

}  // namespace hlv::platform::bench
