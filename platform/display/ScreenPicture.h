#pragma once
// Reading what the screen shows.
#include <cstdint>

namespace hlv::platform {

// The screen's pixels in the rectangle (root coordinates) as opaque
// 0xFFRRGGBB, rows bottom-up, `width` pixels a row. Parts outside the
// screen read black. False when the display cannot be read. UI thread only.
bool ReadScreen(int x, int y, int width, int height, std::uint32_t* pixels);

}  // namespace hlv::platform
