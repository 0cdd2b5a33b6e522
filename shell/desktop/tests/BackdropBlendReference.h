#pragma once
// The backdrop blend written plainly, one channel at a time with true
// divisions: the reference the fast loop must equal pixel for pixel.
#include <cstddef>
#include <cstdint>

namespace Helvar {
namespace UI {
namespace test {

inline void BlendOverBackdropReference(const std::uint32_t* over, const std::uint32_t* under, std::uint32_t* out,
                                       std::size_t count, std::uint8_t alpha) {
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t top = over[i];
    const std::uint32_t cover = ((top >> 24) * alpha + 127) / 255;
    std::uint32_t pixel = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
      const std::uint32_t a = ((top >> shift) & 0xFF) * alpha;
      const std::uint32_t b = ((under[i] >> shift) & 0xFF) * (255 - cover);
      pixel |= ((a + b + 127) / 255) << shift;
    }
    out[i] = pixel;
  }
}

}  // namespace test
}  // namespace UI
}  // namespace Helvar
