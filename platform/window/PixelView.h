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

// Rows counted from the top; `count` 0 means nothing changed.
struct RowRange {
  int first = 0;
  int count = 0;
};

}  // namespace hlv::platform
