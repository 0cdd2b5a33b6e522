// One animation tick of each pop-up on a hand-driven clock, beside a raw
// shared-memory put of the same size: the overlay's pop-in (400 x 200,
// alpha, both scales, the stretch into the scaled canvas and the push) and
// the bubble's breathing (56 x 56, alpha only). Each iteration is one 10 ms
// tick, the event loop's pass that delivers the windows' posted updates
// included; when a pop-in is over the next one starts, untimed and its
// allocations not counted. "allocs" counts heap allocations per tick.
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/filename.h>
#include <wx/image.h>

#include <cstdint>

#include "helvar/INotification.h"
#include "helvar/ui/NotifyIcon.h"
#include "helvar/ui/TimerListener.h"
#include "helvar/ui/Window.h"
#include "platform/window/bench/BenchDisplay.h"
#include "platform/window/bench/CountedAllocations.h"
#include "shell/overlay/StaticObject.h"
#include "shell/popups/ProgramPictures.h"
#include "ui/animator/AnimatorClock.h"

namespace Helvar {
namespace UI {
namespace {

std::uint32_t g_clock = 1000;
std::uint32_t Clock() { return g_clock; }

void WritePicture(const wxString& folder, const wxString& relative, int width, int height) {
  wxImage image(width, height);
  image.SetRGB(wxRect(0, 0, width, height), 0x30, 0x70, 0xB0);
  wxFileName::Mkdir(wxFileName(folder + "/" + relative).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
  image.SaveFile(folder + "/" + relative, wxBITMAP_TYPE_PNG);
}

// The program folder with the pictures, the driven clock and the timer,
// once for the run.
void Prepare() {
  static const bool done = [] {
    wxImage::AddHandler(new wxPNGHandler);
    const wxString folder = wxFileName::CreateTempFileName("hlv-popups") + ".d";
    WritePicture(folder, "Images/etc/welcome.png", 400, 200);
    WritePicture(folder, "Images/background/notify.png", 56, 56);
    SetProgramFolderForTesting(folder);
    SetAnimatorTickSource(&Clock);
    new AnimatorTimer;  // the animators' timer, driven by hand below
    return true;
  }();
  (void)done;
}

// What the animation timer and the event loop do in one tick: the steps
// change the window, whose posted update and paint then run.
void Tick() {
  g_clock += AnimatorTimer::INTERVAL_MS;
  AnimatorTimer::GetInstance()->Notify();
  hlv::platform::bench::RunReadyEvents();
}

// The animators joined the timer, which started it: the ticks are the
// benchmark's alone.
void StopRealTimer() { AnimatorTimer::GetInstance()->Stop(); }

// Pops the overlay in again from its start; what the show itself left to
// the event loop (its restacking) runs here, not in the first tick.
void Restart(StaticObject& overlay) {
  overlay.GetWindow()->Show(false);
  overlay.Show(StaticObject::SPLASH);
  hlv::platform::bench::RunReadyEvents();
  StopRealTimer();
}

StaticObject& TheOverlay() {
  static StaticObject* overlay = [] {
    Prepare();
    auto* made = new StaticObject(nullptr);
    made->Show(StaticObject::SPLASH);
    StopRealTimer();
    // One whole pop-in first: the buffers of the growing picture have
    // grown to their largest, as for every pop-in after the program's first.
    while (made->GetState() == StaticObject::SHOWING) Tick();
    Restart(*made);
    return made;
  }();
  return *overlay;
}

class Silent final : public INotification {
 public:
  HLVRESULT QueryInterface(const UID&, void** out) override {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  std::uint32_t AddRef() override { return 2; }
  std::uint32_t Release() override { return 1; }
  HLVRESULT OnShow(Window*, wxString*, Bitmap*) override { return S_OK; }
  HLVRESULT OnClick() override { return 1; }
};

NotifyIcon& TheBubble() {
  static NotifyIcon* bubble = [] {
    Prepare();
    NotifyIcon::Initial();
    static Silent notification;
    NotifyIcon::GetInstance()->Queue(&notification);
    hlv::platform::bench::RunReadyEvents();
    StopRealTimer();
    return NotifyIcon::GetInstance();
  }();
  return *bubble;
}

void BM_RawShmPut400x200(benchmark::State& state) {
  hlv::platform::bench::RawPut raw(*TheOverlay().GetWindow()->GetHandle(), 400, 200);
  for (auto _ : state) raw.Put();
}

void BM_OverlayPopInTick(benchmark::State& state) {
  StaticObject& overlay = TheOverlay();
  long untimed = 0;
  const long before = hlv::platform::bench::Allocations();
  for (auto _ : state) {
    if (overlay.GetState() != StaticObject::SHOWING) {
      const long restart = hlv::platform::bench::Allocations();
      state.PauseTiming();
      Restart(overlay);
      state.ResumeTiming();
      untimed += hlv::platform::bench::Allocations() - restart;
    }
    Tick();
  }
  hlv::platform::bench::CountAllocations(state, before + untimed);
}

void BM_RawShmPut56(benchmark::State& state) {
  hlv::platform::bench::RawPut raw(*TheBubble().GetWindow()->GetHandle(), 56, 56);
  for (auto _ : state) raw.Put();
}

void BM_BubbleBreathingTick(benchmark::State& state) {
  TheBubble();
  const long before = hlv::platform::bench::Allocations();
  for (auto _ : state) Tick();
  hlv::platform::bench::CountAllocations(state, before);
}

BENCHMARK(BM_RawShmPut400x200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OverlayPopInTick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawShmPut56)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BubbleBreathingTick)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace UI
}  // namespace Helvar

int main(int argc, char** argv) { return hlv::platform::bench::RunOnPrivateDisplay(argc, argv, HLV_SOURCE_DIR); }
