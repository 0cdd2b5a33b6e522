// The animation's frames on llvmpipe without a display: nothing shows at
// 0 ms, the backdrop and the streaks when fully visible, and stereo code
// 3's letterbox bars black at the frame's alpha.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "helvar/Core.h"
#include "shell/boot/BootRenderer.h"
#include "shell/boot/BootTimeline.h"
#include "shell/engine/RenderEngineGL.h"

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

}  // namespace
}  // namespace Helvar
