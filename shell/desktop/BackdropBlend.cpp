#include "shell/desktop/BackdropBlend.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace Helvar {
namespace UI {
namespace {

// floor(t / 255) with adds and shifts only, exact for every t up to
// 2 x 255 x 255 + 127 (a channel's two products and the rounding), so that
// the loop below vectorises over 32-bit lanes.
inline std::uint32_t Divide255(std::uint32_t t) {
  const std::uint32_t u = t + 1;
  return (u + (u >> 8) + (u >> 16)) >> 8;
}

inline std::uint32_t Channel(std::uint32_t top, std::uint32_t below, int shift, std::uint32_t alpha,
                             std::uint32_t rest) {
  return Divide255(((top >> shift) & 0xFF) * alpha + ((below >> shift) & 0xFF) * rest + 127) << shift;
}

// The blend written plainly enough for the compiler to vectorise it; the
// whole run where no AVX2 kernel is, the tail of a run where one is.
void BlendLoop(const std::uint32_t* __restrict over, const std::uint32_t* __restrict under,
               std::uint32_t* __restrict out, std::size_t count, std::uint32_t opacity) {
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t top = over[i];
    const std::uint32_t below = under[i];
    const std::uint32_t rest = 255 - Divide255((top >> 24) * opacity + 127);
    out[i] = 0xFF000000u | Channel(top, below, 16, opacity, rest) | Channel(top, below, 8, opacity, rest) |
             Channel(top, below, 0, opacity, rest);
  }
}

#if defined(__x86_64__) && defined(__GNUC__)
#define HLV_AVX2 __attribute__((target("avx2")))

// floor(t / 255) == (t * 0x8081) >> 23 in each 16-bit lane.
HLV_AVX2 inline __m256i Divide255Words(__m256i t) {
  return _mm256_srli_epi16(_mm256_mulhi_epu16(t, _mm256_set1_epi16(static_cast<short>(0x8081))), 7);
}

// A channel above its pixel's alpha can reach 510: its ninth bit goes onto
// the next channel's lowest bit, where the plain loop's or of shifted
// channels puts it.
HLV_AVX2 inline __m256i ChannelBytes(__m256i channels) {
  return _mm256_or_si256(_mm256_and_si256(channels, _mm256_set1_epi16(0xFF)),
                         _mm256_slli_epi64(_mm256_srli_epi16(channels, 8), 16));
}

// Two pixels of each 128-bit lane as 16-bit channels, all in 16-bit
// arithmetic: with k = top x opacity + 127 = 255 q + r, a channel is
// q + floor((r + below x rest) / 255), and r + below x rest stays below
// 65536. The alpha channel's q is the cover.
HLV_AVX2 inline __m256i BlendWords(__m256i top, __m256i below, __m256i opacity) {
  // Each pixel's alpha word copied over its four words.
  const __m256i alphas = _mm256_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15, 6, 7, 6, 7, 6, 7, 6, 7,
                                          14, 15, 14, 15, 14, 15, 14, 15);
  const __m256i k = _mm256_add_epi16(_mm256_mullo_epi16(top, opacity), _mm256_set1_epi16(127));
  const __m256i q = Divide255Words(k);
  const __m256i r = _mm256_sub_epi16(k, _mm256_mullo_epi16(q, _mm256_set1_epi16(255)));
  const __m256i rest = _mm256_sub_epi16(_mm256_set1_epi16(255), _mm256_shuffle_epi8(q, alphas));
  return ChannelBytes(_mm256_add_epi16(q, Divide255Words(_mm256_add_epi16(r, _mm256_mullo_epi16(below, rest)))));
}

// Whether every pixel of the run equals its first (the launcher's
// background is one colour).
HLV_AVX2 bool IsOneColour(const std::uint32_t* over, std::size_t count) {
  const __m256i first = _mm256_set1_epi32(static_cast<int>(over[0]));
  __m256i differ = _mm256_setzero_si256();
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8)
    differ = _mm256_or_si256(differ, _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(over + i)), first));
  if (!_mm256_testz_si256(differ, differ)) return false;
  for (; i < count; ++i)
    if (over[i] != over[0]) return false;
  return true;
}

// BlendWords with one top pixel for the whole run: q, r and the rest are
// worked out once, each pixel costs the desktop's product alone.
HLV_AVX2 std::size_t BlendOneColourAvx2(std::uint32_t top, const std::uint32_t* under, std::uint32_t* out,
                                        std::size_t count, std::uint32_t alpha) {
  std::int16_t q[4], r[4];
  for (int c = 0; c < 4; ++c) {
    const std::uint32_t k = ((top >> (8 * c)) & 0xFF) * alpha + 127;
    q[c] = static_cast<std::int16_t>(k / 255);
    r[c] = static_cast<std::int16_t>(k % 255);
  }
  const __m256i quotients = _mm256_setr_epi16(q[0], q[1], q[2], q[3], q[0], q[1], q[2], q[3], q[0], q[1], q[2], q[3],
                                              q[0], q[1], q[2], q[3]);
  const __m256i remainders = _mm256_setr_epi16(r[0], r[1], r[2], r[3], r[0], r[1], r[2], r[3], r[0], r[1], r[2], r[3],
                                               r[0], r[1], r[2], r[3]);
  const __m256i rest = _mm256_set1_epi16(static_cast<short>(255 - q[3]));
  const __m256i zero = _mm256_setzero_si256();
  const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  auto blend = [&](__m256i below) HLV_AVX2 {
    return ChannelBytes(
        _mm256_add_epi16(quotients, Divide255Words(_mm256_add_epi16(remainders, _mm256_mullo_epi16(below, rest)))));
  };
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m256i below = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(under + i));
    const __m256i low = blend(_mm256_unpacklo_epi8(below, zero));
    const __m256i high = blend(_mm256_unpackhi_epi8(below, zero));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_or_si256(_mm256_packus_epi16(low, high), opaque));
  }
  return i;
}

// Eight pixels a step; returns how many it blended.
HLV_AVX2 std::size_t BlendAvx2(const std::uint32_t* over, const std::uint32_t* under, std::uint32_t* out,
                               std::size_t count, std::uint32_t alpha) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i opacity = _mm256_set1_epi16(static_cast<short>(alpha));
  const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m256i top = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(over + i));
    const __m256i below = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(under + i));
    const __m256i low = BlendWords(_mm256_unpacklo_epi8(top, zero), _mm256_unpacklo_epi8(below, zero), opacity);
    const __m256i high = BlendWords(_mm256_unpackhi_epi8(top, zero), _mm256_unpackhi_epi8(below, zero), opacity);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_or_si256(_mm256_packus_epi16(low, high), opaque));
  }
  return i;
}
#endif

}  // namespace

void BlendOverBackdrop(const std::uint32_t* __restrict over, const std::uint32_t* __restrict under,
                       std::uint32_t* __restrict out, std::size_t count, std::uint8_t alpha) {
  const std::uint32_t opacity = alpha;
  if (opacity == 0) {
    // The first frame of every show: the desktop as it is, at copy speed.
    for (std::size_t i = 0; i < count; ++i) out[i] = under[i] | 0xFF000000u;
    return;
  }
  std::size_t done = 0;
#if defined(__x86_64__) && defined(__GNUC__)
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2)
    done = count > 0 && IsOneColour(over, count) ? BlendOneColourAvx2(over[0], under, out, count, opacity)
                                                 : BlendAvx2(over, under, out, count, opacity);
#endif
  BlendLoop(over + done, under + done, out + done, count - done, opacity);
}

}  // namespace UI
}  // namespace Helvar
