#include "platform/window/StagingImage.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace hlv::platform {
namespace {

// (c * alpha + 127) / 255 exactly: floor(t / 255) == (t + 1 + (t >> 8)) >> 8
// for every t up to 255 * 255 + 127, which fits 16 bits.
// 16-bit operands, so that vectorised code multiplies 16-bit lanes.
inline std::uint8_t FoldChannel(std::uint8_t c, std::uint8_t alpha) {
  std::uint16_t t = static_cast<std::uint16_t>(std::uint16_t{c} * std::uint16_t{alpha} + 127u);
  return static_cast<std::uint8_t>(static_cast<std::uint16_t>(t + 1u + (t >> 8)) >> 8);
}

// Both loops are built for the baseline and for AVX2, picked at load time.
#if defined(__x86_64__) && defined(__GNUC__)
#define HLV_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define HLV_VECTOR_CLONES
#endif

// Copies one row and reports whether any alpha byte differs from the old
// content. Plain loops over restrict pointers so that the compiler
// vectorises them.
HLV_VECTOR_CLONES bool CopyRow(const std::uint32_t* __restrict source, std::uint32_t* __restrict target, int width) {
  std::uint32_t differ = 0;
  for (int x = 0; x < width; ++x) {
    differ |= target[x] ^ source[x];
    target[x] = source[x];
  }
  return (differ & 0xFF000000u) != 0;
}

// Byte by byte with 16-bit products: the form that vectorises with plain
// SSE2 multiplies.
HLV_VECTOR_CLONES void FoldBytes(const std::uint8_t* __restrict source, std::uint8_t* __restrict target, int count,
                                 std::uint8_t alpha) {
  for (int i = 0; i < count; ++i) target[i] = FoldChannel(source[i], alpha);
}

inline void NoteReach(std::uint64_t* reach, int x, std::uint64_t bits, int count) {
  int shift = x & 63;
  reach[x >> 6] |= bits << shift;
  if (shift + count > 64) reach[(x >> 6) + 1] |= bits >> (64 - shift);
}

// Stages one row and notes its reach bits (`reach` zeroed by the caller).
// kFold is false at full opacity, where the pixels are copied as they are.
template <bool kFold>
void StageRowWithReach(const std::uint32_t* source, std::uint32_t* target, int width, std::uint8_t alpha,
                       std::uint8_t threshold, std::uint64_t* reach) {
  auto one = [&](int x) {
    std::uint32_t pixel = kFold ? FoldAlpha(source[x], alpha) : source[x];
    target[x] = pixel;
    if ((pixel >> 24) >= threshold) NoteReach(reach, x, 1, 1);
  };
  int x = 0;
#if defined(__SSE2__)
  // Aligned stores, so the first few pixels go one by one.
  while (x < width && (reinterpret_cast<std::uintptr_t>(target + x) & 15) != 0) one(x++);
  const __m128i zero = _mm_setzero_si128();
  const __m128i factor = _mm_set1_epi16(static_cast<short>(alpha));
  const __m128i bias = _mm_set1_epi16(127);
  // floor(t / 255) == (t * 0x8081) >> 23 for every 16-bit t.
  const __m128i reciprocal = _mm_set1_epi16(static_cast<short>(0x8081));
  const __m128i below = _mm_set1_epi32(static_cast<int>(threshold) - 1);
  auto fold = [&](__m128i channels) {
    __m128i t = _mm_add_epi16(_mm_mullo_epi16(channels, factor), bias);
    return _mm_srli_epi16(_mm_mulhi_epu16(t, reciprocal), 7);
  };
  // The reach bits of up to 64 pixels gather in a register.
  while (x + 4 <= width) {
    const int start = x;
    const int stop = std::min(width - 3, start + 64);
    std::uint64_t bits = 0;
    for (; x < stop; x += 4) {
      __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + x));
      if (kFold) pixels = _mm_packus_epi16(fold(_mm_unpacklo_epi8(pixels, zero)), fold(_mm_unpackhi_epi8(pixels, zero)));
      _mm_store_si128(reinterpret_cast<__m128i*>(target + x), pixels);
      __m128i reaches = _mm_cmpgt_epi32(_mm_srli_epi32(pixels, 24), below);
      bits |= static_cast<std::uint64_t>(_mm_movemask_ps(_mm_castsi128_ps(reaches))) << (x - start);
    }
    NoteReach(reach, start, bits, x - start);
  }
#endif
  for (; x < width; ++x) one(x);
}

}  // namespace

std::uint32_t FoldAlpha(std::uint32_t pixel, std::uint32_t alpha) {
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8)
    out |= std::uint32_t{FoldChannel(static_cast<std::uint8_t>(pixel >> shift), static_cast<std::uint8_t>(alpha))}
           << shift;
  return out;
}

void StagingImage::Attach(std::uint32_t* target, int width, int height, int stride) {
  target_ = target;
  width_ = width;
  height_ = height;
  stride_ = stride;
}

const std::vector<int>& StagingImage::Stage(const PixelView& source, std::uint8_t alpha, RowRange rows) {
  alpha_changed_.clear();
  int first = std::max(rows.first, 0);
  int end = std::min(rows.first + rows.count, std::min(height_, source.height));
  int width = std::min(width_, source.width);
  if (alpha != 255) row_.resize(static_cast<std::size_t>(width));
  for (int y = first; y < end; ++y) {
    const std::uint32_t* from = source.TopDownRow(y);
    std::uint32_t* to = Row(y);
    if (alpha != 255) {
      // Folded into a row that stays in the first-level cache, then
      // compared with and copied over the old content.
      FoldBytes(reinterpret_cast<const std::uint8_t*>(from), reinterpret_cast<std::uint8_t*>(row_.data()), width * 4,
                alpha);
      from = row_.data();
    }
    if (CopyRow(from, to, width)) alpha_changed_.push_back(y);
  }
  return alpha_changed_;
}

const std::vector<std::uint64_t>& StagingImage::StageWithReach(const PixelView& source, std::uint8_t alpha,
                                                               RowRange rows, std::uint8_t threshold) {
  int first = std::max(rows.first, 0);
  int end = std::min(rows.first + rows.count, std::min(height_, source.height));
  int width = std::min(width_, source.width);
  int words = ReachWords(width_);
  reach_.assign(static_cast<std::size_t>(std::max(end - first, 0) * words), 0);
  auto* stage = alpha == 255 ? StageRowWithReach<false> : StageRowWithReach<true>;
  for (int y = first; y < end; ++y)
    stage(source.TopDownRow(y), Row(y), width, alpha, threshold, reach_.data() + (y - first) * words);
  return reach_;
}

}  // namespace hlv::platform
