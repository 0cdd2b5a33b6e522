// One tick of the launcher's show (the background fade) and of its hide (the
// slide of its windows and the fade) on a shown launcher, at 1080p and 4K,
// beside a raw shared-memory put of the same size. Each iteration is one
// 10 ms step of the animation, going round its duration. "allocs" counts
// heap allocations per tick.
// Then the 3D launcher (mode 3) on llvmpipe with two threads: one frame of a
// menu-like tree (every window painted again, Render, read-back, push) at
// 720p and 1080p with the default features, beside a clear-only frame (the
// windows hidden: an empty list, the same read-back and push).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <vector>

#include "core/sound/tests/MemoryConfig.h"
#include "helvar/Core.h"
#include "helvar/CoreSettings.h"
#include "helvar/ui/View.h"
#include "helvar/ui/Window.h"
#include "helvar/ui/TimerListener.h"
#include "platform/window/bench/BenchDisplay.h"
#include "platform/window/bench/CountedAllocations.h"
#include "shell/desktop/Launcher.h"
#include "shell/desktop/LauncherAnimations.h"
#include "ui/animator/AnimatorClock.h"

namespace Helvar {
namespace UI {

// The canvas size a benchmark row needs on the one private display.
class LauncherTestAccess {
 public:
  static bool Resize(Launcher& launcher, const Size& size) { return launcher.ResizeCanvas(size); }
};

namespace {

std::uint32_t g_clock = 1000;
std::uint32_t Clock() { return g_clock; }

// The launcher, configured as the 2D launcher and shown, for the whole run.
Launcher& TheLauncher() {
  static Launcher* launcher = [] {
    SetAnimatorTickSource(&Clock);
    new AnimatorTimer;  // driven by hand
    Launcher::Initial();
    Launcher* made = Launcher::GetInstance();
    Helvar::test::MemoryConfig config;
    CoreSettings::Appearance::LaunchMode.Write(config, false);
    made->Config(config);
    made->ShowLauncher(true);
    for (int tick = 0; tick < 100 && made->GetState() != Launcher::IDLE; ++tick) {
      g_clock += AnimatorTimer::INTERVAL_MS;
      AnimatorTimer::GetInstance()->Notify();
    }
    return made;
  }();
  return *launcher;
}

Size RowSize(const benchmark::State& state) {
  return Size{static_cast<std::int32_t>(state.range(0)), static_cast<std::int32_t>(state.range(1))};
}

void BM_RawShmPut(benchmark::State& state) {
  const Size size = RowSize(state);
  hlv::platform::bench::RawPut raw(TheLauncher(), size.width, size.height);
  for (auto _ : state) raw.Put();
}

// Runs `step` at each 10 ms point of `duration`, round and round.
template <class Step>
void Ticks(benchmark::State& state, std::uint32_t duration, Step step) {
  Launcher& launcher = TheLauncher();
  if (!LauncherTestAccess::Resize(launcher, RowSize(state))) {
    state.SkipWithError("the canvas cannot take the size");
    return;
  }
  std::uint32_t elapsed = 0;
  std::int64_t pushed = 0;
  const long before = hlv::platform::bench::Allocations();
  for (auto _ : state) {
    const std::uint64_t picture = launcher.PictureSerial();
    step(launcher, elapsed);
    pushed += launcher.PictureSerial() != picture;
    elapsed = (elapsed + AnimatorTimer::INTERVAL_MS) % duration;
  }
  // A tick whose push was refused costs next to nothing: a row of those
  // would pass for a fast push.
  if (pushed == 0) return state.SkipWithError("no tick pushed a picture");
  hlv::platform::bench::CountAllocations(state, before);
  state.counters["pushes/tick"] = static_cast<double>(pushed) / static_cast<double>(state.iterations());
}

void BM_LauncherShowTick(benchmark::State& state) {
  Ticks(state, 250, [](Launcher& launcher, std::uint32_t elapsed) {
    LauncherSteps::FadeAnimate fade(250, 0, 150, &launcher);
    fade.Update(elapsed);
  });
}

void BM_LauncherHideTick(benchmark::State& state) {
  const int width = RowSize(state).width;
  Ticks(state, 400, [width](Launcher& launcher, std::uint32_t elapsed) {
    LauncherSteps::SlideAnimate slide(400, Point{0, 0}, Point{-width / 2, 0}, &launcher);
    LauncherSteps::FadeAnimate fade(400, 150, 0, &launcher);
    slide.Update(elapsed);
    fade.Update(elapsed);
  });
}

void Sizes(benchmark::internal::Benchmark* bench) {
  bench->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);
}

// The launcher in mode 3 at the row's size with a menu-like tree: a column
// of eight items beside an information panel. Null when the engine is
// missing.
std::vector<Window*>* SceneTree(const Size& size) {
  static std::vector<Window*> tree;
  Launcher& launcher = TheLauncher();
  if (launcher.GetMode() != Launcher::SCENE_LAYERED) {
    setenv("LP_NUM_THREADS", "2", 0);
    DynamicLibraryManager::Initial();
    if (!launcher.SwitchMode(Launcher::SCENE_LAYERED, 0)) return nullptr;
    for (int item = 0; item < 8; ++item)
      tree.push_back(Window::CreateInstance(launcher.GetRootWindow(), Point{200, 120 + item * 70}, Size{360, 64},
                                            L"item", &HLV_MODULE));
    tree.push_back(Window::CreateInstance(launcher.GetRootWindow(), Point{580, 120}, Size{420, 540}, L"panel",
                                          &HLV_MODULE));
    for (Window* window : tree) {
      if (!window) return nullptr;
      Size own;
      window->GetSize(own);
      View* view = View::CreateInstance(Rect{0, 0, own.width, own.height}, L"body", 0, nullptr, &HLV_MODULE);
      view->SetBackground(Color{0xE0D8DCE4u});
      window->SetContentView(view, true);
      view->Release();
      window->Show(true);
    }
  }
  RenderEngine* engine = RenderEngine::GetInstance();
  if (!engine || !LauncherTestAccess::Resize(launcher, size) ||
      !engine->Resize(0, 0, static_cast<std::uint32_t>(size.width), static_cast<std::uint32_t>(size.height)))
    return nullptr;
  return &tree;
}

std::map<std::int64_t, double>& ClearFrameMs() {
  static std::map<std::int64_t, double> times;
  return times;
}

void SceneFrames(benchmark::State& state, bool shown) {
  const Size size = RowSize(state);
  std::vector<Window*>* tree = SceneTree(size);
  RenderEngine* engine = RenderEngine::GetInstance();
  if (!tree || !engine) return state.SkipWithError("no render engine");
  for (Window* window : *tree) window->Show(shown);
  Launcher& launcher = TheLauncher();
  for (auto _ : state) {
    for (Window* window : *tree) window->Invalidate();
    launcher.RenderLauncher(*engine, Launcher::SCENE_LAYERED);
  }
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_SceneClearFrame(benchmark::State& state) {
  const auto start = std::chrono::steady_clock::now();
  SceneFrames(state, false);
  if (state.iterations())
    ClearFrameMs()[state.range(1)] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
        static_cast<double>(state.iterations());
}

void BM_SceneMenuFrame(benchmark::State& state) {
  const auto start = std::chrono::steady_clock::now();
  SceneFrames(state, true);
  const auto clear = ClearFrameMs().find(state.range(1));
  if (state.iterations() && clear != ClearFrameMs().end() && clear->second > 0)
    state.counters["x_clear"] = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
                                static_cast<double>(state.iterations()) / clear->second;
}

void SceneSizes(benchmark::internal::Benchmark* bench) {
  bench->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_RawShmPut)->Apply(Sizes);
BENCHMARK(BM_LauncherShowTick)->Apply(Sizes);
BENCHMARK(BM_LauncherHideTick)->Apply(Sizes);
BENCHMARK(BM_SceneClearFrame)->Apply(SceneSizes);
BENCHMARK(BM_SceneMenuFrame)->Apply(SceneSizes);

}  // namespace
}  // namespace UI
}  // namespace Helvar

int main(int argc, char** argv) { return hlv::platform::bench::RunOnPrivateDisplay(argc, argv, HLV_SOURCE_DIR); }
