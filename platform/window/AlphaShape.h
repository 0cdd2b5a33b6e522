#pragma once
#include <cstdint>
#include <vector>

#include "platform/window/StagingImage.h"

namespace hlv::platform {

// One rectangle of a window shape, in window pixels.
struct ShapeRect {
  int x, y, width, height;
  bool operator==(const ShapeRect& o) const {
    return x == o.x && y == o.y && width == o.width && height == o.height;
  }
};

// The set of pixels whose alpha reaches a threshold, kept per row as runs so
// that a change of a few rows costs a few rows. The rectangles come out in
// Y-X banded order: consecutive rows with the same runs share one band.
class AlphaShape {
 public:
  // Forgets every row; the next Update must name all rows that matter.
  void Reset(int width, int height, std::uint8_t threshold);
  // A new threshold that keeps every row: only for a caller that knows no
  // pixel's alpha lies between the old threshold and the new one, or that
  // goes on to give every row again.
  void SetThreshold(std::uint8_t threshold) { threshold_ = threshold; }
  void Update(const StagingImage& image, const std::vector<int>& rows);
  void UpdateRows(const StagingImage& image, RowRange rows);
  void UpdateAll(const StagingImage& image) { UpdateRows(image, {0, height_}); }
  // Every row as one of a picture of one colour: all of it or nothing.
  void Fill(bool reaches);
  // Takes `rows` from reach bits laid out as StagingImage::StageWithReach
  // returns them (computed for this shape's threshold).
  void UpdateFromReach(RowRange rows, const std::vector<std::uint64_t>& reach);

  std::uint8_t threshold() const { return threshold_; }
  // Owned by this object; valid until the next Update or Reset.
  const std::vector<ShapeRect>& Rectangles();

 private:
  struct Run {
    int begin, end;
    bool operator==(const Run& o) const { return begin == o.begin && end == o.end; }
  };
  void ScanRow(const StagingImage& image, int y);
  void SetRow(int y, const std::uint64_t* reach);

  int width_ = 0;
  int height_ = 0;
  std::uint8_t threshold_ = 1;
  std::vector<std::vector<Run>> rows_;  // at least height_ rows
  std::vector<ShapeRect> rectangles_;
  std::vector<std::uint64_t> row_reach_;
  bool dirty_ = true;
};

}  // namespace hlv::platform
