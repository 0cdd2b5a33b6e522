#pragma once
// Clipping for the canvas: rectangles as 64-bit edges, so that positions
// near the ends of the int range cannot overflow, and the mapping of a
// clipped area onto bottom-up pixel rows.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "helvar/ui/Geometry.h"

namespace Helvar {
namespace UI {

struct Box {
  std::int64_t x0, y0, x1, y1;  // right and bottom exclusive

  static Box Of(const Rect& r, std::int64_t dx = 0, std::int64_t dy = 0) {
    return Box{r.x + dx, r.y + dy, r.x + dx + r.width, r.y + dy + r.height};
  }
  static Box Sized(std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height) {
    return Box{x, y, x + width, y + height};
  }
  bool IsEmpty() const { return x0 >= x1 || y0 >= y1; }
  Box Meet(const Box& o) const {
    return Box{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
  }
  std::int32_t Width() const { return static_cast<std::int32_t>(x1 - x0); }
  std::int32_t Height() const { return static_cast<std::int32_t>(y1 - y0); }
};

// A pixel array with its row order; a Bitmap is bottom-up, a RawBitmap and
// glyph coverage top-down.
struct Plane {
  const std::uint32_t* pixels;
  std::int32_t width;
  std::int32_t height;
  bool topDown;
};

// The walk over `area` starts at its bottom row (the first in a bottom-up
// destination's memory). The pixel of `plane` under canvas pixel (x0, y1 - 1)
// when the plane's top-left corner sits at `origin`, and the step to the
// pixel under the next destination row.
inline const std::uint32_t* FirstPixel(const Plane& plane, std::int64_t originX, std::int64_t originY, const Box& area,
                                       std::ptrdiff_t& stride) {
  const std::int64_t x = area.x0 - originX;
  const std::int64_t y = area.y1 - 1 - originY;
  const std::int64_t row = plane.topDown ? y : plane.height - 1 - y;
  stride = plane.topDown ? -std::ptrdiff_t{plane.width} : std::ptrdiff_t{plane.width};
  return plane.pixels + row * plane.width + x;
}

}  // namespace UI
}  // namespace Helvar
