// The SSE2 kernels (the x86-64 baseline), four pixels per vector, and the
// glyph kernels that every SIMD set shares.
#include "ui/kernels/Kernels.h"

#if defined(__SSE2__)

#include <emmintrin.h>

#include "ui/kernels/SimdKernels.h"

namespace Helvar {
namespace UI {
namespace {

struct Sse2Ops {
  using V = __m128i;
  static constexpr int kPixels = 4;
  static V Zero() { return _mm_setzero_si128(); }
  static V Load(const std::uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
  static void Store(std::uint32_t* p, V v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
  // The first count (1 to 3) pixels; the lanes past them are zero.
  static V LoadPart(const std::uint32_t* p, std::ptrdiff_t count) {
    const V first =
        count == 1 ? _mm_cvtsi32_si128(static_cast<int>(p[0])) : _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
    return count == 3 ? _mm_unpacklo_epi64(first, _mm_cvtsi32_si128(static_cast<int>(p[2]))) : first;
  }
  static void StorePart(std::uint32_t* p, V v, std::ptrdiff_t count) {
    if (count == 1) {
      p[0] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(v));
      return;
    }
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v);
    if (count == 3) p[2] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(v, 8)));
  }
  static V Set32(std::uint32_t v) { return _mm_set1_epi32(static_cast<int>(v)); }
  static V Set16(short v) { return _mm_set1_epi16(v); }
  static V UnpackLo8(V a, V b) { return _mm_unpacklo_epi8(a, b); }
  static V UnpackHi8(V a, V b) { return _mm_unpackhi_epi8(a, b); }
  static V Pack(V lo, V hi) { return _mm_packus_epi16(lo, hi); }
  static V MulHi16(V a, V b) { return _mm_mulhi_epu16(a, b); }
  static V Add16(V a, V b) { return _mm_add_epi16(a, b); }
  static V AddSat8(V a, V b) { return _mm_adds_epu8(a, b); }
  static V Xor(V a, V b) { return _mm_xor_si128(a, b); }
  static V BroadcastAlpha(V lanes) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(lanes, 0xFF), 0xFF); }
};

using S = Simd<Sse2Ops>;

// Each of four coverage bytes copied into the four bytes of its pixel.
__m128i SpreadCoverage(const std::uint8_t* g) {
  std::int32_t four;
  std::memcpy(&four, g, 4);
  __m128i x = _mm_cvtsi32_si128(four);
  x = _mm_unpacklo_epi8(x, x);
  return _mm_unpacklo_epi16(x, x);
}

// The glyph walk of the reference: a pixel without coverage (or, masked,
// with a zero mask pixel) is skipped on its own; any other starts a group of
// up to four that is blended whole in one step.
template <bool kMasked>
void GlyphWalk(const BlendJob& job) {
  const __m128i c = S::PixelHigh(job.color);
  auto blend = [&](std::uint32_t* d, const std::uint8_t* g, const std::uint32_t* m) {
    const __m128i spread = SpreadCoverage(g);
    __m128i lo = S::Mul(S::Lo(spread), c), hi = S::Mul(S::Hi(spread), c);
    if (kMasked) {
      const __m128i mask = Sse2Ops::Load(m);
      lo = S::Mul(lo, S::LoHigh(mask));
      hi = S::Mul(hi, S::HiHigh(mask));
    }
    Sse2Ops::Store(d, S::Over(Sse2Ops::Load(d), lo, hi));
  };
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
      const std::int32_t count = job.width - i < 4 ? job.width - i : 4;
      if (count == 4) {
        blend(d + i, g + i, kMasked ? m + i : nullptr);
      } else {
        alignas(16) std::uint32_t dd[4] = {}, mm[4] = {};
        std::uint8_t gg[4] = {};
        std::memcpy(dd, d + i, std::size_t(count) * 4);
        std::memcpy(gg, g + i, std::size_t(count));
        if (kMasked) std::memcpy(mm, m + i, std::size_t(count) * 4);
        blend(dd, gg, mm);
        std::memcpy(d + i, dd, std::size_t(count) * 4);
      }
      i += count;
    }
  }
}

}  // namespace

const KernelSet* Sse2Kernels() {
  static const KernelSet kernels = MakeKernelSet<Sse2Ops>(GlyphWalk<false>, GlyphWalk<true>);
  return &kernels;
}

}  // namespace UI
}  // namespace Helvar

#else

namespace Helvar {
namespace UI {
const KernelSet* Sse2Kernels() { return nullptr; }
}  // namespace UI
}  // namespace Helvar

#endif
