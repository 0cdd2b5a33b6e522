// The boot animation's frames as glscene scenes, from the seed 12345:
// boot-350, boot-700, boot-2000 and boot-3325 as the layered window shows
// them that many milliseconds after it appeared, boot-anaglyph at 2000 ms in
// red and cyan. Each is the last of five frames 16 ms apart, so that the
// trail of the frames before shows in it.
#include <algorithm>
#include <cstdint>
#include <memory>

#include "shell/boot/BootRenderer.h"
#include "shell/boot/BootTimeline.h"
#include "shell/engine/RenderEngineGL.h"
#include "shell/engine/tools/Scenes.h"

namespace Helvar {
namespace {

constexpr std::uint32_t kSeed = 12345;
constexpr std::int64_t kFrameMs = 16;

UI::FrameScene BootScene(std::int64_t elapsedMs, int stereo) {
  return [elapsedMs, stereo](std::uint32_t width, std::uint32_t height, UI::ScenePicture& picture) {
    hlv::platform::GlContextStatus status = hlv::platform::GlContextStatus::kNoEgl;
    UI::GlDevice* device = UI::GlDevice::Create(UI::RenderEngineGL::ProcLoader(), 0, &status);
    if (!device) return false;
    BootRandom random(kSeed);
    std::unique_ptr<BootRenderer> renderer = BootRenderer::Create(
        device, static_cast<int>(width), static_cast<int>(height), stereo, BuildMeshes(MakeParticles(random)));
    device->Release();  // the renderer holds it
    if (!renderer) return false;
    for (std::int64_t e = std::max<std::int64_t>(0, elapsedMs - 4 * kFrameMs); e <= elapsedMs; e += kFrameMs)
      renderer->Draw(BootTimeline::CameraTime(e), BootTimeline::FrameAlpha(e, true));
    const std::vector<std::uint32_t>& bottomUp = renderer->ReadShown();
    picture.width = width;
    picture.height = height;
    picture.pixels.resize(bottomUp.size());
    for (std::uint32_t y = 0; y < height; ++y)
      std::copy_n(bottomUp.begin() + std::size_t{height - 1 - y} * width, width,
                  picture.pixels.begin() + std::size_t{y} * width);
    return true;
  };
}

[[maybe_unused]] const bool kAdded = UI::AddFrameScene("boot-350", BootScene(350, 0)) &&
                                     UI::AddFrameScene("boot-700", BootScene(700, 0)) &&
                                     UI::AddFrameScene("boot-2000", BootScene(2000, 0)) &&
                                     UI::AddFrameScene("boot-3325", BootScene(3325, 0)) &&
                                     UI::AddFrameScene("boot-anaglyph", BootScene(2000, 4));

}  // namespace
}  // namespace Helvar
