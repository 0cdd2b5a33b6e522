#pragma once
// Conversions between straight and premultiplied pixels at the toolkit's
// edge (images in, images out). Rounded to nearest, as cairo and GDK do, so
// that a picture loaded here matches the same picture painted by cairo.
#include <cstdint>

namespace Helvar {
namespace UI {

// round(c * a / 255) without a division.
inline std::uint8_t MultiplyRounded(std::uint32_t c, std::uint32_t a) {
  const std::uint32_t t = c * a + 0x80;
  return static_cast<std::uint8_t>(((t >> 8) + t) >> 8);
}

inline std::uint32_t PremultiplyPixel(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                                      std::uint8_t alpha) {
  return (std::uint32_t{alpha} << 24) | (std::uint32_t{MultiplyRounded(red, alpha)} << 16) |
         (std::uint32_t{MultiplyRounded(green, alpha)} << 8) | MultiplyRounded(blue, alpha);
}

struct StraightPixel {
  std::uint8_t red, green, blue, alpha;
};

// round(c * 255 / a), clamped: invalid data (colour above alpha) saturates
// instead of wrapping. Alpha 0 gives transparent black.
inline StraightPixel UnpremultiplyPixel(std::uint32_t pixel) {
  const std::uint32_t a = pixel >> 24;
  if (a == 0) return StraightPixel{0, 0, 0, 0};
  auto channel = [a](std::uint32_t c) {
    const std::uint32_t v = (c * 255 + a / 2) / a;
    return static_cast<std::uint8_t>(v > 255 ? 255 : v);
  };
  return StraightPixel{channel((pixel >> 16) & 0xFF), channel((pixel >> 8) & 0xFF),
                       channel(pixel & 0xFF), static_cast<std::uint8_t>(a)};
}

}  // namespace UI
}  // namespace Helvar
