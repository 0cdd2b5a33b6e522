// One tick of a 2D display-space slide: 20 menu windows moved by the
// slide's offset in one batch (no pixels, one flush), beside one push of a
// full 1920 x 1080 launcher frame. A tick must stay far below the push and
// inside the 4 ms of a frame.
#include <benchmark/benchmark.h>
#include <wx/app.h>

#include <cstdint>
#include <vector>

#include "helvar/ui/View.h"
#include "helvar/ui/Window.h"
#include "platform/window/LayeredFrame.h"
#include "platform/window/bench/BenchDisplay.h"
#include "shell/displayspace/DisplaySpace.h"

namespace Helvar {
namespace UI {
namespace {

constexpr int kWindows = 20;
constexpr int kWidth = 1920, kHeight = 1080;

std::vector<Window*>& MenuWindows() {
  static std::vector<Window*> windows = [] {
    std::vector<Window*> made;
    for (int i = 0; i < kWindows; ++i) {
      Window* window = Window::CreateInstance(nullptr, Point{40 + 90 * (i % 10), 100 + 120 * (i / 10)}, Size{80, 100},
                                              L"menu", &HLV_MODULE);
      View* view = View::CreateInstance(Rect{0, 0, 80, 100}, L"content", 0, nullptr, &HLV_MODULE);
      view->SetBackground(Color(0x40, 0x80, 0xC0));
      window->SetContentView(view, true);
      view->Release();
      window->Show(true);
      made.push_back(window);
    }
    wxTheApp->ProcessPendingEvents();
    return made;
  }();
  return windows;
}

void BM_FullScreenPush1080(benchmark::State& state) {
  static auto* frame = new hlv::platform::LayeredFrame(nullptr, "frame");
  std::vector<std::uint32_t> pixels(std::size_t(kWidth) * kHeight, 0x80204080u);
  const hlv::platform::PixelView view{pixels.data(), kWidth, kHeight, kWidth * 4};
  frame->Push(view, wxPoint(0, 0), 255);
  frame->Show(true);
  for (auto _ : state) frame->Push(view, wxPoint(0, 0), 255);
}

void BM_SlideTick20Windows(benchmark::State& state) {
  const std::vector<Window*>& windows = MenuWindows();
  // The request of a menu 10 px past the right edge, eased over the ticks
  // as the launcher's slide does; the offset only has to change each tick.
  Rect space{0, 0, kWidth, kHeight};
  const DisplaySlide slide = RequestDisplaySpace(space, Rect{0, 0, kWidth, kHeight}, Rect{1820, 0, 110, 50}, 1.0);
  int tick = 0;
  for (auto _ : state) {
    const int offset = slide.from + (slide.to - slide.from) * (tick++ % 40) / 40;
    WindowMoveBatch batch;
    for (Window* window : windows) window->DeferWindowOffset(&batch, Point{offset, 0});
  }
}

BENCHMARK(BM_FullScreenPush1080)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SlideTick20Windows)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace UI
}  // namespace Helvar

int main(int argc, char** argv) { return hlv::platform::bench::RunOnPrivateDisplay(argc, argv, HLV_SOURCE_DIR); }
