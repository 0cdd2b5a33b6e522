// What a layered window looks like on screen: with a compositor its pixels
// are blended over what lies below; without one it is cut to its opaque
// pixels.
#include <gtest/gtest.h>
#include <pixman.h>

#include <cstdlib>

#include "XSession.h"
#include "platform/window/StagingImage.h"

namespace hlv::platform::testing {
namespace {

constexpr int kBackX = 40, kBackY = 30, kBackW = 220, kBackH = 160;
constexpr int kFrontX = 90, kFrontY = 60, kFrontW = 96, kFrontH = 64;
constexpr std::uint8_t kOpacity = 200;

// An opaque background with colour ramps, so that a wrong blend shows.
Picture Background() {
  Picture p(kBackW, kBackH);
  for (int y = 0; y < kBackH; ++y)
    for (int x = 0; x < kBackW; ++x)
      p.At(x, y) = 0xFF000000u | (static_cast<std::uint32_t>(x * 255 / kBackW) << 16) |
                   (static_cast<std::uint32_t>(y * 255 / kBackH) << 8) | static_cast<std::uint32_t>((x + y) & 0xFF);
  return p;
}

// Premultiplied colours with alpha from 0 to 255 across, a fully
// transparent band on top and an opaque one at the bottom.
Picture Foreground() {
  Picture p(kFrontW, kFrontH);
  for (int y = 0; y < kFrontH; ++y)
    for (int x = 0; x < kFrontW; ++x) {
      std::uint32_t a = y < 8 ? 0 : y >= kFrontH - 8 ? 255 : static_cast<std::uint32_t>(x * 255 / (kFrontW - 1));
      std::uint32_t r = a * static_cast<std::uint32_t>(y * 4 % 256) / 255;
      std::uint32_t g = a * 200 / 255;
      std::uint32_t b = a * static_cast<std::uint32_t>(255 - x * 2) / 255;
      p.At(x, y) = (a << 24) | (r << 16) | (g << 8) | b;
    }
  return p;
}

bool Near(std::uint32_t a, std::uint32_t b) {
  for (int shift = 0; shift < 24; shift += 8)
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 1) return false;
  return true;
}

struct Scene {
  // Toolkit windows delete themselves after Destroy.
  LayeredFrame& back = *new LayeredFrame(nullptr, "background");
  LayeredFrame& front = *new LayeredFrame(nullptr, "layered");
  Picture back_picture = Background();
  Picture front_picture = Foreground();
  Scene() {
    ShowAt(back, back_picture, kBackX, kBackY);
    ShowAt(front, front_picture, kFrontX, kFrontY, kOpacity);
  }
  ~Scene() {
    front.Destroy();
    back.Destroy();
    Settle();
  }
  // Ten rows change on the shown window: a band of opaque colour on the
  // left and nothing on the right, pushed as a partial update.
  void ChangeTenRows() {
    for (int y = 20; y < 30; ++y)
      for (int x = 0; x < kFrontW; ++x) front_picture.At(x, y) = x < kFrontW / 2 ? 0xFF3366CCu : 0u;
    front.Push(front_picture.View(), wxPoint(kFrontX, kFrontY), kOpacity, RowRange{20, 10});
  }
  std::uint32_t BackAt(int screen_x, int screen_y) const {
    return back_picture.At(screen_x - kBackX, screen_y - kBackY) & 0xFFFFFF;
  }
};

// Compares the screen around the layered window with `expected` (screen
// coordinates to 0x00RRGGBB), retrying while the compositor catches up.
template <typename Expected>
void ExpectScreen(Expected expected) {
  constexpr int kX = kFrontX - 4, kY = kFrontY - 4, kW = kFrontW + 8, kH = kFrontH + 8;
  int bad = 0, first_x = 0, first_y = 0;
  std::uint32_t seen = 0, wanted = 0;
  for (int attempt = 0; attempt < 50; ++attempt) {
    Screenshot shot = TakeScreenshot(kX, kY, kW, kH);
    ASSERT_EQ(shot.width, kW) << "import failed";
    bad = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (!Near(shot.At(x, y), expected(kX + x, kY + y)) && bad++ == 0) {
          first_x = kX + x, first_y = kY + y, seen = shot.At(x, y), wanted = expected(kX + x, kY + y);
        }
    if (bad == 0) return;
  }
  ADD_FAILURE() << bad << " pixels differ; first at " << first_x << "," << first_y << ": screen " << std::hex << seen
                << ", expected " << wanted;
}

TEST(LayeredPictureTest, CompositedWindowBlendsOverWhatLiesBelow) {
  if (!ExpectCompositor()) GTEST_SKIP() << "needs a compositor";
  Scene scene;
  EXPECT_EQ(scene.front.surface_mode(), SurfaceMode::kComposited);

  auto expect_composition = [&] {
    // The same scene composed by pixman: background, then the picture
    // through a constant mask of the window's opacity, OVER.
    pixman_image_t* screen = pixman_image_create_bits(PIXMAN_x8r8g8b8, 1280, 1024, nullptr, 0);
    Picture back_top_down(kBackW, kBackH), front_top_down(kFrontW, kFrontH);
    for (int y = 0; y < kBackH; ++y)
      for (int x = 0; x < kBackW; ++x)
        back_top_down.pixels[static_cast<size_t>(y * kBackW + x)] = scene.back_picture.At(x, y);
    for (int y = 0; y < kFrontH; ++y)
      for (int x = 0; x < kFrontW; ++x)
        front_top_down.pixels[static_cast<size_t>(y * kFrontW + x)] = scene.front_picture.At(x, y);
    pixman_image_t* back =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, kBackW, kBackH, back_top_down.pixels.data(), kBackW * 4);
    pixman_image_t* front =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, kFrontW, kFrontH, front_top_down.pixels.data(), kFrontW * 4);
    pixman_color_t opacity{0, 0, 0, static_cast<std::uint16_t>(kOpacity * 257)};
    pixman_image_t* mask = pixman_image_create_solid_fill(&opacity);
    pixman_image_composite32(PIXMAN_OP_SRC, back, nullptr, screen, 0, 0, 0, 0, kBackX, kBackY, kBackW, kBackH);
    pixman_image_composite32(PIXMAN_OP_OVER, front, mask, screen, 0, 0, 0, 0, kFrontX, kFrontY, kFrontW, kFrontH);
    const std::uint32_t* composed = pixman_image_get_data(screen);
    ExpectScreen([&](int x, int y) { return composed[y * 1280 + x] & 0xFFFFFF; });
    for (pixman_image_t* image : {screen, back, front, mask}) pixman_image_unref(image);
  };
  expect_composition();
  scene.ChangeTenRows();
  expect_composition();
}

TEST(LayeredPictureTest, WithoutCompositorTheWindowIsCutToItsOpaquePixels) {
  if (ExpectCompositor()) GTEST_SKIP() << "needs a display without compositor";
  Scene scene;
  EXPECT_EQ(scene.front.surface_mode(), SurfaceMode::kShaped);
  auto expected = [&](int x, int y) {
    int fx = x - kFrontX, fy = y - kFrontY;
    if (fx < 0 || fy < 0 || fx >= kFrontW || fy >= kFrontH) return scene.BackAt(x, y);
    std::uint32_t shown = FoldAlpha(scene.front_picture.At(fx, fy), kOpacity);
    return (shown >> 24) >= 128 ? shown & 0xFFFFFF : scene.BackAt(x, y);
  };
  ExpectScreen(expected);
  // The outline follows the changed rows.
  scene.ChangeTenRows();
  ExpectScreen(expected);
}

}  // namespace
}  // namespace hlv::platform::testing
