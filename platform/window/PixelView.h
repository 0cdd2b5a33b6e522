#pragma once
#include <cstdint>

namespace hlv::platform {

// A borrowed view of a picture the caller owns for the duration of a call:
// premultiplied BGRA pixels (0xAARRGGBB as little-endian uint32_t), rows
// bottom-up, `stride` bytes from the start of one stored row to the next. A
// stride of 0 makes every row the one stored row: a picture that changes
// only across, such as a background of one colour, costs one row.
struct PixelView {
  const std::uint32_t* pixels = nullptr;  // first pixel of the bottom row
  int width = 0;
  int height = 0;
  int stride = 0;

  // Row `y` counted from the top of the picture.
  const std::uint32_t* TopDownRow(int y) const {
    const auto* base = reinterpret_cast<const std::uint8_t*>(pixels);
    return reinterpret_cast<const std::uint32_t*>(base + static_cast<std::ptrdiff_t>(height - 1 - y) * stride);
  }
};

// Whether the picture is one row repeated (stride 0) whose pixels all hold
// one value, given in `colour`.
inline bool IsOneColour(const PixelView& view, std::uint32_t& colour) {
  if (!view.pixels || view.width <= 0 || view.height <= 0 || view.stride != 0) return false;
  colour = view.pixels[0];
  for (int x = 1; x < view.width; ++x)
    if (view.pixels[x] != colour) return false;
  return true;
}

// Rows counted from the top; `count` 0 means nothing changed.
struct RowRange {
  int first = 0;
  int count = 0;
};

}  // namespace hlv::platform
