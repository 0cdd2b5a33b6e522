// SSE2 kernels (the x86-64 baseline): four pixels per step with their bytes
// spread over 16-bit lanes, so that a product of two bytes fits in a lane.
// mul(x, y) is mullo followed by a shift of 8; the sum of over() saturates
// with adds_epu8. Rows whose width is not a multiple of four finish through
// a 16-byte scratch block computed the same way, so every pixel gets exactly
// the scalar reference's result.
#include "ui/kernels/Kernels.h"

#if defined(__SSE2__)

#include <emmintrin.h>

#include <algorithm>
#include <cstring>

namespace Helvar {
namespace UI {
namespace {

inline __m128i Load(const std::uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void Store(std::uint32_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

inline __m128i Lo(__m128i x) { return _mm_unpacklo_epi8(x, _mm_setzero_si128()); }
inline __m128i Hi(__m128i x) { return _mm_unpackhi_epi8(x, _mm_setzero_si128()); }

// mul() on 16-bit lanes holding bytes.
inline __m128i MulLanes(__m128i a, __m128i b) { return _mm_srli_epi16(_mm_mullo_epi16(a, b), 8); }

// mul() byte by byte of four pixels.
inline __m128i Mul(__m128i a, __m128i b) {
  return _mm_packus_epi16(MulLanes(Lo(a), Lo(b)), MulLanes(Hi(a), Hi(b)));
}

// mul() of four pixels by one constant pixel already spread over lanes.
inline __m128i MulConst(__m128i a, __m128i k) {
  return _mm_packus_epi16(MulLanes(Lo(a), k), MulLanes(Hi(a), k));
}

// 255 - alpha of each pixel, copied into its four lanes.
inline __m128i InverseAlpha(__m128i lanes) {
  const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(lanes, 0xFF), 0xFF);
  return _mm_xor_si128(alpha, _mm_set1_epi16(0xFF));
}

inline __m128i Over(__m128i d, __m128i s) {
  const __m128i kept = _mm_packus_epi16(MulLanes(Lo(d), InverseAlpha(Lo(s))), MulLanes(Hi(d), InverseAlpha(Hi(s))));
  return _mm_adds_epu8(kept, s);
}

// The over() of a constant source whose 255 - alpha is precomputed.
inline __m128i OverConst(__m128i d, __m128i s, __m128i inverse) {
  return _mm_adds_epu8(MulConst(d, inverse), s);
}

inline __m128i Lanes(std::uint32_t pixel) { return Lo(_mm_set1_epi32(static_cast<int>(pixel))); }

// Each of four coverage bytes copied into the four bytes of its pixel.
inline __m128i SpreadCoverage(const std::uint8_t* g) {
  std::int32_t four;
  std::memcpy(&four, g, 4);
  __m128i x = _mm_cvtsi32_si128(four);
  x = _mm_unpacklo_epi8(x, x);
  return _mm_unpacklo_epi16(x, x);
}

// Walks the job four pixels at a time. op(d, s, m) gets four destination,
// source and mask pixels (zeros for inputs the kernel does not read).
template <bool kSrc, bool kMask, typename Op>
void Walk(const BlendJob& job, Op op) {
  const __m128i zero = _mm_setzero_si128();
  for (std::int32_t row = 0; row < job.rows; ++row) {
    std::uint32_t* d = job.dst + row * job.dstStride;
    const std::uint32_t* s = kSrc ? job.src + row * job.srcStride : nullptr;
    const std::uint32_t* m = kMask ? job.mask + row * job.maskStride : nullptr;
    std::int32_t i = 0;
    for (; i + 4 <= job.width; i += 4)
      Store(d + i, op(Load(d + i), kSrc ? Load(s + i) : zero, kMask ? Load(m + i) : zero));
    const std::int32_t left = job.width - i;
    if (left > 0) {
      alignas(16) std::uint32_t dd[4] = {}, ss[4] = {}, mm[4] = {};
      const std::size_t bytes = std::size_t(left) * 4;
      std::memcpy(dd, d + i, bytes);
      if (kSrc) std::memcpy(ss, s + i, bytes);
      if (kMask) std::memcpy(mm, m + i, bytes);
      Store(dd, op(Load(dd), Load(ss), Load(mm)));
      std::memcpy(d + i, dd, bytes);
    }
  }
}

void BlendColor(const BlendJob& job) {
  const __m128i s = _mm_set1_epi32(static_cast<int>(job.color));
  const __m128i inverse = _mm_set1_epi16(static_cast<short>(255 - (job.color >> 24)));
  Walk<false, false>(job, [&](__m128i d, __m128i, __m128i) { return OverConst(d, s, inverse); });
}

void BlendColorMasked(const BlendJob& job) {
  const __m128i c = Lanes(job.color);
  Walk<false, true>(job, [&](__m128i d, __m128i, __m128i m) { return Over(d, MulConst(m, c)); });
}

void BlendBitmap(const BlendJob& job) {
  Walk<true, false>(job, [](__m128i d, __m128i s, __m128i) { return Over(d, s); });
}

void BlendBitmapAlpha(const BlendJob& job) {
  const __m128i k = _mm_set1_epi16(job.alpha);
  Walk<true, false>(job, [&](__m128i d, __m128i s, __m128i) { return Over(d, MulConst(s, k)); });
}

void BlendBitmapMasked(const BlendJob& job) {
  Walk<true, true>(job, [](__m128i d, __m128i s, __m128i m) { return Over(d, Mul(s, m)); });
}

void BlendBitmapMaskedAlpha(const BlendJob& job) {
  const __m128i k = _mm_set1_epi16(job.alpha);
  Walk<true, true>(job, [&](__m128i d, __m128i s, __m128i m) { return Over(d, MulConst(Mul(s, m), k)); });
}

void ModulateBitmap(const BlendJob& job) {
  const __m128i k = Lanes(job.color);
  Walk<true, false>(job, [&](__m128i, __m128i s, __m128i) { return MulConst(s, k); });
}

void CopyBitmapMasked(const BlendJob& job) {
  Walk<true, true>(job, [](__m128i, __m128i s, __m128i m) { return Mul(s, m); });
}

void CopyBitmapMaskedAlpha(const BlendJob& job) {
  const __m128i k = _mm_set1_epi16(job.alpha);
  Walk<true, true>(job, [&](__m128i, __m128i s, __m128i m) { return MulConst(Mul(s, m), k); });
}

// Whole rows move as bytes; a row never overlaps another job's row.
void CopyBitmap(const BlendJob& job) {
  const std::size_t bytes = std::size_t(job.width) * 4;
  for (std::int32_t row = 0; row < job.rows; ++row)
    std::memcpy(job.dst + row * job.dstStride, job.src + row * job.srcStride, bytes);
}

void FillSolid(const BlendJob& job) {
  for (std::int32_t row = 0; row < job.rows; ++row)
    std::fill_n(job.dst + row * job.dstStride, job.width, job.color);
}

void FillZero(const BlendJob& job) {
  if (job.dstStride == job.width) {
    std::memset(job.dst, 0, std::size_t(job.width) * std::size_t(job.rows) * 4);
    return;
  }
  for (std::int32_t row = 0; row < job.rows; ++row)
    std::memset(job.dst + row * job.dstStride, 0, std::size_t(job.width) * 4);
}

// The glyph walk of the reference, with each group of up to four pixels
// blended in one step.
template <bool kMasked>
void GlyphWalk(const BlendJob& job) {
  const __m128i c = _mm_set1_epi32(static_cast<int>(job.color));
  auto source = [&](const std::uint8_t* g, const std::uint32_t* m) {
    const __m128i s = Mul(c, SpreadCoverage(g));
    return kMasked ? Mul(s, Load(m)) : s;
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
      const std::int32_t count = std::min(4, job.width - i);
      if (count == 4) {
        Store(d + i, Over(Load(d + i), source(g + i, kMasked ? m + i : nullptr)));
      } else {
        alignas(16) std::uint32_t dd[4] = {}, mm[4] = {};
        std::uint8_t gg[4] = {};
        std::memcpy(dd, d + i, std::size_t(count) * 4);
        std::memcpy(gg, g + i, std::size_t(count));
        if (kMasked) std::memcpy(mm, m + i, std::size_t(count) * 4);
        Store(dd, Over(Load(dd), source(gg, mm)));
        std::memcpy(d + i, dd, std::size_t(count) * 4);
      }
      i += count;
    }
  }
}

}  // namespace

const KernelSet* Sse2Kernels() {
  static const KernelSet kernels = {
      BlendColor,       BlendColorMasked,   BlendBitmap,      BlendBitmapAlpha,      BlendBitmapMasked,
      BlendBitmapMaskedAlpha, GlyphWalk<false>, GlyphWalk<true>, CopyBitmap,      ModulateBitmap,
      CopyBitmapMasked, CopyBitmapMaskedAlpha, FillSolid,      FillZero,
  };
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
