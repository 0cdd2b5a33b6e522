// One tick of an opening 350 x 350 message box on a hand-driven animator
// clock: the steps (horizontal scale, alpha, band height), the paint of the
// bands when the height moved, the stretch into the scaled canvas and the
// push; beside a raw shared-memory put of the same size. Each iteration is
// one 10 ms tick of the opening in order; when the opening is over it starts
// again, untimed and its allocations not counted. "paints" counts band
// paints per tick, "allocs" heap allocations per tick.
#include <benchmark/benchmark.h>
#include <wx/app.h>

#include <cstdint>

#include "helvar/ui/BoxBase.h"
#include "helvar/ui/TimerListener.h"
#include "helvar/ui/ViewEvents.h"
#include "helvar/ui/Window.h"
#include "platform/window/bench/BenchDisplay.h"
#include "platform/window/bench/CountedAllocations.h"
#include "ui/animator/AnimatorClock.h"

namespace Helvar {
namespace UI {
namespace {

constexpr int SIDE = 350, TOP = 40, BOTTOM = 40, MIDDLE = SIDE - TOP - BOTTOM;
constexpr UINT WM_SHOWWINDOW = 24;

std::uint32_t g_clock = 1000;
std::uint32_t Clock() { return g_clock; }

// Three opaque bands: light, mid and dark grey.
Bitmap Bands() {
  Bitmap bitmap(SIDE, SIDE);
  for (int y = 0; y < SIDE; ++y)
    for (int x = 0; x < SIDE; ++x)
      bitmap.GetPixels()[std::size_t(SIDE - 1 - y) * SIDE + x] =
          y < TOP ? 0xFFC0C0C0u : y < TOP + MIDDLE ? 0xFF808080u : 0xFF404040u;
  return bitmap;
}

class Box final : public BoxBase {
 public:
  Box() : BoxBase(nullptr, TOP, MIDDLE, BOTTOM, Size{SIDE, SIDE}, 0) { SetBackground(Bands()); }
  HLVRESULT HandleEvent(Event& event) override {
    if (event.type == VIEW_EVENT::PAINT) ++paints;
    return BoxBase::HandleEvent(event);
  }
  // Starts the opening again, as showing the window does.
  void Reopen() { GetWindow()->ProcessMessage(WM_SHOWWINDOW, 1, 0); }
  long paints = 0;
};

// A shown box on the hand-driven clock, for the whole run.
Box& TheBox() {
  static Box* box = [] {
    SetAnimatorTickSource(&Clock);
    new AnimatorTimer;  // the animators' timer, driven by hand below
    auto* made = new Box;
    made->GetWindow()->Show(true);
    return made;
  }();
  return *box;
}

// What the animation timer and the event loop do in one tick.
void Tick(Window& window) {
  g_clock += AnimatorTimer::INTERVAL_MS;
  AnimatorTimer::GetInstance()->Notify();
  window.Update();  // the bands, when the height moved, stretched and pushed
  window.ProcessMessage(Window::UPDATE_WINDOW_MESSAGE, 0, 0);  // scale and alpha alone
}

void BM_RawShmPut350(benchmark::State& state) {
  hlv::platform::bench::RawPut raw(*TheBox().GetWindow()->GetHandle(), SIDE, SIDE);
  for (auto _ : state) raw.Put();
}

void BM_BoxOpeningTick(benchmark::State& state) {
  Box& box = TheBox();
  Window& window = *box.GetWindow();
  const long paints = box.paints;
  long untimed = 0;
  const long before = hlv::platform::bench::Allocations();
  for (auto _ : state) {
    if (box.GetAnimateState() == BoxBase::IDLE) {
      const long restart = hlv::platform::bench::Allocations();
      state.PauseTiming();
      box.Reopen();
      state.ResumeTiming();
      untimed += hlv::platform::bench::Allocations() - restart;
    }
    Tick(window);
  }
  hlv::platform::bench::CountAllocations(state, before + untimed);
  state.counters["paints"] = benchmark::Counter(static_cast<double>(box.paints - paints), benchmark::Counter::kAvgIterations);
  wxTheApp->ProcessPendingEvents();
}

BENCHMARK(BM_RawShmPut350)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoxOpeningTick)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace UI
}  // namespace Helvar

int main(int argc, char** argv) { return hlv::platform::bench::RunOnPrivateDisplay(argc, argv, HLV_SOURCE_DIR); }
