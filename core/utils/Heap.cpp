#include "helvar/Heap.h"

#include <cstdlib>

namespace Helvar {

// malloc is thread-safe and never throws; a zero-byte request still gets a
// distinct block so that Free pairs with every successful Allocate.
void* Heap::Allocate(std::size_t bytes) { return std::malloc(bytes ? bytes : 1); }

void Heap::Free(void* block) { std::free(block); }

}  // namespace Helvar
