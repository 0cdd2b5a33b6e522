#pragma once
#include <cstdint>
#include <vector>

#include "platform/window/OpaqueRows.h"
#include "platform/window/PixelView.h"

namespace hlv::platform {

// (c * alpha + 127) / 255 for each of the four channels of a premultiplied
// pixel: the constant opacity of a whole window folded into its pixels.
std::uint32_t FoldAlpha(std::uint32_t pixel, std::uint32_t alpha);

// Copies rows of a bottom-up picture into a top-down image (the layout X11
// and cairo want) with the window's constant opacity folded in, and notes
// which rows' alpha plane changed, so that the shape is only recomputed
// where it can have changed. The target memory is borrowed.
class StagingImage {
 public:
  void Attach(std::uint32_t* target, int width, int height, int stride);

  // Stages `rows` (clamped to the picture) of `source`, which must have the
  // attached size. Returns the rows whose alpha differs from what the target
  // held before; the reference stays valid until the next call.
  const std::vector<int>& Stage(const PixelView& source, std::uint8_t alpha, RowRange rows);

  // Stages `rows` (clamped) without comparing, in the same pass noting which
  // staged pixels have an alpha of at least `threshold`: bit x % 64 of word
  // x / 64 of the row's ReachWords() words, rows in order from the first
  // staged one. Owned by this object; valid until the next call.
  const std::vector<std::uint64_t>& StageWithReach(const PixelView& source, std::uint8_t alpha, RowRange rows,
                                                   std::uint8_t threshold);
  static constexpr int ReachWords(int width) { return (width + 63) / 64; }

  // Lets `rows` write every row of the target.
  void StageOpaque(const OpaqueRows& rows);

  // The lowest and highest alpha among the staged pixels (255 and 0 when
  // nothing is staged), kept until the next stage.
  struct AlphaBounds {
    std::uint8_t lowest, highest;
  };
  AlphaBounds StagedAlphaBounds();

  std::uint32_t* Row(int y) const {
    return reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(target_) +
                                            static_cast<std::ptrdiff_t>(y) * stride_);
  }
  int width() const { return width_; }
  int height() const { return height_; }
  int stride() const { return stride_; }

 private:
  std::uint32_t* target_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  int stride_ = 0;
  std::vector<int> alpha_changed_;
  std::vector<std::uint32_t> row_;
  std::vector<std::uint64_t> reach_;
  AlphaBounds bounds_{255, 0};
  bool bounds_known_ = false;
};

}  // namespace hlv::platform
