// The reference kernels: one pixel and one byte at a time, straight from the
// arithmetic in Kernels.h. The SIMD kernels are tested against these.
#include <algorithm>

#include "ui/kernels/Kernels.h"

namespace Helvar {
namespace UI {
namespace {

std::uint32_t Byte(std::uint32_t pixel, int channel) { return (pixel >> (8 * channel)) & 0xFF; }

// Applies f(channel) -> byte to each of the four bytes.
template <typename F>
std::uint32_t PerChannel(F f) {
  std::uint32_t out = 0;
  for (int c = 0; c < 4; ++c) out |= std::uint32_t{f(c)} << (8 * c);
  return out;
}

std::uint32_t Over(std::uint32_t d, std::uint32_t s) {
  const std::uint32_t inverse = 255 - (s >> 24);
  return PerChannel([&](int c) {
    return static_cast<std::uint8_t>(std::min<std::uint32_t>(255, Mul(Byte(d, c), inverse) + Byte(s, c)));
  });
}

std::uint32_t Scale(std::uint32_t p, std::uint32_t k) {
  return PerChannel([&](int c) { return Mul(Byte(p, c), Byte(k, c)); });
}

std::uint32_t Splat(std::uint8_t v) { return 0x01010101u * v; }

// Runs pixel(d, i, srcRow, maskRow) -> new d over every pixel of the job.
template <typename F>
void EachPixel(const BlendJob& job, F pixel) {
  for (std::int32_t row = 0; row < job.rows; ++row) {
    std::uint32_t* d = job.dst + row * job.dstStride;
    const std::uint32_t* s = job.src ? job.src + row * job.srcStride : nullptr;
    const std::uint32_t* m = job.mask ? job.mask + row * job.maskStride : nullptr;
    for (std::int32_t i = 0; i < job.width; ++i) d[i] = pixel(d[i], s ? s[i] : 0, m ? m[i] : 0);
  }
}

void BlendColor(const BlendJob& job) {
  EachPixel(job, [&](std::uint32_t d, std::uint32_t, std::uint32_t) { return Over(d, job.color); });
}
void BlendColorMasked(const BlendJob& job) {
  EachPixel(job, [&](std::uint32_t d, std::uint32_t, std::uint32_t m) { return Over(d, Scale(m, job.color)); });
}
void BlendBitmap(const BlendJob& job) {
  EachPixel(job, [](std::uint32_t d, std::uint32_t s, std::uint32_t) { return Over(d, s); });
}
void BlendBitmapAlpha(const BlendJob& job) {
  const std::uint32_t k = Splat(job.alpha);
  EachPixel(job, [&](std::uint32_t d, std::uint32_t s, std::uint32_t) { return Over(d, Scale(s, k)); });
}
void BlendBitmapMasked(const BlendJob& job) {
  EachPixel(job, [](std::uint32_t d, std::uint32_t s, std::uint32_t m) { return Over(d, Scale(s, m)); });
}
void BlendBitmapMaskedAlpha(const BlendJob& job) {
  const std::uint32_t k = Splat(job.alpha);
  EachPixel(job, [&](std::uint32_t d, std::uint32_t s, std::uint32_t m) { return Over(d, Scale(Scale(s, m), k)); });
}
void CopyBitmap(const BlendJob& job) {
  EachPixel(job, [](std::uint32_t, std::uint32_t s, std::uint32_t) { return s; });
}
void ModulateBitmap(const BlendJob& job) {
  EachPixel(job, [&](std::uint32_t, std::uint32_t s, std::uint32_t) { return Scale(s, job.color); });
}
void CopyBitmapMasked(const BlendJob& job) {
  EachPixel(job, [](std::uint32_t, std::uint32_t s, std::uint32_t m) { return Scale(s, m); });
}
void CopyBitmapMaskedAlpha(const BlendJob& job) {
  const std::uint32_t k = Splat(job.alpha);
  EachPixel(job, [&](std::uint32_t, std::uint32_t s, std::uint32_t m) { return Scale(Scale(s, m), k); });
}
void FillSolid(const BlendJob& job) {
  EachPixel(job, [&](std::uint32_t, std::uint32_t, std::uint32_t) { return job.color; });
}
void FillZero(const BlendJob& job) {
  EachPixel(job, [](std::uint32_t, std::uint32_t, std::uint32_t) { return 0u; });
}

// The glyph walk: a pixel whose coverage is 0 (or, masked, whose mask pixel
// is 0) is skipped on its own; any other pixel starts a group of up to four
// that is blended whole, zero-coverage pixels included (they darken).
template <bool kMasked>
void GlyphWalk(const BlendJob& job) {
  for (std::int32_t row = 0; row < job.rows; ++row) {
    std::uint32_t* d = job.dst + row * job.dstStride;
    const std::uint8_t* g = job.coverage + row * job.coverageStride;
    const std::uint32_t* m = kMasked ? job.mask + row * job.maskStride : nullptr;
    std::int32_t i = 0;
    while (i < job.width) {
      if (g[i] == 0 || (kMasked && m[i] == 0)) {
        ++i;
        continue;
      }
      const std::int32_t end = std::min(i + 4, job.width);
      for (; i < end; ++i) {
        std::uint32_t s = Scale(job.color, Splat(g[i]));
        if (kMasked) s = Scale(s, m[i]);
        d[i] = Over(d[i], s);
      }
    }
  }
}

}  // namespace

const KernelSet& ScalarKernels() {
  static const KernelSet kernels = {
      BlendColor,       BlendColorMasked,   BlendBitmap,      BlendBitmapAlpha,      BlendBitmapMasked,
      BlendBitmapMaskedAlpha, GlyphWalk<false>, GlyphWalk<true>, CopyBitmap,      ModulateBitmap,
      CopyBitmapMasked, CopyBitmapMaskedAlpha, FillSolid,      FillZero,
  };
  return kernels;
}

}  // namespace UI
}  // namespace Helvar
