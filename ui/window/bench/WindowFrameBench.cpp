// One animation tick of a full-screen 2D window: a fade step (SetAlpha, the
// update message, the push) and a scale step (stretch into the scaled
// canvas, the push), at 1080p and 4K, beside a raw shared-memory put of the
// same size. Each frame includes the event loop's pass that delivers the
// posted update. "allocs" counts heap allocations per frame.
#include <benchmark/benchmark.h>
#include <wx/app.h>

#include "helvar/ui/View.h"
#include "helvar/ui/Window.h"
#include "platform/window/bench/BenchDisplay.h"
#include "platform/window/bench/CountedAllocations.h"
#include "ui/window/WindowImpl.h"

namespace Helvar {
namespace UI {
namespace {

Size SizeOf(const benchmark::State& state) { return state.range(0) == 1080 ? Size{1920, 1080} : Size{3840, 2160}; }

// A shown full-screen window with a painted content view.
Window* FullScreen(Size size) {
  static Window* window = nullptr;
  if (window) {
    Size now;
    window->GetSize(now);
    if (now == size) return window;
    window->SetScale(Vector3T<float>{1, 1, 1});
    window->SetSize(size);
    window->Update();
    return window;
  }
  window = Window::CreateInstance(nullptr, Point{0, 0}, size, L"bench", &HLV_MODULE);
  View* view = View::CreateInstance(Rect{0, 0, size.width, size.height}, L"content", 0, nullptr, &HLV_MODULE);
  view->SetBackground(Color(0x30, 0x60, 0x90, 0xE0));
  window->SetContentView(view, true);
  view->Release();
  window->Show(true);
  return window;
}

// The event loop's pass that follows a change: the window's posted update
// message applies it.
void Tick() { hlv::platform::bench::RunReadyEvents(); }

void BM_RawShmPut(benchmark::State& state) {
  const Size size = SizeOf(state);
  hlv::platform::bench::RawPut raw(*FullScreen(size)->GetImplWindow(), size.width, size.height);
  for (auto _ : state) raw.Put();
}

void BM_FadeTick(benchmark::State& state) {
  Window* window = FullScreen(SizeOf(state));
  window->SetScale(Vector3T<float>{1, 1, 1});
  Tick();
  std::uint8_t alpha = 200;
  const long before = hlv::platform::bench::Allocations();
  for (auto _ : state) {
    alpha = alpha == 200 ? 201 : 200;
    window->SetAlpha(alpha);
    Tick();
  }
  hlv::platform::bench::CountAllocations(state, before);
}

void BM_ScaleTick(benchmark::State& state) {
  Window* window = FullScreen(SizeOf(state));
  float scale = 0.95f;
  window->SetScale(Vector3T<float>{scale, scale, 1});
  Tick();
  const long before = hlv::platform::bench::Allocations();
  for (auto _ : state) {
    scale = scale == 0.95f ? 0.9f : 0.95f;
    window->SetScale(Vector3T<float>{scale, scale, 1});
    Tick();
  }
  hlv::platform::bench::CountAllocations(state, before);
}

BENCHMARK(BM_RawShmPut)->Arg(1080)->Arg(2160)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FadeTick)->Arg(1080)->Arg(2160)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScaleTick)->Arg(1080)->Arg(2160)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace UI
}  // namespace Helvar

int main(int argc, char** argv) { return hlv::platform::bench::RunOnPrivateDisplay(argc, argv, HLV_SOURCE_DIR); }
