#pragma once
// Stands in for the utilities service's heap behind TraceHeap(): tests can
// take the heap away, make it fail, and see how many nodes are alive.
#include <atomic>

struct FakeTraceHeap {
  static bool present;             // false: TraceHeap() returns null
  static bool failing;             // true: Allocate returns null
  static std::atomic<int> blocks;  // blocks allocated and not yet freed
};
