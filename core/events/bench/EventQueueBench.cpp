// Queued delivery to the UI thread: events per second and the mean time
// from queueing to the handler, from 1 and 8 producer threads, against
// wxEvtHandler::CallAfter doing the same work.
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/init.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "../tests/TestHandler.h"
#include "helvar/EventManager.h"

using namespace Helvar;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kEvents = 20000;

struct StampedEvent : Event {
  StampedEvent() : Event(EVENT::TASK_DONE, 48), queued(Clock::now()) {}
  Clock::time_point queued;
};

struct Totals {
  int delivered = 0;
  double latencyNanos = 0;
  void Add(Clock::time_point queued) {
    ++delivered;
    latencyNanos += std::chrono::duration<double, std::nano>(Clock::now() - queued).count();
  }
};

// Runs `producers` threads that each call `queue` kEvents / producers times
// while this thread pumps until `totals` has seen them all.
template <typename Queue>
void Round(int producers, Totals& totals, Queue queue) {
  std::vector<std::thread> threads;
  for (int p = 0; p < producers; ++p)
    threads.emplace_back([&] {
      for (int i = 0; i < kEvents / producers; ++i) queue();
    });
  const int target = totals.delivered + kEvents / producers * producers;
  while (totals.delivered < target) wxAppConsole::GetInstance()->ProcessPendingEvents();
  for (auto& t : threads) t.join();
}

void Report(benchmark::State& state, const Totals& totals) {
  state.SetItemsProcessed(totals.delivered);
  state.counters["latency_us"] = totals.latencyNanos / totals.delivered / 1000.0;
}

void BM_EventManagerQueue(benchmark::State& state) {
  EventManager manager;
  Totals totals;
  auto* handler = new test::TestHandler([&](Event& e) {
    totals.Add(static_cast<StampedEvent&>(e).queued);
    return S_OK;
  });
  for (auto _ : state) Round(static_cast<int>(state.range(0)), totals, [&] { manager.QueueEvent(handler, new StampedEvent); });
  Report(state, totals);
  handler->Release();
}

void BM_WxCallAfter(benchmark::State& state) {
  wxEvtHandler target;
  Totals totals;
  for (auto _ : state)
    Round(static_cast<int>(state.range(0)), totals, [&] {
      target.CallAfter([&totals, queued = Clock::now()] { totals.Add(queued); });
    });
  Report(state, totals);
}

BENCHMARK(BM_EventManagerQueue)->Arg(1)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WxCallAfter)->Arg(1)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  wxInitializer wx;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
