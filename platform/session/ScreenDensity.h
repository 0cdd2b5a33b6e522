#pragma once
// The screen's physical and logical densities.
#include <cstdint>

namespace hlv::platform {

struct ScreenDensity {
  std::uint32_t dpi = 72;  // physical dots per inch
  std::uint32_t ppi = 96;  // logical pixels per inch
};

// Physical density from a size in pixels and millimetres: the two axes
// averaged, truncated, computed in single precision. `fallback` when a
// millimetre size is 0.
std::uint32_t PhysicalDpi(int width_px, int height_px, int width_mm, int height_mm, std::uint32_t fallback);

// Logical density from the Xft.dpi resource text: truncated when it is a
// positive number, else 96.
std::uint32_t LogicalPpi(const char* xft_dpi);

// Opens its own connection to $DISPLAY; 72/96 when there is no display.
ScreenDensity ReadScreenDensity();

}  // namespace hlv::platform
