#include "platform/window/StagingImage.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/window/StageRowKernel.h"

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
// Not under ThreadSanitizer: the picker runs while the loader relocates the
// library, before the sanitizer's runtime is up, and its instrumented entry
// crashes every program that loads it.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__SANITIZE_THREAD__)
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

#if defined(__SSE2__)
struct Sse2Lanes {
  using Reg = __m128i;
  static constexpr int kPixels = 4;
  static Reg Load(const std::uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
  static void Store(std::uint32_t* p, Reg v) { _mm_store_si128(reinterpret_cast<__m128i*>(p), v); }
  // floor(t / 255) == (t * 0x8081) >> 23 for every 16-bit t.
  static Reg Fold(Reg pixels, std::uint8_t alpha) {
    const __m128i zero = _mm_setzero_si128();
    auto fold = [&](__m128i channels) {
      __m128i t = _mm_add_epi16(_mm_mullo_epi16(channels, _mm_set1_epi16(alpha)), _mm_set1_epi16(127));
      return _mm_srli_epi16(_mm_mulhi_epu16(t, _mm_set1_epi16(static_cast<short>(0x8081))), 7);
    };
    return _mm_packus_epi16(fold(_mm_unpacklo_epi8(pixels, zero)), fold(_mm_unpackhi_epi8(pixels, zero)));
  }
  static std::uint32_t Reach(Reg pixels, std::uint8_t threshold) {
    __m128i reaches = _mm_cmpgt_epi32(_mm_srli_epi32(pixels, 24), _mm_set1_epi32(int{threshold} - 1));
    return static_cast<std::uint32_t>(_mm_movemask_ps(_mm_castsi128_ps(reaches)));
  }
};
#else
// One pixel at a time where no vector lanes are known.
struct ScalarLanes {
  using Reg = std::uint32_t;
  static constexpr int kPixels = 1;
  static Reg Load(const std::uint32_t* p) { return *p; }
  static void Store(std::uint32_t* p, Reg v) { *p = v; }
  static Reg Fold(Reg pixel, std::uint8_t alpha) { return FoldAlpha(pixel, alpha); }
  static std::uint32_t Reach(Reg pixel, std::uint8_t threshold) { return (pixel >> 24) >= threshold; }
};
#endif

StageRowFunction PickStageRow(bool fold) {
#if defined(__x86_64__) && defined(__GNUC__)
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2) return StageRowAvx2(fold);
#endif
  return StageRowBaseline(fold);
}

}  // namespace

StageRowFunction StageRowBaseline(bool fold) {
#if defined(__SSE2__)
  return fold ? StageRow<Sse2Lanes, true> : StageRow<Sse2Lanes, false>;
#else
  return fold ? StageRow<ScalarLanes, true> : StageRow<ScalarLanes, false>;
#endif
}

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
  bounds_known_ = false;
}

StagingImage::AlphaBounds StagingImage::StagedAlphaBounds() {
  if (bounds_known_) return bounds_;
  std::uint32_t lowest = 255, highest = 0;
  for (int y = 0; y < height_; ++y) {
    const std::uint32_t* row = Row(y);
    for (int x = 0; x < width_; ++x) {
      const std::uint32_t alpha = row[x] >> 24;
      lowest = alpha < lowest ? alpha : lowest;
      highest = alpha > highest ? alpha : highest;
    }
  }
  bounds_ = {static_cast<std::uint8_t>(lowest), static_cast<std::uint8_t>(highest)};
  bounds_known_ = true;
  return bounds_;
}

void StagingImage::StageOpaque(const OpaqueRows& rows) {
  for (int y = 0; y < height_; ++y) rows.Write(y, Row(y));
  bounds_ = {255, 255};
  bounds_known_ = true;
}

const std::vector<int>& StagingImage::Stage(const PixelView& source, std::uint8_t alpha, RowRange rows) {
  alpha_changed_.clear();
  bounds_known_ = false;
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
  bounds_known_ = false;
  reach_.assign(static_cast<std::size_t>(std::max(end - first, 0) * words), 0);
  StageRowFunction stage = PickStageRow(alpha != 255);
  for (int y = first; y < end; ++y)
    stage(source.TopDownRow(y), Row(y), width, alpha, threshold, reach_.data() + (y - first) * words);
  return reach_;
}

}  // namespace hlv::platform
