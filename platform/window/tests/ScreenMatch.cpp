/*
 * Builds the picture a test expects on the screen in a pixman image in memory, then compares it
 * with screenshots of the real one. A ReferenceScreen starts as one colour, and the pictures drawn
 * into it change the same pixels in turn, so calls must run from the bottom window to the top.
 * Source and Over blend through pixman, while Shaped writes the pixels itself. ExpectScreen reads
 * the result back in screen coordinates.
 */
#include "ScreenMatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/window/StagingImage.h"

namespace hlv::platform::testing {
namespace {

// scripts/xtest's default screen.
constexpr int kScreenWidth = 1280, kScreenHeight = 1024;

// Compares the three low bytes one by one and ignores the top one: 0x102030 matches 0x112F30, but
// not 0x122030.
bool Near(std::uint32_t a, std::uint32_t b) {
  for (int shift = 0; shift < 24; shift += 8)
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 1) return false;
  return true;
}

// pixman wants the rows top-down.
std::vector<std::uint32_t> TopDown(const Picture& picture) {
  std::vector<std::uint32_t> rows(picture.pixels.size());
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) rows[static_cast<size_t>(y * picture.width + x)] = picture.At(x, y);
  return rows;
}

void Composite(pixman_image_t* screen, pixman_op_t op, const Picture& picture, int x, int y,
               pixman_image_t* mask) {
  std::vector<std::uint32_t> rows = TopDown(picture);
  // The image borrows the memory of `rows`, so it must be released before the vector goes out of
  // scope.
  pixman_image_t* source = pixman_image_create_bits(PIXMAN_a8r8g8b8, picture.width, picture.height, rows.data(),
                                                    picture.width * 4);
  pixman_image_composite32(op, source, mask, screen, 0, 0, 0, 0, x, y, picture.width, picture.height);
  pixman_image_unref(source);
}

}  // namespace

Picture AlphaRamps(int width, int height) {
  Picture p(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // With a width of 101, column 50 gets 50 * 255 / 100 = 127. Scaling each colour by a / 255
      // keeps it at or below alpha, as premultiplied pixels need; green becomes 127 * 200 / 255 =
      // 99.
      std::uint32_t a = y < 8 ? 0 : y >= height - 8 ? 255 : static_cast<std::uint32_t>(x * 255 / (width - 1));
      std::uint32_t r = a * static_cast<std::uint32_t>(y * 4 % 256) / 255;
      std::uint32_t g = a * 200 / 255;
      std::uint32_t b = a * static_cast<std::uint32_t>(255 - x * 2) / 255;
      p.At(x, y) = (a << 24) | (r << 16) | (g << 8) | b;
    }
  return p;
}

ReferenceScreen::ReferenceScreen(std::uint32_t color)
    : image_(pixman_image_create_bits(PIXMAN_x8r8g8b8, kScreenWidth, kScreenHeight, nullptr, 0)) {
  std::uint32_t* pixels = pixman_image_get_data(image_);
  std::fill(pixels, pixels + kScreenWidth * kScreenHeight, color);
}

ReferenceScreen::~ReferenceScreen() { pixman_image_unref(image_); }

void ReferenceScreen::Source(const Picture& picture, int x, int y) {
  Composite(image_, PIXMAN_OP_SRC, picture, x, y, nullptr);
}

void ReferenceScreen::Over(const Picture& picture, int x, int y, std::uint8_t opacity) {
  // Times 257 stretches 8 bits to pixman's 16: 255 gives 65535 and 128 gives 0x8080.
  pixman_color_t constant{0, 0, 0, static_cast<std::uint16_t>(opacity * 257)};
  pixman_image_t* mask = pixman_image_create_solid_fill(&constant);
  Composite(image_, PIXMAN_OP_OVER, picture, x, y, mask);
  pixman_image_unref(mask);
}

void ReferenceScreen::Shaped(const Picture& picture, int x, int y, std::uint8_t opacity) {
  std::uint32_t* pixels = pixman_image_get_data(image_);
  for (int py = 0; py < picture.height; ++py)
    for (int px = 0; px < picture.width; ++px) {
      const std::uint32_t shown = FoldAlpha(picture.At(px, py), opacity);
      // Nothing clips here, so the picture must lie wholly on the screen. Alpha 200 at opacity 128
      // folds to 100, which leaves the pixel below.
      if ((shown >> 24) >= 128) pixels[(y + py) * kScreenWidth + x + px] = shown;
    }
}

std::uint32_t ReferenceScreen::At(int x, int y) const {
  return pixman_image_get_data(image_)[y * kScreenWidth + x] & 0xFFFFFF;
}

void ExpectScreen(int x, int y, int width, int height, const ReferenceScreen& expected) {
  int bad = 0, first_x = 0, first_y = 0;
  std::uint32_t seen = 0, wanted = 0;
  for (int attempt = 0; attempt < 50; ++attempt) {
    Screenshot shot = TakeScreenshot(x, y, width, height);
    ASSERT_EQ(shot.width, width) << "import failed";
    // Counted afresh for each screenshot, so a failure reports the last attempt alone.
    bad = 0;
    for (int sy = 0; sy < height; ++sy)
      for (int sx = 0; sx < width; ++sx)
        if (!Near(shot.At(sx, sy), expected.At(x + sx, y + sy)) && bad++ == 0) {
          first_x = x + sx, first_y = y + sy, seen = shot.At(sx, sy), wanted = expected.At(x + sx, y + sy);
        }
    if (bad == 0) return;
  }
  ADD_FAILURE() << bad << " pixels differ; first at " << first_x << "," << first_y << ": screen " << std::hex << seen
                << ", expected " << wanted;
}

}  // namespace hlv::platform::testing
