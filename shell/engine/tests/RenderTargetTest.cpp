// The pieces that draw into textures and compose targets: render textures
// seen through the sprite, colour writes by the picture's channel names,
// copies and the side-by-side halves.
#include <memory>
#include <vector>

#include "shell/engine/gl/GlBlit.h"
#include "shell/engine/gl/GlColourWrites.h"
#include "shell/engine/gl/GlRenderTexture.h"
#include "shell/engine/gl/GlTarget.h"
#include "shell/engine/tests/EngineTestSupport.h"

namespace Helvar {
namespace UI {
namespace {

using testing::EngineTest;
using testing::MakeEngine;

constexpr std::uint32_t kWidth = 64, kHeight = 32;

// Column c carries 4c in the red byte, row r (from the top) 8r in the green
// byte; `blue` tells the pictures apart.
std::uint32_t Code(std::uint32_t c, std::uint32_t r, std::uint32_t blue) {
  return 0xFF000000u | (c * 4 << 16) | (r * 8 << 8) | blue;
}

std::uint32_t Channel(std::uint32_t pixel, int shift) { return (pixel >> shift) & 0xFF; }

class RenderTargetTest : public EngineTest {
 protected:
  void SetUp() override {
    engine_ = MakeEngine(kWidth, kHeight);
    ASSERT_NE(engine_, nullptr);
    ASSERT_EQ(CreateSprite(device(), &sprite_), S_OK);
    frame_ = std::make_unique<GlTarget>(device());
    ASSERT_TRUE(frame_->Allocate(kWidth, kHeight));
  }
  void TearDown() override {
    frame_.reset();
    textures_.clear();
    if (sprite_) sprite_->Release();
    EngineTest::TearDown();
  }

  GlDevice* device() { return engine_->device(); }
  const GlApi& gl() { return device()->gl(); }

  // A render texture holding the code picture, drawn into it with the sprite.
  GlRenderTexture* CodedTarget(std::uint32_t blue) {
    std::vector<std::uint32_t> code(kWidth * kHeight);
    for (std::uint32_t r = 0; r < kHeight; ++r)
      for (std::uint32_t c = 0; c < kWidth; ++c) code[r * kWidth + c] = Code(c, r, blue);
    textures_.emplace_back(GlTexture::Create(device(), kWidth, kHeight, code.data()));
    GlRenderTexture* target = GlRenderTexture::Create(device(), kWidth, kHeight, true);
    if (!target || !textures_.back()) return nullptr;
    targets_.emplace_back(target);
    target->Bind();
    DrawWithSprite(textures_.back().get(), nullptr, {0, 0, 0});
    return target;
  }

  void DrawWithSprite(GlTexture* texture, const SpriteRect* source, Vector3F position) {
    ASSERT_EQ(sprite_->Begin(0), S_OK);
    ASSERT_EQ(sprite_->Draw(texture, source, nullptr, &position, 0xFFFFFFFFu), S_OK);
    ASSERT_EQ(sprite_->End(), S_OK);
  }

  void ClearFrame(std::uint32_t argb) {
    frame_->Bind();
    SetColourWrites(gl(), kWriteAll);
    device()->SetClearColour(argb);
    gl().Clear(GL_COLOR_BUFFER_BIT);
  }

  std::vector<std::uint32_t> ReadFrame() {
    std::vector<std::uint32_t> rows(kWidth * kHeight);
    EXPECT_TRUE(frame_->ReadBack(rows.data(), kWidth * 4));
    return rows;
  }

  RenderEngineGL* engine_ = nullptr;
  ISprite* sprite_ = nullptr;
  std::unique_ptr<GlTarget> frame_;
  std::vector<std::unique_ptr<GlTexture>> textures_;
  std::vector<std::unique_ptr<GlRenderTexture>> targets_;
};

TEST_F(RenderTargetTest, RenderedTextureShowsUprightThroughTheSprite) {
  GlRenderTexture* target = CodedTarget(0x80);
  ASSERT_NE(target, nullptr);
  EXPECT_TRUE(target->texture()->rendered());
  ClearFrame(0);
  DrawWithSprite(target->texture(), nullptr, {0, 0, 0});
  std::vector<std::uint32_t> rows = ReadFrame();
  for (std::uint32_t y = 0; y < kHeight; ++y)
    for (std::uint32_t x = 0; x < kWidth; ++x) ASSERT_EQ(rows[y * kWidth + x], Code(x, y, 0x80)) << x << "," << y;

  // A source rectangle counts rows from the picture's top as well.
  ClearFrame(0);
  const SpriteRect source{8, 4, 24, 12};
  DrawWithSprite(target->texture(), &source, {30, 20, 0});
  rows = ReadFrame();
  for (std::uint32_t y = 0; y < kHeight; ++y)
    for (std::uint32_t x = 0; x < kWidth; ++x) {
      const bool inside = x >= 30 && x < 46 && y >= 20 && y < 28;
      ASSERT_EQ(rows[y * kWidth + x], inside ? Code(x - 30 + 8, y - 20 + 4, 0x80) : 0u) << x << "," << y;
    }

  // A copy into another render texture keeps the orientation.
  std::unique_ptr<GlRenderTexture> copy(GlRenderTexture::Create(device(), kWidth, kHeight, false));
  ASSERT_NE(copy, nullptr);
  CopyFramebuffer(gl(), target->framebuffer(), copy->framebuffer(), kWidth, kHeight);
  ClearFrame(0);
  DrawWithSprite(copy->texture(), nullptr, {0, 0, 0});
  EXPECT_EQ(ReadFrame()[3 * kWidth + 5], Code(5, 3, 0x80));
}

TEST_F(RenderTargetTest, ColourWritesNameThePicturesChannels) {
  const struct {
    std::uint32_t channels;
    std::uint32_t expected;
  } cases[] = {
      {kWriteRed, 0x00FF0000u},           {kWriteBlue, 0x000000FFu},
      {kWriteGreen | kWriteAlpha, 0xFF00FF00u}, {kWriteRed | kWriteAlpha, 0xFFFF0000u},
      {kWriteGreen | kWriteBlue | kWriteAlpha, 0xFF00FFFFu}, {kWriteAll, 0xFFFFFFFFu},
  };
  for (const auto& c : cases) {
    ClearFrame(0);
    SetColourWrites(gl(), c.channels);
    device()->SetClearColour(0xFFFFFFFFu);
    gl().Clear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(ReadFrame()[0], c.expected) << "channels " << c.channels;
  }

  // The passes come in their order and leave every channel written.
  std::vector<std::uint32_t> seen;
  DrawFringePasses(gl(), [&](std::uint32_t channels) { seen.push_back(channels); });
  EXPECT_EQ(seen, (std::vector<std::uint32_t>{kWriteRed, kWriteBlue, kWriteGreen | kWriteAlpha}));
  GLboolean mask[4] = {};
  gl().GetBooleanv(GL_COLOR_WRITEMASK, mask);
  EXPECT_TRUE(mask[0] && mask[1] && mask[2] && mask[3]);
  ClearFrame(0);
  DrawAnaglyphPasses(gl(), [&](bool left) {
    device()->SetClearColour(left ? 0xFFFFFFFFu : 0xFF808080u);
    gl().Clear(GL_COLOR_BUFFER_BIT);
  });
  EXPECT_EQ(ReadFrame()[0], 0xFFFF8080u) << "red from the left eye, green and blue from the right";
  gl().GetBooleanv(GL_COLOR_WRITEMASK, mask);
  EXPECT_TRUE(mask[0] && mask[1] && mask[2] && mask[3]);
}

TEST_F(RenderTargetTest, HalvesFollowTheirLayout) {
  GlRenderTexture* left = CodedTarget(0x40);
  GlRenderTexture* right = CodedTarget(0xC0);
  ASSERT_TRUE(left && right);
  // The picture's pixel (x, y) as (source column, source row, which eye),
  // with columns and rows as the layout maps them; a negative column is the
  // letterbox's clear colour.
  const HalfLayout layouts[] = {HalfLayout::kCropped, HalfLayout::kSqueezed, HalfLayout::kLetterboxed};
  for (const HalfLayout layout : layouts) {
    SCOPED_TRACE(static_cast<int>(layout));
    ClearFrame(0xFF102030u);
    ComposeHalves(*device(), left->framebuffer(), right->framebuffer(), frame_->framebuffer(), kWidth, kHeight,
                  layout, GL_NEAREST, 0x80000000u);
    const std::vector<std::uint32_t> rows = ReadFrame();
    for (std::uint32_t y = 0; y < kHeight; ++y) {
      for (std::uint32_t x = 0; x < kWidth; ++x) {
        const std::uint32_t pixel = rows[y * kWidth + x];
        const std::uint32_t blue = x < kWidth / 2 ? 0x40 : 0xC0;
        const std::uint32_t inHalf = x % (kWidth / 2);
        if (layout == HalfLayout::kCropped) {
          ASSERT_EQ(pixel, Code(inHalf + kWidth / 4, y, blue)) << x << "," << y;
          continue;
        }
        if (layout == HalfLayout::kLetterboxed && (y < kHeight / 4 || y >= kHeight - kHeight / 4)) {
          ASSERT_EQ(pixel, 0x80000000u) << x << "," << y;
          continue;
        }
        // Linear: the mean of source columns 2x and 2x + 1 (and of two rows
        // when the band squeezes them too).
        const double red = 8.0 * inHalf + 2;
        const double green = layout == HalfLayout::kSqueezed ? 8.0 * y : 16.0 * (y - kHeight / 4) + 4;
        ASSERT_NEAR(Channel(pixel, 16), red, 1.0) << x << "," << y;
        ASSERT_NEAR(Channel(pixel, 8), green, 1.0) << x << "," << y;
        ASSERT_EQ(Channel(pixel, 0), blue) << x << "," << y;
      }
    }
  }
}

}  // namespace
}  // namespace UI
}  // namespace Helvar
