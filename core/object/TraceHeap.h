#pragma once
// Where trace nodes come from: the utilities service's heap.
#include "helvar/Heap.h"

namespace Helvar {

// Null while the utilities service does not exist; nothing is traced then.
Heap* TraceHeap();

}  // namespace Helvar
