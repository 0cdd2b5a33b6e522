// One tick of the launcher's show (the background fade) and of its hide (the
// slide of its windows and the fade) on a shown launcher, at 1080p and 4K,
// beside a raw shared-memory put of the same size. Each iteration is one
// 10 ms step of the animation, going round its duration. "allocs" counts
// heap allocations per tick.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "core/sound/tests/MemoryConfig.h"
#include "helvar/CoreSettings.h"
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
  const long before = hlv::platform::bench::Allocations();
  for (auto _ : state) {
    step(launcher, elapsed);
    elapsed = (elapsed + AnimatorTimer::INTERVAL_MS) % duration;
  }
  hlv::platform::bench::CountAllocations(state, before);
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

BENCHMARK(BM_RawShmPut)->Apply(Sizes);
BENCHMARK(BM_LauncherShowTick)->Apply(Sizes);
BENCHMARK(BM_LauncherHideTick)->Apply(Sizes);

}  // namespace
}  // namespace UI
}  // namespace Helvar

int main(int argc, char** argv) { return hlv::platform::bench::RunOnPrivateDisplay(argc, argv, HLV_SOURCE_DIR); }
