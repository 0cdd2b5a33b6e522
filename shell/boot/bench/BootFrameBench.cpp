// The boot animation's frame on llvmpipe, as its thread makes one: the
// drawing (finished) and the read-back of the shown picture timed apart, at
// 720p and 1080p, fully visible (2000 ms) and fading in (350 ms), beside a
// frame that only clears its target and reads it back at the same size,
// measured in the same run (the floor any frame of that size costs; the
// ratio to it is a counter). llvmpipe reads LP_NUM_THREADS once per
// process: 2 unless the environment says otherwise, the two cores the
// program bench pins the program to.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>

#include "helvar/Core.h"
#include "shell/boot/BootRenderer.h"
#include "shell/boot/BootTimeline.h"
#include "shell/engine/RenderEngineGL.h"
#include "shell/engine/bench/FrameTiming.h"
#include "shell/engine/gl/GlRenderTexture.h"

namespace Helvar {
namespace {

using Clock = std::chrono::steady_clock;

UI::GlDevice* Device() {
  static UI::GlDevice* device = [] {
    setenv("LP_NUM_THREADS", "2", 0);
    DynamicLibraryManager::Initial();
    hlv::platform::GlContextStatus status = hlv::platform::GlContextStatus::kNoEgl;
    return UI::GlDevice::Create(UI::RenderEngineGL::ProcLoader(), 0, &status);
  }();
  return device;
}

std::unique_ptr<BootRenderer> Renderer(int height) {
  UI::GlDevice* device = Device();
  if (!device || !device->MakeCurrent()) return nullptr;
  BootRandom random(12345);
  return BootRenderer::Create(device, height * 16 / 9, height, 0, BuildMeshes(MakeParticles(random)));
}

// Milliseconds of the clear-only frame by height, for the ratios.
std::map<int, double>& ClearFrameMs() {
  static std::map<int, double> times;
  return times;
}

void BM_ClearAndReadBack(benchmark::State& state) {
  const int height = static_cast<int>(state.range(0));
  UI::GlDevice* device = Device();
  std::unique_ptr<UI::GlRenderTexture> target(
      device ? UI::GlRenderTexture::Create(device, height * 16 / 9, height, true) : nullptr);
  if (!target) return state.SkipWithError("no GL device");
  const UI::GlApi& gl = device->gl();
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(height * 16 / 9) * height);
  double seconds = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    target->Bind();
    gl.ClearColor(0, 0, 0, 0);
    gl.ClearDepth(1.0);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl.ReadPixels(0, 0, height * 16 / 9, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    benchmark::DoNotOptimize(pixels.data());
    seconds += std::chrono::duration<double>(Clock::now() - start).count();
  }
  ClearFrameMs()[height] = seconds * 1000 / static_cast<double>(state.iterations());
}

void BM_BootFrame(benchmark::State& state) {
  const int height = static_cast<int>(state.range(0));
  const std::int64_t elapsed = state.range(1);
  std::unique_ptr<BootRenderer> renderer = Renderer(height);
  if (!renderer) return state.SkipWithError("no renderer");
  const UI::GlApi& gl = Device()->gl();
  const double ms = UI::TimeFrames(
      state,
      [&] {
        renderer->Draw(BootTimeline::CameraTime(elapsed), BootTimeline::FrameAlpha(elapsed, true));
        gl.Finish();
      },
      [&] { benchmark::DoNotOptimize(renderer->ReadShown().data()); });
  const auto clear = ClearFrameMs().find(height);
  if (clear != ClearFrameMs().end() && clear->second > 0) state.counters["x_clear"] = ms / clear->second;
}

BENCHMARK(BM_ClearAndReadBack)->Arg(720)->Arg(1080)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BootFrame)
    ->Args({720, 2000})
    ->Args({1080, 2000})
    ->Args({1080, 350})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace Helvar

BENCHMARK_MAIN();
