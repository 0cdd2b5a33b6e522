#include "platform/window/AlphaShape.h"

namespace hlv::platform {

void AlphaShape::Reset(int width, int height, std::uint8_t threshold) {
  width_ = width;
  threshold_ = threshold;
  rows_.assign(static_cast<std::size_t>(height), {});
  dirty_ = true;
}

void AlphaShape::ScanRow(const StagingImage& image, int y) {
  std::vector<Run>& runs = rows_[static_cast<std::size_t>(y)];
  runs.clear();
  const std::uint32_t* row = image.Row(y);
  const std::uint32_t limit = static_cast<std::uint32_t>(threshold_) << 24;
  int x = 0;
  while (x < width_) {
    while (x < width_ && (row[x] & 0xFF000000u) < limit) ++x;
    if (x == width_) break;
    int begin = x;
    while (x < width_ && (row[x] & 0xFF000000u) >= limit) ++x;
    runs.push_back({begin, x});
  }
}

void AlphaShape::Update(const StagingImage& image, const std::vector<int>& rows) {
  for (int y : rows) ScanRow(image, y);
  if (!rows.empty()) dirty_ = true;
}

void AlphaShape::UpdateAll(const StagingImage& image) {
  for (int y = 0; y < static_cast<int>(rows_.size()); ++y) ScanRow(image, y);
  dirty_ = true;
}

const std::vector<ShapeRect>& AlphaShape::Rectangles() {
  if (!dirty_) return rectangles_;
  rectangles_.clear();
  int height = static_cast<int>(rows_.size());
  int y = 0;
  while (y < height) {
    int band_end = y + 1;
    while (band_end < height && rows_[static_cast<std::size_t>(band_end)] == rows_[static_cast<std::size_t>(y)])
      ++band_end;
    for (const Run& run : rows_[static_cast<std::size_t>(y)])
      rectangles_.push_back({run.begin, y, run.end - run.begin, band_end - y});
    y = band_end;
  }
  dirty_ = false;
  return rectangles_;
}

}  // namespace hlv::platform
