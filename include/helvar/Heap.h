#pragma once
// The process heap the utilities service owns. Thread-safe; what Allocate
// returns is released with Free on the same heap.
#include <cstddef>

#include "helvar/helvar_export.h"

namespace Helvar {

class HELVAR_EXPORT Heap {
 public:
  // Null when the allocation fails; never throws.
  void* Allocate(std::size_t bytes);
  void Free(void* block);
};

}  // namespace Helvar
