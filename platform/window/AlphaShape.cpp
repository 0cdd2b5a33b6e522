/*
 * Keeps, per row of a window, the runs of pixels whose alpha reaches the threshold, and turns them
 * into rectangles on request. Pixels go through ScanRow, which packs them into reach bits, and
 * ready-made bits come in through UpdateFromReach; both end in SetRow, which replaces the row's
 * runs. Row updates mark the shape dirty, and Rectangles rebuilds its list when that mark is set.
 * Reset comes first, as it sizes the rows.
 */
#include "platform/window/AlphaShape.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace hlv::platform {

void AlphaShape::Reset(int width, int height, std::uint8_t threshold) {
  width_ = width;
  threshold_ = threshold;
  height_ = std::max(height, 0);
  // Rows beyond the height stay allocated: a window that shrinks and grows
  // again every frame reuses their memory.
  if (rows_.size() < static_cast<std::size_t>(height_)) rows_.resize(static_cast<std::size_t>(height_));
  for (int y = 0; y < height_; ++y) rows_[static_cast<std::size_t>(y)].clear();
  dirty_ = true;
}

namespace {

// Bit i set when pixel i of the 16 reaches the threshold.
inline std::uint32_t ReachMask16(const std::uint32_t* pixels, std::uint32_t threshold) {
#if defined(__SSE2__)
  // SSE2 has a signed greater-than but no at-least, so alpha is compared with threshold - 1; after
  // the shift it is 0 to 255, and a threshold of 0 takes every pixel.
  const __m128i below = _mm_set1_epi32(static_cast<int>(threshold) - 1);
  std::uint32_t mask = 0;
  for (int i = 0; i < 4; ++i) {
    __m128i alpha = _mm_srli_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + i * 4)), 24);
    mask |= static_cast<std::uint32_t>(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(alpha, below)))) << (i * 4);
  }
  return mask;
#else
  std::uint32_t mask = 0;
  for (int i = 0; i < 16; ++i) mask |= static_cast<std::uint32_t>((pixels[i] >> 24) >= threshold) << i;
  return mask;
#endif
}

}  // namespace

void AlphaShape::ScanRow(const StagingImage& image, int y) {
  row_reach_.assign(static_cast<std::size_t>(StagingImage::ReachWords(width_)), 0);
  const std::uint32_t* row = image.Row(y);
  int x = 0;
  // Steps of 16 keep each mask inside one 64-bit word: at x = 48 it fills bits 48 to 63.
  for (; x + 16 <= width_; x += 16)
    row_reach_[static_cast<std::size_t>(x >> 6)] |= std::uint64_t{ReachMask16(row + x, threshold_)} << (x & 63);
  for (; x < width_; ++x)
    row_reach_[static_cast<std::size_t>(x >> 6)] |= std::uint64_t{(row[x] >> 24) >= threshold_} << (x & 63);
  SetRow(y, row_reach_.data());
}

void AlphaShape::SetRow(int y, const std::uint64_t* reach) {
  std::vector<Run>& runs = rows_[static_cast<std::size_t>(y)];
  runs.clear();
  bool inside = false;
  int begin = 0;
  for (int word = 0; word < StagingImage::ReachWords(width_); ++word) {
    // Bits 0b01110 give edges at 1 and 4, hence the run {1, 4}, end excluded. inside carries over
    // from the word before, so a run across bit 64 is not split. Bits at or past the width must be
    // 0, or a run could end beyond it.
    std::uint64_t bits = reach[word];
    // Bit i set where pixel i differs from the one before it.
    std::uint64_t edges = bits ^ ((bits << 1) | std::uint64_t{inside});
    while (edges) {
      int x = word * 64 + __builtin_ctzll(edges);
      edges &= edges - 1;
      if (inside)
        runs.push_back({begin, x});
      else
        begin = x;
      inside = !inside;
    }
  }
  // A run still open has no edge after it: with a width of 64, a full row has its one edge at 0
  // and ends here as {0, 64}.
  if (inside) runs.push_back({begin, width_});
}

void AlphaShape::UpdateFromReach(RowRange rows, const std::vector<std::uint64_t>& reach) {
  int words = StagingImage::ReachWords(width_);
  int end = std::min(rows.first + rows.count, height_);
  // reach starts at rows.first even when that is negative: from -2, row 0 is read two rows in.
  for (int y = std::max(rows.first, 0); y < end; ++y)
    SetRow(y, reach.data() + static_cast<std::ptrdiff_t>(y - rows.first) * words);
  dirty_ = true;
}

void AlphaShape::Update(const StagingImage& image, const std::vector<int>& rows) {
  for (int y : rows) ScanRow(image, y);
  if (!rows.empty()) dirty_ = true;
}

void AlphaShape::UpdateRows(const StagingImage& image, RowRange rows) {
  int end = std::min(rows.first + rows.count, height_);
  for (int y = std::max(rows.first, 0); y < end; ++y) ScanRow(image, y);
  dirty_ = true;
}

void AlphaShape::Fill(bool reaches) {
  for (int y = 0; y < height_; ++y) {
    std::vector<Run>& runs = rows_[static_cast<std::size_t>(y)];
    runs.clear();
    if (reaches && width_ > 0) runs.push_back({0, width_});
  }
  dirty_ = true;
}

const std::vector<ShapeRect>& AlphaShape::Rectangles() {
  if (!dirty_) return rectangles_;
  rectangles_.clear();
  const int height = height_;
  int y = 0;
  while (y < height) {
    int band_end = y + 1;
    while (band_end < height && rows_[static_cast<std::size_t>(band_end)] == rows_[static_cast<std::size_t>(y)])
      ++band_end;
    // Rows 0 to 2 with the run {1, 4} give one rectangle {1, 0, 3, 3}; a band of empty rows gives
    // none.
    for (const Run& run : rows_[static_cast<std::size_t>(y)])
      rectangles_.push_back({run.begin, y, run.end - run.begin, band_end - y});
    y = band_end;
  }
  dirty_ = false;
  return rectangles_;
}

}  // namespace hlv::platform
