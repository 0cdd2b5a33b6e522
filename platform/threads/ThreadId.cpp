/*
 * Asks the kernel for the calling thread's id, which is positive and so survives the cast
 * unchanged.
 */
#include "platform/threads/ThreadId.h"

#include <unistd.h>

namespace hlv::platform {

std::uint32_t CurrentThreadId() { return static_cast<std::uint32_t>(gettid()); }

}  // namespace hlv::platform
