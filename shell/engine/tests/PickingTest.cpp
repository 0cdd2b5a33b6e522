// Picking against the rasteriser: the texel a pick ray finds is the texel
// the engine drew at that pixel. Also the orientation of the read-back and
// the hit rule.
#include <random>

#include "shell/engine/RayHitObject.h"
#include "shell/engine/tests/EngineTestSupport.h"

namespace Helvar {
namespace UI {
namespace {

using testing::EngineTest;
using testing::MakeEngine;
using testing::Picture;
using testing::RenderAndRead;

using PickingTest = EngineTest;

constexpr std::uint32_t kMarker = 0xFFFF0000u;
constexpr std::uint32_t kPlain = 0xFF0000FFu;

TEST_F(PickingTest, ThePictureTopLeftReadsBackFirst) {
  // The camera's distance follows the viewport height (a screen-sized
  // viewport shows one world unit per pixel or so); at this size a window
  // of the viewport's size covers all of it.
  RenderEngineGL* engine = MakeEngine(640, 360);
  ASSERT_NE(engine, nullptr);
  RenderObject* object = engine->CreateObject(640, 360);
  ASSERT_NE(object, nullptr);
  // Toolkit rows are bottom-up: the picture's top-left quarter is the upper
  // half of the rows, left half of the columns.
  std::vector<std::uint32_t> pixels(640 * 360, kPlain);
  for (std::uint32_t row = 180; row < 360; ++row)
    for (std::uint32_t column = 0; column < 320; ++column) pixels[row * 640 + column] = kMarker;
  ASSERT_TRUE(engine->UpdateObject(object, pixels.data(), 640, 360, false));
  ASSERT_TRUE(engine->SetObjectPosition(object, {0, 0, 0}));
  const Picture picture = RenderAndRead(*engine, {object});
  ASSERT_EQ(picture.width, 640u);
  EXPECT_EQ(picture.At(0, 0), kMarker);
  EXPECT_EQ(picture.At(639, 0), kPlain);
  EXPECT_EQ(picture.At(0, 359), kPlain);
  EXPECT_EQ(picture.At(639, 359), kPlain);
  delete object;
}

TEST_F(PickingTest, ClearColourReadsBackAsSet) {
  RenderEngineGL* engine = MakeEngine(64, 32);
  ASSERT_NE(engine, nullptr);
  for (std::uint32_t colour : {0xFF102030u, 0x80402000u, 0u}) {
    engine->SetBackgroundColor(colour);
    const Picture picture = RenderAndRead(*engine, {});
    ASSERT_EQ(picture.pixels.size(), 64u * 32);
    EXPECT_EQ(picture.At(0, 0), colour) << std::hex << colour;
    EXPECT_EQ(picture.At(63, 31), colour) << std::hex << colour;
  }
}

// A UV code: texel column c in the red byte, row r in the green byte.
std::vector<std::uint32_t> UvCode(std::uint32_t size) {
  std::vector<std::uint32_t> pixels(size * size);
  for (std::uint32_t r = 0; r < size; ++r)
    for (std::uint32_t c = 0; c < size; ++c) pixels[r * size + c] = 0xFF000000u | (c << 16) | (r << 8) | 0x80u;
  return pixels;
}

bool OnPatch(std::uint32_t pixel) { return (pixel & 0xFFu) == 0x80u; }

TEST_F(PickingTest, PickedTexelIsTheDrawnTexel) {
  constexpr std::uint32_t kSize = 128;
  RenderEngineGL* engine = MakeEngine(640, 480);
  ASSERT_NE(engine, nullptr);
  RenderObject* object = engine->CreateObject(kSize, kSize);
  ASSERT_NE(object, nullptr);
  const std::vector<std::uint32_t> code = UvCode(kSize);
  ASSERT_TRUE(engine->UpdateObject(object, code.data(), kSize, kSize, false));
  ASSERT_TRUE(engine->SetObjectTransform(object, true, 0xFFFFFFFFu, {230, 160, -40}, {0.3f, -0.4f, 0.2f},
                                         {1.2f, 0.9f, 1}));
  engine->SetCamera({12, -8, 30}, {0.05f, 0.1f, 0.03f});
  const Picture picture = RenderAndRead(*engine, {object});

  // Points whose 5 x 5 neighbourhood lies wholly on or off the patch: the
  // ray passes a pixel's corner, the rasteriser samples its centre.
  auto settled = [&](std::uint32_t x, std::uint32_t y) {
    const bool on = OnPatch(picture.At(x, y));
    for (std::uint32_t dy = y - 2; dy <= y + 2; ++dy)
      for (std::uint32_t dx = x - 2; dx <= x + 2; ++dx)
        if (OnPatch(picture.At(dx, dy)) != on) return false;
    return true;
  };
  std::mt19937 random(33);
  int hits = 0, misses = 0;
  for (int tried = 0; hits + misses < 100 && tried < 10000; ++tried) {
    const auto x = std::uniform_int_distribution<std::uint32_t>(2, 637)(random);
    const auto y = std::uniform_int_distribution<std::uint32_t>(2, 477)(random);
    if (!settled(x, y)) continue;
    const std::uint32_t pixel = picture.At(x, y);
    if (!OnPatch(pixel) && misses >= 30) continue;  // most points go to the patch
    Vector origin{}, far{};
    ASSERT_TRUE(engine->GetPickRay(object, static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), origin, far));
    float u = -1, v = -1;
    const bool hit = RayHitObject(engine, object, origin, far, &u, &v);
    ASSERT_EQ(hit, OnPatch(pixel)) << "pixel " << x << "," << y;
    if (!hit) {
      ++misses;
      continue;
    }
    ++hits;
    const double column = (pixel >> 16) & 0xFF, row = (pixel >> 8) & 0xFF;
    EXPECT_NEAR(u * kSize, column + 0.5, 1.0) << "pixel " << x << "," << y;
    EXPECT_NEAR(v * kSize, row + 0.5, 1.0) << "pixel " << x << "," << y;
  }
  EXPECT_EQ(hits + misses, 100);
  EXPECT_GE(misses, 10);
  delete object;
}

TEST_F(PickingTest, PickRayBoundsAndTheHemisphere) {
  RenderEngineGL* engine = MakeEngine(320, 240);
  ASSERT_NE(engine, nullptr);
  RenderObject* sphere = engine->GetPickingSphere();
  Vector origin{}, far{};
  EXPECT_TRUE(engine->GetPickRay(sphere, 320, 240, origin, far));
  EXPECT_FALSE(engine->GetPickRay(sphere, 321, 0, origin, far));
  EXPECT_FALSE(engine->GetPickRay(sphere, 0, 241, origin, far));
  // Anywhere on screen the ray meets the hemisphere behind every window.
  float u = -1, v = -1;
  for (std::int32_t x : {0, 160, 320}) {
    for (std::int32_t y : {0, 120, 240}) {
      ASSERT_TRUE(engine->GetPickRay(sphere, x, y, origin, far));
      EXPECT_TRUE(RayHitObject(engine, sphere, origin, far, &u, &v)) << x << "," << y;
    }
  }
}

TEST_F(PickingTest, HitNeedsAVisiblyOpaqueTexel) {
  RenderEngineGL* engine = MakeEngine(32, 32);
  ASSERT_NE(engine, nullptr);
  RenderObject* object = engine->CreateObject(4, 2);
  ASSERT_NE(object, nullptr);
  // Row 0: alpha 255, 128, 127, 0; row 1 all 1.
  const std::uint32_t pixels[8] = {0xFF000000u, 0x80000000u, 0x7F000000u, 0,
                                   0x01000000u, 0x01000000u, 0x01000000u, 0x01000000u};
  ASSERT_TRUE(engine->UpdateObject(object, pixels, 4, 2, false));
  const struct {
    std::uint32_t colour;
    std::int32_t x, y;
    bool hit;
  } cases[] = {
      {0x01FFFFFFu, 0, 0, false},  // 1 x 255 < 256
      {0x02FFFFFFu, 1, 0, true},   // 2 x 128 = 256
      {0x02FFFFFFu, 2, 0, false},  // 2 x 127
      {0xFFFFFFFFu, 3, 0, false},  // transparent texel
      {0xFFFFFFFFu, 0, 1, false},  // 255 x 1
      {0xFFFFFFFFu, 0, 0, true},
      {0xFFFFFFFFu, 4, 0, false},  // past the texture
      {0xFFFFFFFFu, 0, 2, false},
      {0xFFFFFFFFu, -1, 0, false},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(engine->SetObjectColor(object, c.colour));
    EXPECT_EQ(engine->HitTest(object, c.x, c.y), c.hit) << std::hex << c.colour << " at " << std::dec << c.x << ","
                                                         << c.y;
  }
  EXPECT_FALSE(engine->HitTest(engine->GetPickingSphere(), 0, 0)) << "no texture, no hit";
  delete object;
}

}  // namespace
}  // namespace UI
}  // namespace Helvar
