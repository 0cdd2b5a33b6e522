// Linked before the object archive, these definitions replace the real
// TraceHeap() and the utilities heap.
#include "FakeTraceHeap.h"

#include <cstdlib>

#include "../TraceHeap.h"

bool FakeTraceHeap::present = true;
bool FakeTraceHeap::failing = false;
std::atomic<int> FakeTraceHeap::blocks{0};

namespace Helvar {

void* Heap::Allocate(std::size_t bytes) {
  if (FakeTraceHeap::failing) return nullptr;
  ++FakeTraceHeap::blocks;
  return std::malloc(bytes);
}

void Heap::Free(void* block) {
  --FakeTraceHeap::blocks;
  std::free(block);
}

Heap* TraceHeap() {
  static Heap heap;
  return FakeTraceHeap::present ? &heap : nullptr;
}

}  // namespace Helvar
