// pixman as an outside judge. Its OVER divides by 255 with rounding where
// ours divides by 256 and truncates, so ours lies in [pixman - 2, pixman]
// per channel; its SRC with the NEAREST filter samples exactly as our
// stretch does.
#include <gtest/gtest.h>
#include <pixman.h>

#include <random>
#include <vector>

#include "ui/kernels/Kernels.h"
#include "ui/kernels/Stretch.h"

namespace Helvar {
namespace UI {
namespace {

// Draws alpha first, then each colour channel from 0 to that alpha, so the pixel is validly
// premultiplied and OVER cannot exceed 255. With alpha 0 the modulus is 1 and the pixel is wholly
// 0. The extra one in four chance of 255 makes opaque pixels common.
std::uint32_t RandomPremultiplied(std::mt19937& rng) {
  const std::uint32_t a = rng() % 4 == 0 ? 255 : rng() % 256;
  std::uint32_t pixel = a << 24;
  for (int c = 0; c < 3; ++c) pixel |= (rng() % (a + 1)) << (8 * c);
  return pixel;
}

std::vector<std::uint32_t> RandomPixels(std::mt19937& rng, std::size_t count) {
  std::vector<std::uint32_t> pixels(count);
  for (auto& p : pixels) p = RandomPremultiplied(rng);
  return pixels;
}

// The stride is in bytes, hence width * 4. The image does not own the bits: pixman reads and
// writes the vector itself, so the vector must outlive the image and must not be resized
// meanwhile.
pixman_image_t* Wrap(std::vector<std::uint32_t>& pixels, int width, int height) {
  return pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, pixels.data(), width * 4);
}

// The band is one-sided: a channel even one above pixman fails. A fully transparent source shows
// the usual gap, since pixman leaves 255 alone while ours gives 255 * 255 >> 8 = 254. A failed
// ASSERT leaves only this helper, not the test that called it.
void ExpectWithinPixmanBand(const std::vector<std::uint32_t>& ours, const std::vector<std::uint32_t>& pixman) {
  ASSERT_EQ(ours.size(), pixman.size());
  for (std::size_t i = 0; i < ours.size(); ++i)
    for (int c = 0; c < 4; ++c) {
      const int o = (ours[i] >> (8 * c)) & 0xFF, p = (pixman[i] >> (8 * c)) & 0xFF;
      ASSERT_TRUE(o <= p && o >= p - 2) << "pixel " << i << " channel " << c << ": ours " << o << ", pixman " << p;
    }
}

TEST(PixmanOracle, BlendBitmapLiesJustBelowPixmanOver) {
  std::mt19937 rng(1);
  // 67 is no multiple of 4 or 8, so each row also ends in a remainder of 3 pixels.
  const int width = 67, height = 13;
  std::vector<std::uint32_t> src = RandomPixels(rng, width * height);
  std::vector<std::uint32_t> ours = RandomPixels(rng, width * height);
  // Copied before the kernel runs, so that both blends start from the same destination.
  std::vector<std::uint32_t> theirs = ours;

  BlendJob job{ours.data(), width, width, height};
  job.src = src.data();
  job.srcStride = width;
  ActiveKernels().blendBitmap(job);

  // Both images keep the same row order, so blending needs no flip even though pixman counts rows
  // from the top.
  pixman_image_t* s = Wrap(src, width, height);
  pixman_image_t* d = Wrap(theirs, width, height);
  pixman_image_composite32(PIXMAN_OP_OVER, s, nullptr, d, 0, 0, 0, 0, 0, 0, width, height);
  pixman_image_unref(s);
  pixman_image_unref(d);
  ExpectWithinPixmanBand(ours, theirs);
}

TEST(PixmanOracle, BlendColorLiesJustBelowPixmanSolidOver) {
  std::mt19937 rng(2);
  const int width = 33, height = 9;
  // The colours are already premultiplied, as blendColor and pixman both expect: no channel
  // exceeds its alpha. 0xFFFEFEFE is what PremultiplyColor makes of opaque white.
  for (std::uint32_t color : {0x80402010u, 0x00000000u, 0xFFFEFEFEu, 0x10101010u, 0xC0C08040u}) {
    std::vector<std::uint32_t> ours = RandomPixels(rng, width * height);
    std::vector<std::uint32_t> theirs = ours;
    BlendJob job{ours.data(), width, width, height};
    job.color = color;
    ActiveKernels().blendColor(job);

    // pixman takes 16-bit channels in the order red, green, blue, alpha. Multiplying by 257
    // repeats the byte, so 0xFF becomes 0xFFFF and 0x80 becomes 0x8080, and full intensity stays
    // full.
    const pixman_color_t solid = {std::uint16_t(((color >> 16) & 0xFF) * 257), std::uint16_t(((color >> 8) & 0xFF) * 257),
                                  std::uint16_t((color & 0xFF) * 257), std::uint16_t((color >> 24) * 257)};
    pixman_image_t* s = pixman_image_create_solid_fill(&solid);
    pixman_image_t* d = Wrap(theirs, width, height);
    pixman_image_composite32(PIXMAN_OP_OVER, s, nullptr, d, 0, 0, 0, 0, 0, 0, width, height);
    pixman_image_unref(s);
    pixman_image_unref(d);
    ExpectWithinPixmanBand(ours, theirs);
  }
}

// Bottom-up planes to pixman's top-down rows and back.
std::vector<std::uint32_t> Flip(const std::vector<std::uint32_t>& pixels, int width, int height) {
  // Reversing the rows is its own inverse, so the same function serves both directions.
  std::vector<std::uint32_t> flipped(pixels.size());
  for (int y = 0; y < height; ++y)
    std::copy_n(pixels.begin() + std::ptrdiff_t(y) * width, width,
                flipped.begin() + std::ptrdiff_t(height - 1 - y) * width);
  return flipped;
}

TEST(PixmanOracle, StretchEqualsPixmanSrcNearest) {
  std::mt19937 rng(3);
  const int sw = 37, sh = 23, dw = 61, dh = 41;
  struct Case {
    Rect target, from;
  } cases[] = {
      {{0, 0, 61, 41}, {0, 0, 37, 23}},      // enlarge
      {{5, 3, 17, 11}, {2, 1, 33, 21}},      // shrink
      {{-7, -5, 40, 30}, {3, 4, 13, 7}},     // target partly outside
      {{50, 30, 30, 30}, {0, 0, 37, 23}},    // target partly outside at the far edges
      {{1, 2, 13, 9}, {30, 20, 20, 10}},     // samples beyond the source read as 0
      {{0, 0, 61, 41}, {0, 0, 1, 1}},        // one pixel everywhere
      {{10, 10, 7, 7}, {10, 10, 7, 7}},      // same size: a copy
      {{0, 0, 3, 41}, {0, 0, 37, 23}},       // shrink hard in x, enlarge in y
  };
  for (const Case& c : cases) {
    std::vector<std::uint32_t> src = RandomPixels(rng, sw * sh);
    std::vector<std::uint32_t> ours = RandomPixels(rng, dw * dh);
    std::vector<std::uint32_t> srcTopDown = Flip(src, sw, sh);
    // Starts from the same random pixels as ours, so the final comparison also proves that pixels
    // outside the target are left alone.
    std::vector<std::uint32_t> theirs = Flip(ours, dw, dh);

    StretchNearest(PixelPlane{ours.data(), dw, dh}, c.target, PixelPlane{src.data(), sw, sh}, c.from);

    pixman_image_t* s = Wrap(srcTopDown, sw, sh);
    pixman_image_t* d = Wrap(theirs, dw, dh);
    // The transform maps target pixels back to source positions, so its scale is the source size
    // over the target size, truncated to 16.16 as in Stretch.cpp. Enlarging 37 to 61 gives a step
    // of 39751: pixels 0 and 1 sample at 19875 and 59626, both source column 0, and pixel 2 at
    // 99377, column 1.
    pixman_transform_t transform = {{
        {pixman_fixed_t((std::int64_t{c.from.width} << 16) / c.target.width), 0, pixman_int_to_fixed(c.from.x)},
        {0, pixman_fixed_t((std::int64_t{c.from.height} << 16) / c.target.height), pixman_int_to_fixed(c.from.y)},
        {0, 0, pixman_fixed_1},
    }};
    ASSERT_TRUE(pixman_image_set_transform(s, &transform));
    ASSERT_TRUE(pixman_image_set_filter(s, PIXMAN_FILTER_NEAREST, nullptr, 0));
    // The source origin stays 0, 0 because the transform already adds from.x and from.y. pixman
    // clips the target to the destination, and with its default of no repeat, samples outside the
    // source read as transparent, which SRC then writes.
    pixman_image_composite32(PIXMAN_OP_SRC, s, nullptr, d, 0, 0, 0, 0, c.target.x, c.target.y, c.target.width,
                             c.target.height);
    pixman_image_unref(s);
    pixman_image_unref(d);
    // Exact equality, unlike the blending tests: nearest sampling copies pixels and leaves no
    // rounding to allow for.
    EXPECT_EQ(ours, Flip(theirs, dw, dh)) << "target " << c.target.x << "," << c.target.y << " " << c.target.width
                                          << "x" << c.target.height;
  }
}

}  // namespace
}  // namespace UI
}  // namespace Helvar
