#pragma once
#include <cstdint>

namespace hlv::platform {

// Whether the mouse button or key with this virtual-key code is held now
// (buttons from the pointer state, keys from the keyboard state). UI thread.
bool IsKeyDown(int virtual_key);

// Milliseconds of the monotonic clock, wrapping at 2^32 like a tick count:
// compare ticks only by unsigned difference.
std::uint32_t TickCount();

}  // namespace hlv::platform
