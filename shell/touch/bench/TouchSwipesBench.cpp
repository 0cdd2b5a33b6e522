// The touch service's work per raw event (frame assembly, conversion to
// screen pixels, the swipe tracker) over a recorded stream of two-finger
// swipes, beside the bare tracker over the same frames already in pixels.
// Counter "allocs": heap allocations per frame; the goal is 0 for both.
#include <X11/extensions/XInput2.h>
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "platform/touch/TouchFrames.h"
#include "platform/window/bench/CountedAllocations.h"
#include "shell/touch/TouchConversion.h"
#include "shell/touch/TouchSwipes.h"

namespace {

using hlv::platform::ScreenGeometry;

const ScreenGeometry kScreen{1920, 1080, 0};

// One raw event with its own mask and values.
struct Recorded {
  std::array<unsigned char, 1> mask{};
  std::array<double, 2> values{};
  XIRawEvent raw{};
};

// Swipes of two fingers down the middle of the screen, 30 moves each, as a
// 0-65535 digitizer reports them.
std::vector<Recorded> RecordSwipes(int swipes) {
  std::vector<Recorded> events;
  events.reserve(static_cast<size_t>(swipes) * 64);
  const auto add = [&](int type, int touch, double x, double y) {
    Recorded& event = events.emplace_back();
    event.raw.evtype = type;
    event.raw.deviceid = 2;
    event.raw.sourceid = 6;
    event.raw.detail = touch;
    if (type != XI_RawTouchEnd) {
      XISetMask(event.mask.data(), 0);
      XISetMask(event.mask.data(), 1);
      event.values = {x, y};
    }
  };
  for (int swipe = 0; swipe < swipes; ++swipe) {
    add(XI_RawTouchBegin, 1, 30000, 10000);
    add(XI_RawTouchBegin, 2, 34000, 10000);
    for (int move = 1; move <= 30; ++move) {
      add(XI_RawTouchUpdate, 1, 30000, 10000 + move * 1500);
      add(XI_RawTouchUpdate, 2, 34000, 10000 + move * 1500);
    }
    add(XI_RawTouchEnd, 1, 0, 0);
    add(XI_RawTouchEnd, 2, 0, 0);
  }
  // The records have their final addresses now.
  for (Recorded& event : events) {
    event.raw.valuators.mask_len = static_cast<int>(event.mask.size());
    event.raw.valuators.mask = event.mask.data();
    event.raw.valuators.values = event.values.data();
  }
  return events;
}

void BM_AssembleConvertTrack(benchmark::State& state) {
  const std::vector<Recorded> events = RecordSwipes(16);
  hlv::platform::TouchFrameAssembler frames(
      [](int) { return hlv::platform::DigitizerAxes{0, 1, 0, 65535, 0, 65535}; });
  Helvar::TouchSwipes swipes;
  // One pass to let the buffers grow to the stream's most touches.
  for (const Recorded& event : events)
    if (const auto* frame = frames.Apply(event.raw)) swipes.Feed(*frame, kScreen);
  size_t next = 0;
  int recognised = 0;
  const long before = hlv::platform::bench::Allocations();
  for (auto _ : state) {
    if (const auto* frame = frames.Apply(events[next].raw)) recognised += swipes.Feed(*frame, kScreen) ? 1 : 0;
    next = next + 1 == events.size() ? 0 : next + 1;
  }
  hlv::platform::bench::CountAllocations(state, before);
  state.counters["swipes"] = recognised;
}
BENCHMARK(BM_AssembleConvertTrack);

void BM_BareTracker(benchmark::State& state) {
  // The same stream as frames in pixels.
  const std::vector<Recorded> events = RecordSwipes(16);
  hlv::platform::TouchFrameAssembler frames(
      [](int) { return hlv::platform::DigitizerAxes{0, 1, 0, 65535, 0, 65535}; });
  std::vector<std::vector<Helvar::UI::Point>> pixels;
  for (const Recorded& event : events)
    if (const auto* frame = frames.Apply(event.raw)) Helvar::ConvertTouches(*frame, kScreen, pixels.emplace_back());
  Helvar::TouchTracker tracker;
  size_t next = 0;
  int recognised = 0;
  const long before = hlv::platform::bench::Allocations();
  for (auto _ : state) {
    const auto& contacts = pixels[next];
    recognised += tracker.Track(static_cast<int>(contacts.size()), contacts, kScreen.width, kScreen.height) ? 1 : 0;
    next = next + 1 == pixels.size() ? 0 : next + 1;
  }
  hlv::platform::bench::CountAllocations(state, before);
  state.counters["swipes"] = recognised;
}
BENCHMARK(BM_BareTracker);

}  // namespace

BENCHMARK_MAIN();
