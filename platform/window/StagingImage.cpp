#include "platform/window/StagingImage.h"

#include <algorithm>

namespace hlv::platform {
namespace {

// Two 8-bit channels in the low bytes of each 16-bit lane, times alpha, then
// divided by 255 with the + 127 rounding: floor(t / 255) == (t + 1 + (t >> 8)) >> 8
// holds for every t a lane can reach (at most 255 * 255 + 127).
inline std::uint32_t FoldLanes(std::uint32_t lanes, std::uint32_t alpha) {
  std::uint32_t t = lanes * alpha + 0x007F007Fu;
  return ((t + 0x00010001u + ((t >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// Copies one row and reports whether any alpha byte differs from the old
// content. Plain loops so the compiler vectorises them.
inline bool CopyRow(const std::uint32_t* source, std::uint32_t* target, int width) {
  std::uint32_t differ = 0;
  for (int x = 0; x < width; ++x) {
    differ |= target[x] ^ source[x];
    target[x] = source[x];
  }
  return (differ & 0xFF000000u) != 0;
}

inline bool FoldRow(const std::uint32_t* source, std::uint32_t* target, int width, std::uint32_t alpha) {
  std::uint32_t differ = 0;
  for (int x = 0; x < width; ++x) {
    std::uint32_t p = source[x];
    std::uint32_t folded = FoldLanes(p & 0x00FF00FFu, alpha) | (FoldLanes((p >> 8) & 0x00FF00FFu, alpha) << 8);
    differ |= target[x] ^ folded;
    target[x] = folded;
  }
  return (differ & 0xFF000000u) != 0;
}

}  // namespace

std::uint32_t FoldAlpha(std::uint32_t pixel, std::uint32_t alpha) {
  return FoldLanes(pixel & 0x00FF00FFu, alpha) | (FoldLanes((pixel >> 8) & 0x00FF00FFu, alpha) << 8);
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
  for (int y = first; y < end; ++y) {
    const std::uint32_t* from = source.TopDownRow(y);
    bool changed = alpha == 255 ? CopyRow(from, Row(y), width) : FoldRow(from, Row(y), width, alpha);
    if (changed) alpha_changed_.push_back(y);
  }
  return alpha_changed_;
}

}  // namespace hlv::platform
