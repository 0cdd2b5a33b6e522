#include "platform/window/StagingImage.h"

#include <algorithm>
#include <cstring>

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

const std::vector<int>& StagingImage::Stage(const PixelView& source, std::uint8_t alpha, RowRange rows, bool compare) {
  alpha_changed_.clear();
  int first = std::max(rows.first, 0);
  int end = std::min(rows.first + rows.count, std::min(height_, source.height));
  int width = std::min(width_, source.width);
  if (alpha != 255 && compare) row_.resize(static_cast<std::size_t>(width));
  for (int y = first; y < end; ++y) {
    const std::uint32_t* from = source.TopDownRow(y);
    std::uint32_t* to = Row(y);
    if (!compare) {
      if (alpha == 255)
        std::memcpy(to, from, static_cast<std::size_t>(width) * 4);
      else
        FoldBytes(reinterpret_cast<const std::uint8_t*>(from), reinterpret_cast<std::uint8_t*>(to), width * 4, alpha);
      continue;
    }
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

}  // namespace hlv::platform
