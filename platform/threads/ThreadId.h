#pragma once
// The kernel's id of the calling thread (what `ps -L` shows); never 0.
#include <cstdint>

namespace hlv::platform {

std::uint32_t CurrentThreadId();

}  // namespace hlv::platform
