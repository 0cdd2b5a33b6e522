#include "ui/kernels/Stretch.h"

#include <algorithm>
#include <cstring>

namespace Helvar {
namespace UI {
namespace {

// 16.16 fixed-point sampling along one axis. Caller rectangles may reach
// the ends of the int range, so products are taken in 128 bits and
// positions clamped to +-2^62: far beyond any source, where every sample
// reads 0 anyway.
struct Axis {
  using Wide = __int128;
  std::int64_t step;
  Wide first;  // sample position of target pixel 0

  Axis(std::int32_t fromStart, std::int32_t fromLength, std::int32_t targetLength)
      : step((std::int64_t{fromLength} << 16) / targetLength),
        first(Wide{fromStart} * 65536 + ((step + 1) >> 1) - 1) {}

  std::int64_t Position(std::int64_t i) const {
    const Wide bound = Wide{1} << 62;
    const Wide p = first + Wide{i} * step;
    return static_cast<std::int64_t>(p < -bound ? -bound : p > bound ? bound : p);
  }
  // Floor division by 65536 (an arithmetic shift), also below 0.
  std::int64_t At(std::int64_t i) const { return Position(i) >> 16; }
};

// Fills count pixels from one source row, starting at sample position fx
// and moving by step: 0 where the sample falls outside the row.
void SampleRow(std::uint32_t* out, std::int32_t count, const std::uint32_t* in, std::int32_t width, std::int64_t fx,
               std::int64_t step) {
  const std::int64_t limit = std::int64_t{width} << 16;
  std::int32_t i = 0;
  for (; i < count && fx < 0; ++i, fx += step) out[i] = 0;
  // Samples stay inside the row up to `end`; positions there fit 32 bits,
  // as a row is at most 16384 pixels.
  std::int32_t end = count;
  if (fx >= limit) {
    end = i;
  } else if (step > 0) {
    const std::int64_t inside = (limit - fx + step - 1) / step;
    if (inside < count - i) end = i + static_cast<std::int32_t>(inside);
  }
  std::uint32_t x = static_cast<std::uint32_t>(fx);
  const std::uint32_t dx = static_cast<std::uint32_t>(step);
  for (; i + 4 <= end; i += 4) {
    out[i] = in[x >> 16];
    out[i + 1] = in[(x + dx) >> 16];
    out[i + 2] = in[(x + 2 * dx) >> 16];
    out[i + 3] = in[(x + 3 * dx) >> 16];
    x += 4 * dx;
  }
  for (; i < end; ++i, x += dx) out[i] = in[x >> 16];
  for (; i < count; ++i) out[i] = 0;
}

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
    SampleRow(out, count, in, src.width, ax.Position(i0), ax.step);
  }
}

}  // namespace UI
}  // namespace Helvar
