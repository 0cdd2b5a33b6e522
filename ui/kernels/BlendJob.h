#pragma once
// One kernel call's work: a rectangle of destination pixels walked row by
// row in memory order, with the matching source, coverage and mask rows.
#include <cstddef>
#include <cstdint>

namespace Helvar {
namespace UI {

struct BlendJob {
  std::uint32_t* dst;          // first pixel of the first row processed
  std::ptrdiff_t dstStride;    // pixels from one row start to the next
  std::int32_t width;          // pixels per row, >= 1
  std::int32_t rows;           // >= 1

  // Source pixels (bitmap kernels, ModulateBitmap's read pixels). A top-down
  // source walks backwards: its stride is negative.
  const std::uint32_t* src = nullptr;
  std::ptrdiff_t srcStride = 0;
  // 8-bit glyph coverage (glyph kernels), one byte per pixel.
  const std::uint8_t* coverage = nullptr;
  std::ptrdiff_t coverageStride = 0;
  // Premultiplied mask pixels (masked kernels).
  const std::uint32_t* mask = nullptr;
  std::ptrdiff_t maskStride = 0;

  // Premultiplied colour C (colour, glyph and fill kernels), or the constant
  // pixel K of ModulateBitmap.
  std::uint32_t color = 0;
  // The call's alpha (the *Alpha kernels).
  std::uint8_t alpha = 255;
};

}  // namespace UI
}  // namespace Helvar
