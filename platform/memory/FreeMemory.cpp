/*
 * Hands freed heap pages back through malloc_trim, asking for no top padding.
 */
#include "platform/memory/FreeMemory.h"

#include <malloc.h>

namespace hlv::platform {

void ReturnFreedMemory() { malloc_trim(0); }

}  // namespace hlv::platform
