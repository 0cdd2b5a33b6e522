#include "platform/window/AlphaShape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace hlv::platform {
namespace {

struct Fixture {
  int width, height;
  std::vector<std::uint32_t> pixels;
  StagingImage image;
  Fixture(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w * h), 0) { image.Attach(pixels.data(), w, h, w * 4); }
  void SetAlpha(int x, int y, std::uint32_t a) { pixels[static_cast<size_t>(y * width + x)] = (a << 24) | 0x00102030u; }
};

// Every pixel covered exactly when its alpha reaches the threshold, no two
// rectangles overlap, and the list is in Y-X banded order.
void ExpectShapeMatches(const Fixture& f, std::uint8_t threshold, const std::vector<ShapeRect>& rects) {
  std::vector<int> covered(static_cast<size_t>(f.width * f.height), 0);
  for (const ShapeRect& r : rects)
    for (int y = r.y; y < r.y + r.height; ++y)
      for (int x = r.x; x < r.x + r.width; ++x) ++covered[static_cast<size_t>(y * f.width + x)];
  for (int y = 0; y < f.height; ++y)
    for (int x = 0; x < f.width; ++x) {
      int expected = (f.pixels[static_cast<size_t>(y * f.width + x)] >> 24) >= threshold ? 1 : 0;
      ASSERT_EQ(covered[static_cast<size_t>(y * f.width + x)], expected) << x << "," << y;
    }
  for (size_t i = 1; i < rects.size(); ++i) {
    const ShapeRect& a = rects[i - 1];
    const ShapeRect& b = rects[i];
    bool same_band = a.y == b.y && a.height == b.height;
    ASSERT_TRUE(same_band ? a.x + a.width < b.x : a.y + a.height <= b.y) << "rectangle " << i;
  }
}

TEST(AlphaShapeTest, RectanglesCoverExactlyThePixelsAtOrAboveTheThreshold) {
  std::mt19937 random(7);
  for (std::uint8_t threshold : {std::uint8_t{1}, std::uint8_t{128}}) {
    // Wider than two reach words, not a multiple of either vector width.
    Fixture f(150, 23);
    for (int y = 0; y < f.height; ++y)
      for (int x = 0; x < f.width; ++x) f.SetAlpha(x, y, random() % 4 == 0 ? 0u : static_cast<std::uint32_t>(random() % 256));
    // Identical rows, to be merged into one band.
    for (int y = 10; y < 15; ++y)
      for (int x = 0; x < f.width; ++x) f.SetAlpha(x, y, (x / 4) % 2 ? 255 : 0);
    AlphaShape shape;
    shape.Reset(f.width, f.height, threshold);
    shape.UpdateAll(f.image);
    const std::vector<ShapeRect>& rects = shape.Rectangles();
    ExpectShapeMatches(f, threshold, rects);
    EXPECT_NE(std::find(rects.begin(), rects.end(), ShapeRect{4, 10, 4, 5}), rects.end());

    // The same set from the reach bits of a one-pass staging (the fixture
    // read bottom-up: last row first, negative stride).
    std::vector<std::uint32_t> copy(f.pixels.size());
    StagingImage staged;
    staged.Attach(copy.data(), f.width, f.height, f.width * 4);
    PixelView source{f.pixels.data() + (f.height - 1) * f.width, f.width, f.height, -f.width * 4};
    AlphaShape from_reach;
    from_reach.Reset(f.width, f.height, threshold);
    from_reach.UpdateFromReach({0, f.height}, staged.StageWithReach(source, 255, {0, f.height}, threshold));
    EXPECT_EQ(from_reach.Rectangles(), rects);
  }
}

TEST(AlphaShapeTest, UpdatingChangedRowsEqualsAFullRecomputation) {
  Fixture f(16, 12);
  for (int y = 0; y < f.height; ++y)
    for (int x = 0; x < f.width; ++x) f.SetAlpha(x, y, 255);
  AlphaShape shape;
  shape.Reset(f.width, f.height, 128);
  shape.UpdateAll(f.image);
  ASSERT_EQ(shape.Rectangles(), (std::vector<ShapeRect>{{0, 0, 16, 12}}));

  f.SetAlpha(3, 5, 127);
  f.SetAlpha(15, 11, 0);
  shape.Update(f.image, {5, 11});
  std::vector<ShapeRect> partial = shape.Rectangles();
  ExpectShapeMatches(f, 128, partial);
  EXPECT_EQ(partial, (std::vector<ShapeRect>{{0, 0, 16, 5}, {0, 5, 3, 1}, {4, 5, 12, 1}, {0, 6, 16, 5}, {0, 11, 15, 1}}));

  // An empty window: no rectangles at all.
  for (int y = 0; y < f.height; ++y)
    for (int x = 0; x < f.width; ++x) f.SetAlpha(x, y, 0);
  shape.UpdateAll(f.image);
  EXPECT_TRUE(shape.Rectangles().empty());
}

TEST(AlphaShapeTest, APictureOfOneColourIsTheWholeWindowOrNothing) {
  AlphaShape shape;
  shape.Reset(16, 12, 128);
  shape.Fill(true);
  EXPECT_EQ(shape.Rectangles(), (std::vector<ShapeRect>{{0, 0, 16, 12}}));
  // Rows of a picture that follows replace the filled ones.
  Fixture f(16, 12);
  f.SetAlpha(3, 5, 255);
  shape.Update(f.image, {5});
  EXPECT_EQ(shape.Rectangles(), (std::vector<ShapeRect>{{0, 0, 16, 5}, {3, 5, 1, 1}, {0, 6, 16, 6}}));
  shape.Fill(false);
  EXPECT_TRUE(shape.Rectangles().empty());
}

TEST(AlphaShapeTest, ShrinkingAndGrowingAgainForgetsTheRowsBetween) {
  // Rows a larger picture had before must not come back when the shape
  // grows again and only the picture's rows are named.
  Fixture tall(16, 12);
  for (int y = 0; y < tall.height; ++y)
    for (int x = 0; x < tall.width; ++x) tall.SetAlpha(x, y, 255);
  AlphaShape shape;
  shape.Reset(tall.width, tall.height, 128);
  shape.UpdateAll(tall.image);
  ASSERT_EQ(shape.Rectangles(), (std::vector<ShapeRect>{{0, 0, 16, 12}}));

  Fixture small(10, 4);
  for (int x = 2; x < 7; ++x) small.SetAlpha(x, 1, 200);
  shape.Reset(small.width, small.height, 128);
  shape.UpdateAll(small.image);
  ExpectShapeMatches(small, 128, shape.Rectangles());

  Fixture grown(16, 12);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) grown.SetAlpha(x, y, 255);
  shape.Reset(grown.width, grown.height, 128);
  shape.UpdateRows(grown.image, {0, 3});
  ExpectShapeMatches(grown, 128, shape.Rectangles());
  EXPECT_EQ(shape.Rectangles(), (std::vector<ShapeRect>{{0, 0, 5, 3}}));
}

}  // namespace
}  // namespace hlv::platform
