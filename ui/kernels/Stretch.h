#pragma once
// Nearest-neighbour stretching between two bottom-up pixel arrays.
#include <cstdint>

#include "helvar/ui/Geometry.h"

namespace Helvar {
namespace UI {

// A bottom-up pixel array: pixel (x, y) is pixels[(height - 1 - y) * width + x].
struct PixelPlane {
  std::uint32_t* pixels;
  std::int32_t width;
  std::int32_t height;
};

// Replaces the pixels of `target` in dst with the rectangle `from` of src,
// stretched or shrunk, alpha included. Both rectangles are in top-down
// coordinates. Each target pixel takes the source pixel under its centre,
// in 16.16 fixed point: step = (from size << 16) / target size, and target
// pixel i samples ((from.x << 16) + (step + 1) / 2 - 1 + i * step) >> 16.
// Target pixels outside dst are skipped; samples outside src read as 0.
// src and dst must not share pixels. Empty rectangles draw nothing.
void StretchNearest(const PixelPlane& dst, const Rect& target, const PixelPlane& src, const Rect& from);

}  // namespace UI
}  // namespace Helvar
