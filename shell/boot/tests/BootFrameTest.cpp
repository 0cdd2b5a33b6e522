// The animation's frames on llvmpipe without a display: nothing shows at
// 0 ms, the backdrop and the streaks when fully visible, stereo code 3's
// letterbox bars black at the frame's alpha, and the one-pass colour fringe
// equal, pixel for pixel, to its three sprite draws of one channel each.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "helvar/Core.h"
#include "shell/boot/BootFringe.h"
#include "shell/boot/BootRenderer.h"
#include "shell/boot/BootTimeline.h"
#include "shell/engine/RenderEngineGL.h"
#include "shell/engine/Sprite.h"
#include "shell/engine/gl/GlColourWrites.h"

namespace Helvar {
namespace {

constexpr int kWidth = 320, kHeight = 240;

class BootFrameTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("LP_NUM_THREADS", "2", 0);
    DynamicLibraryManager::Initial();
  }
  void SetUp() override {
    hlv::platform::GlContextStatus status = hlv::platform::GlContextStatus::kNoEgl;
    device_ = UI::GlDevice::Create(UI::RenderEngineGL::ProcLoader(), 0, &status);
    ASSERT_NE(device_, nullptr) << "no GL device";
  }
  void TearDown() override {
    if (device_) device_->Release();
  }
  std::unique_ptr<BootRenderer> Renderer(int stereo) {
    BootRandom random(12345);
    return BootRenderer::Create(device_, kWidth, kHeight, stereo, BuildMeshes(MakeParticles(random)));
  }
  static std::uint32_t At(const std::vector<std::uint32_t>& bottomUp, int x, int y) {
    return bottomUp[static_cast<size_t>((kHeight - 1 - y) * kWidth + x)];
  }

  UI::GlDevice* device_ = nullptr;
};

TEST_F(BootFrameTest, NothingShowsAtTheStartAndThePaleBackdropWithStreaksLater) {
  std::unique_ptr<BootRenderer> renderer = Renderer(0);
  ASSERT_TRUE(renderer);
  renderer->Draw(BootTimeline::CameraTime(0), 0);
  for (std::uint32_t pixel : renderer->ReadShown()) ASSERT_EQ(pixel, 0u) << "a pixel shows at 0 ms";

  renderer->Draw(BootTimeline::CameraTime(2000), 255);
  const std::vector<std::uint32_t>& shown = renderer->ReadShown();
  int opaque = 0, coloured = 0;
  for (std::uint32_t pixel : shown) {
    opaque += (pixel >> 24) == 0xFF ? 1 : 0;
    const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    coloured += std::max({r, g, b}) - std::min({r, g, b}) > 40 ? 1 : 0;
  }
  // The fringe's alpha pass lies one pixel right and down: the top row and
  // the left column stay clear.
  EXPECT_EQ(opaque, (kWidth - 1) * (kHeight - 1)) << "the backdrop covers the screen";
  EXPECT_GT(coloured, 50) << "streaks";
  // The backdrop is pale: white in the middle, a light grey at the corners.
  EXPECT_GE((At(shown, 2, 2) >> 8) & 0xFF, 0xB0u);
}

TEST_F(BootFrameTest, LetterboxedStereoLeavesBlackBarsAtTheFramesAlpha) {
  std::unique_ptr<BootRenderer> renderer = Renderer(3);
  ASSERT_TRUE(renderer);
  ASSERT_EQ(renderer->stereo(), 3);
  renderer->Draw(BootTimeline::CameraTime(2000), 0x80);
  const std::vector<std::uint32_t>& shown = renderer->ReadShown();
  for (int x = 2; x < kWidth - 2; x += 7) {
    for (int y : {2, kHeight / 4 - 2, kHeight - kHeight / 4 + 1, kHeight - 3}) {
      ASSERT_EQ(At(shown, x, y), 0x80000000u) << x << ", " << y;
    }
  }
  EXPECT_NE(At(shown, kWidth / 4, kHeight / 2), 0x80000000u) << "the picture between the bars";
}

// The frame drawn while the Kickoff plays (to get the shaders built) leaves
// a trail; cleared, the first frame shown is the one a fresh renderer
// draws. The plain window's opaque frames show it.
TEST_F(BootFrameTest, AClearedTrailKeepsNothingOfTheFramesBefore) {
  std::unique_ptr<BootRenderer> fresh = Renderer(0), warmed = Renderer(0);
  ASSERT_TRUE(fresh && warmed);
  const auto draw = [](BootRenderer& renderer, std::int64_t elapsed) {
    renderer.Draw(BootTimeline::CameraTime(elapsed), BootTimeline::FrameAlpha(elapsed, false));
    return renderer.ReadShown();
  };
  const std::vector<std::uint32_t> before = draw(*warmed, 0);
  warmed->ClearTrail();
  EXPECT_EQ(draw(*warmed, 0), draw(*fresh, 0));
  EXPECT_NE(draw(*fresh, 0), before) << "the trail left by a frame shows in the next";
}

// The fringe of a picture of varied texels, at sizes even and odd, faded
// and not, against the sprite drawing it three times with one channel's
// writes each (the half-pixel red shift is the rasteriser's own rounding).
TEST_F(BootFrameTest, TheOnePassFringeEqualsItsThreeChannelDraws) {
  const UI::GlApi& gl = device_->gl();
  std::unique_ptr<BootFringe> fringe = BootFringe::Create(device_);
  ASSERT_TRUE(fringe);
  UI::ISprite* sprite = nullptr;
  ASSERT_EQ(UI::CreateSprite(device_, &sprite), S_OK);
  struct Case {
    std::uint32_t width, height, colour;
  };
  for (const Case& c : {Case{64, 48, 0xFFFFFFFFu}, Case{101, 67, 0x80808080u}, Case{320, 240, 0xFFFFFFFFu}}) {
    const std::string name = std::to_string(c.width) + "x" + std::to_string(c.height);
    std::unique_ptr<UI::GlRenderTexture> frame(UI::GlRenderTexture::Create(device_, c.width, c.height, true)),
        oneDraw(UI::GlRenderTexture::Create(device_, c.width, c.height, true)),
        threeDraws(UI::GlRenderTexture::Create(device_, c.width, c.height, true));
    ASSERT_TRUE(frame && oneDraw && threeDraws) << name;
    std::vector<std::uint32_t> texels(std::size_t{c.width} * c.height);
    std::uint32_t state = 12345;
    for (std::uint32_t& texel : texels) texel = state = state * 1664525u + 1013904223u;
    frame->texture()->Update(texels.data());

    gl.Enable(GL_DEPTH_TEST);
    gl.DepthFunc(GL_LEQUAL);
    gl.Enable(GL_BLEND);
    gl.BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl.Enable(GL_CULL_FACE);
    oneDraw->Bind();
    gl.ClearColor(0, 0, 0, 0);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    fringe->Draw(*frame, c.colour);
    threeDraws->Bind();
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    sprite->Begin(0);
    UI::DrawFringePasses(gl, [&](std::uint32_t channels) {
      const float offset = channels == UI::kWriteRed ? -0.5f : channels == UI::kWriteBlue ? 0.0f : 1.0f;
      const UI::Vector3F at{offset, offset, 0};
      sprite->Draw(frame->texture(), nullptr, nullptr, &at, c.colour);
    });
    sprite->End();

    std::vector<std::uint32_t> one(texels.size()), three(texels.size());
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, oneDraw->framebuffer());
    gl.ReadPixels(0, 0, c.width, c.height, GL_RGBA, GL_UNSIGNED_BYTE, one.data());
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, threeDraws->framebuffer());
    gl.ReadPixels(0, 0, c.width, c.height, GL_RGBA, GL_UNSIGNED_BYTE, three.data());
    std::size_t differing = 0, coloured = 0;
    for (std::size_t i = 0; i < one.size(); ++i) {
      differing += one[i] != three[i] ? 1 : 0;
      coloured += (three[i] & 0xFF00FF) != 0 ? 1 : 0;
    }
    EXPECT_EQ(differing, 0u) << name;
    EXPECT_GT(coloured, one.size() / 2) << name << ": the three draws drew nothing";
  }
  sprite->Release();
}

}  // namespace
}  // namespace Helvar
