// CPU time of the hook thread while the pointer storms over the screen
// (10,000 moves through XTest), beside a thread that watches the same
// storm with raw motion selected, as a hook following the pointer would
// have to. Counters: clock ticks of each thread per storm (from
// /proc/self/task/TID/stat); the hook's goal is at most one.
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>
#include <benchmark/benchmark.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <wx/app.h>
#include <wx/init.h>

#include "platform/gesture/GestureHook.h"
#include "platform/threads/ThreadId.h"

namespace hlv::platform {
namespace {

constexpr int kMoves = 10000;

// utime + stime of one thread of this process, in clock ticks.
long ThreadTicks(int tid) {
  std::ifstream in("/proc/self/task/" + std::to_string(tid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The name in parentheses may hold blanks: count fields after it.
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  long utime = 0, stime = 0;
  for (int index = 3; fields >> field; ++index) {
    if (index == 14) utime = std::stol(field);
    if (index == 15) {
      stime = std::stol(field);
      break;
    }
  }
  return utime + stime;
}

// The design not taken: raw motion and buttons on a connection of its own,
// every event read.
class MotionWatcher {
 public:
  MotionWatcher() : display_(XOpenDisplay(nullptr)) {
    int event = 0, error = 0;
    XQueryExtension(display_, "XInputExtension", &opcode_, &event, &error);
    int major = 2, minor = 0;
    XIQueryVersion(display_, &major, &minor);
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_RawMotion);
    XISetMask(bits, XI_RawButtonPress);
    XISetMask(bits, XI_RawButtonRelease);
    XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof bits), bits};
    XISelectEvents(display_, DefaultRootWindow(display_), &mask, 1);
    XSync(display_, False);
    thread_ = std::thread([this] { Run(); });
  }
  ~MotionWatcher() {
    stop_ = true;
    thread_.join();
    XCloseDisplay(display_);
  }
  int ThreadId() const { return tid_.load(); }
  int Releases() const { return releases_.load(); }

 private:
  void Run() {
    tid_ = static_cast<int>(CurrentThreadId());
    pollfd fd{ConnectionNumber(display_), POLLIN, 0};
    while (!stop_) {
      while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.xcookie.type == GenericEvent && event.xcookie.extension == opcode_ &&
            XGetEventData(display_, &event.xcookie)) {
          if (event.xcookie.evtype == XI_RawButtonRelease) ++releases_;
          XFreeEventData(display_, &event.xcookie);
        }
      }
      poll(&fd, 1, 50);
    }
  }

  Display* display_;
  int opcode_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> tid_{0};
  std::atomic<int> releases_{0};
  std::thread thread_;
};

// One storm, then a middle click the watcher must see: everything the storm
// sent it has been read by then.
template <class Releases>
void Storm(Display* input, Releases releases) {
  const int before = releases();
  for (int i = 0; i < kMoves; ++i) XTestFakeMotionEvent(input, -1, (i * 7) % 1000, (i * 3) % 700, CurrentTime);
  XTestFakeButtonEvent(input, 2, True, CurrentTime);
  XTestFakeButtonEvent(input, 2, False, CurrentTime);
  XSync(input, False);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (releases() == before && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Waits for the watching thread to begin, then measures its clock ticks
// over one storm per iteration.
template <class Tid, class Releases>
void MeasureStorms(benchmark::State& state, Tid tid, Releases releases) {
  while (tid() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  Display* input = XOpenDisplay(nullptr);
  long ticks = 0;
  for (auto _ : state) {
    const long before = ThreadTicks(tid());
    Storm(input, releases);
    ticks += ThreadTicks(tid()) - before;
  }
  state.counters["thread_ticks_per_storm"] =
      benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kAvgIterations);
  XCloseDisplay(input);
}

void BM_HookThreadDuringStorm(benchmark::State& state) {
  std::atomic<int> releases{0};
  GestureHook hook;
  if (!hook.Start([&](const RawButton& button) { releases += !button.press; })) {
    state.SkipWithError("the hook did not start");
    return;
  }
  // It connects on its own thread: counted once it watches.
  MeasureStorms(state, [&] { return hook.Watching() ? hook.ThreadId() : 0; }, [&] { return releases.load(); });
  hook.Stop(10000);
}
BENCHMARK(BM_HookThreadDuringStorm)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RawMotionWatcherDuringStorm_Reference(benchmark::State& state) {
  MotionWatcher watcher;
  MeasureStorms(state, [&] { return watcher.ThreadId(); }, [&] { return watcher.Releases(); });
}
BENCHMARK(BM_RawMotionWatcherDuringStorm_Reference)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace hlv::platform

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  wxApp::SetInstance(new wxApp());
  if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  wxEntryCleanup();
  return 0;
}
