#include "ui/kernels/Stretch.h"

#include <algorithm>
#include <cstring>

namespace Helvar {
namespace UI {
namespace {

// 16.16 fixed-point sampling along one axis.
struct Axis {
  std::int64_t step;
  std::int64_t first;  // sample position of target pixel 0

  Axis(std::int32_t fromStart, std::int32_t fromLength, std::int32_t targetLength)
      : step((std::int64_t{fromLength} << 16) / targetLength),
        first(std::int64_t{fromStart} * 65536 + ((step + 1) >> 1) - 1) {}

  // Floor division by 65536 (an arithmetic shift), also below 0.
  std::int64_t At(std::int64_t i) const { return (first + i * step) >> 16; }
};

}  // namespace

void StretchNearest(const PixelPlane& dst, const Rect& target, const PixelPlane& src, const Rect& from) {
  if (target.IsEmpty() || from.IsEmpty() || !dst.pixels || !src.pixels) return;
  const Rect visible = Intersect(target, Rect{0, 0, dst.width, dst.height});
  if (visible.IsEmpty()) return;

  const Axis ax(from.x, from.width, target.width);
  const Axis ay(from.y, from.height, target.height);
  const std::int32_t i0 = visible.x - target.x;
  const std::int32_t count = visible.width;
  const std::size_t rowBytes = std::size_t(count) * 4;

  std::int64_t previousSample = -1;
  const std::uint32_t* previousRow = nullptr;
  for (std::int32_t y = visible.y; y < visible.y + visible.height; ++y) {
    std::uint32_t* out = dst.pixels + std::size_t(dst.height - 1 - y) * std::size_t(dst.width) + visible.x;
    const std::int64_t sy = ay.At(y - target.y);
    if (previousRow && sy == previousSample) {
      // Upscaled rows repeat: copy the row just made.
      std::memcpy(out, previousRow, rowBytes);
      continue;
    }
    previousSample = sy;
    previousRow = out;
    if (sy < 0 || sy >= src.height) {
      std::memset(out, 0, rowBytes);
      continue;
    }
    const std::uint32_t* in = src.pixels + std::size_t(src.height - 1 - sy) * std::size_t(src.width);
    std::int64_t fx = ax.first + i0 * ax.step;
    const std::int64_t limit = std::int64_t{src.width} << 16;
    for (std::int32_t i = 0; i < count; ++i, fx += ax.step)
      out[i] = (fx >= 0 && fx < limit) ? in[fx >> 16] : 0;
  }
}

}  // namespace UI
}  // namespace Helvar
