/*
 * Asks the utilities service for its heap on each call and caches nothing.
 */
#include "TraceHeap.h"

#include "helvar/Utils.h"

namespace Helvar {

Heap* TraceHeap() { return Utils::INSTANCE ? Utils::INSTANCE->GetDefaultHeap() : nullptr; }

}  // namespace Helvar
