#include "platform/window/StagingImage.h"

#include "platform/window/StageRowKernel.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace hlv::platform {
namespace {

std::uint32_t Reference(std::uint32_t pixel, std::uint32_t alpha) {
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    std::uint32_t c = (pixel >> shift) & 0xFF;
    out |= ((c * alpha + 127) / 255) << shift;
  }
  return out;
}

TEST(FoldAlphaTest, EqualsRoundedProductForEveryChannelAndOpacity) {
  for (std::uint32_t alpha = 0; alpha < 256; ++alpha) {
    for (std::uint32_t c = 0; c < 256; ++c) {
      // Each channel gets a different value so that lanes cannot bleed.
      std::uint32_t pixel = (c << 24) | ((255 - c) << 16) | (((c * 7) & 0xFF) << 8) | ((c * 13 + 5) & 0xFF);
      ASSERT_EQ(FoldAlpha(pixel, alpha), Reference(pixel, alpha)) << "c=" << c << " alpha=" << alpha;
    }
  }
}

// A bottom-up picture with a row padding, as a canvas would hand it over.
struct Picture {
  int width, height, stride_pixels;
  std::vector<std::uint32_t> pixels;
  Picture(int w, int h) : width(w), height(h), stride_pixels(w + 3), pixels(static_cast<size_t>((w + 3) * h), 0xDEADBEEF) {}
  // Top-down coordinates.
  std::uint32_t& At(int x, int y) { return pixels[static_cast<size_t>((height - 1 - y) * stride_pixels + x)]; }
  PixelView View() const { return {pixels.data(), width, height, stride_pixels * 4}; }
};

struct Target {
  std::vector<std::uint32_t> pixels;
  StagingImage image;
  Target(int w, int h) : pixels(static_cast<size_t>((w + 1) * h), 0) { image.Attach(pixels.data(), w, h, (w + 1) * 4); }
};

// Both ways of staging, on rows wide enough for the vector loops, whose
// starts fall on different alignments and whose reach bits cross words;
// from a picture of its own rows and from one row repeated (stride 0).
TEST(StagingImageTest, FlipsRowsAndFoldsOpacity) {
  constexpr int kWidth = 150, kHeight = 4;
  Picture picture(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      picture.At(x, y) = (static_cast<std::uint32_t>(x * 7 + y * 50) & 0xFF) * 0x01010101u ^ 0x00402010u;
  Picture row(kWidth, 1);
  for (int x = 0; x < kWidth; ++x) row.At(x, 0) = picture.At(x, 1);
  for (bool repeated : {false, true}) {
    const PixelView view = repeated ? PixelView{row.pixels.data(), kWidth, kHeight, 0} : picture.View();
    auto source = [&](int x, int y) { return repeated ? row.At(x, 0) : picture.At(x, y); };
    for (bool compare : {true, false}) {
      for (int alpha : {255, 128, 0}) {
        Target target(kWidth, kHeight);
        const std::uint8_t threshold = alpha == 128 ? 1 : 128;
        std::vector<std::uint64_t> reach;
        if (compare)
          target.image.Stage(view, static_cast<std::uint8_t>(alpha), {0, kHeight});
        else
          reach = target.image.StageWithReach(view, static_cast<std::uint8_t>(alpha), {0, kHeight}, threshold);
        const int words = StagingImage::ReachWords(kWidth);
        for (int y = 0; y < kHeight; ++y)
          for (int x = 0; x < kWidth; ++x) {
            std::uint32_t expected = Reference(source(x, y), static_cast<std::uint32_t>(alpha));
            ASSERT_EQ(target.image.Row(y)[x], expected) << x << "," << y << " alpha " << alpha << " repeated " << repeated;
            if (compare) continue;
            bool noted = (reach[static_cast<size_t>(y * words + x / 64)] >> (x % 64)) & 1u;
            ASSERT_EQ(noted, (expected >> 24) >= threshold) << x << "," << y << " alpha " << alpha;
          }
        if (!compare) {
          EXPECT_EQ(reach.size(), static_cast<size_t>(kHeight * words));
        }
        // Padding between rows stays untouched.
        EXPECT_EQ(target.image.Row(0)[kWidth], 0u);
      }
    }
  }
}

// Every instruction set's rows, from every target alignment (head, vector
// body and tail in all proportions), give the reference pixels and bits.
TEST(StagingImageTest, EveryInstructionSetStagesTheSameRow) {
  std::vector<std::pair<const char*, StageRowFunction (*)(bool)>> sets = {{"baseline", StageRowBaseline}};
#if defined(__x86_64__) && defined(__GNUC__)
  if (__builtin_cpu_supports("avx2")) sets.push_back({"avx2", StageRowAvx2});
#endif
  constexpr int kWidth = 203;
  std::vector<std::uint32_t> source(kWidth);
  for (int x = 0; x < kWidth; ++x) source[static_cast<size_t>(x)] = static_cast<std::uint32_t>(x) * 0x9E3779B9u;
  for (const auto& [name, pick] : sets)
    for (int alpha : {255, 77})
      for (int offset = 0; offset < 8; ++offset) {
        alignas(32) std::uint32_t target[kWidth + 8] = {};
        std::uint64_t reach[StagingImage::ReachWords(kWidth)] = {};
        pick(alpha != 255)(source.data(), target + offset, kWidth, static_cast<std::uint8_t>(alpha), 128, reach);
        for (int x = 0; x < kWidth; ++x) {
          std::uint32_t expected = Reference(source[static_cast<size_t>(x)], static_cast<std::uint32_t>(alpha));
          ASSERT_EQ(target[offset + x], expected) << name << " x " << x << " offset " << offset;
          ASSERT_EQ((reach[x / 64] >> (x % 64)) & 1u, (expected >> 24) >= 128u) << name << " x " << x;
        }
      }
}

TEST(StagingImageTest, StagesOnlyTheNamedRowsAndReportsAlphaChanges) {
  Picture picture(3, 6);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 3; ++x) picture.At(x, y) = 0xFF000000u;
  Target target(3, 6);
  EXPECT_EQ(target.image.Stage(picture.View(), 255, {0, 6}), (std::vector<int>{0, 1, 2, 3, 4, 5}));

  picture.At(1, 2) = 0xFF123456;  // colour only
  picture.At(0, 3) = 0x40000000;  // alpha
  picture.At(2, 5) = 0x00000000;  // alpha, outside the named rows
  EXPECT_EQ(target.image.Stage(picture.View(), 255, {2, 2}), (std::vector<int>{3}));
  EXPECT_EQ(target.image.Row(2)[1], 0xFF123456u);
  EXPECT_EQ(target.image.Row(5)[2], 0xFF000000u);

  // A range reaching past the picture is clamped.
  EXPECT_EQ(target.image.Stage(picture.View(), 255, {4, 100}), (std::vector<int>{5}));
  // A new opacity changes the alpha of every covered row.
  EXPECT_EQ(target.image.Stage(picture.View(), 200, {-3, 5}), (std::vector<int>{0, 1}));
  // Staging with reach bits covers only the named rows too.
  EXPECT_EQ(target.image.StageWithReach(picture.View(), 255, {4, 100}, 128), (std::vector<std::uint64_t>{7, 3}));
  EXPECT_EQ(target.image.Row(4)[0], 0xFF000000u);
  EXPECT_EQ(target.image.Row(5)[2], 0u);
}

}  // namespace
}  // namespace hlv::platform
