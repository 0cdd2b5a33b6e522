// Task round trip: queue, run on a pool thread, handler on the UI thread,
// for 10,000 tiny tasks; against GLib's GThreadPool with g_idle_add doing
// the same round trip.
#include <benchmark/benchmark.h>
#include <glib.h>
#include <wx/app.h>
#include <wx/init.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "../../events/tests/TestHandler.h"
#include "helvar/EventManager.h"
#include "core/object/tests/RefCountedStub.h"
#include "helvar/TaskManager.h"

using namespace Helvar;

namespace {

// Tasks per benchmark iteration; both benchmarks use the same count, so their items-per-second
// figures compare directly.
constexpr int kTasks = 10000;

// Does no work, so the measured time is that of queueing, thread hand-over and delivery. One
// instance is queued for every round trip.
class TinyTask final : public stubs::RefCountedStub<IRunnable> {
 public:
  HLVRESULT Run(IUnknown*) override { return 1; }

 private:
};

void BM_TaskManagerRoundTrip(benchmark::State& state) {
  TaskManager& tasks = *TaskManager::INSTANCE.load();
  auto* task = new TinyTask;
  // A plain int is enough: the handler runs on this thread, inside ProcessPendingEvents.
  int done = 0;
  auto* handler = new test::TestHandler([&](Event&) {
    ++done;
    return S_OK;
  });
  for (auto _ : state) {
    done = 0;
    for (int i = 0; i < kTasks; ++i) tasks.QueueTask(task, handler, nullptr, 0);
    while (done < kTasks) wxAppConsole::GetInstance()->ProcessPendingEvents();
  }
  state.SetItemsProcessed(state.iterations() * kTasks);
  task->Release();
  handler->Release();
}

struct GlibRound {
  std::atomic<int> done{0};
};

void BM_GThreadPoolIdleRoundTrip(benchmark::State& state) {
  GlibRound round;
  // Not exclusive, so GLib may share its threads between pools. The limit is the hardware thread
  // count, or 1 when that is reported as 0.
  GThreadPool* pool = g_thread_pool_new(
      [](gpointer, gpointer data) {
        g_idle_add(
            [](gpointer r) {
              ++static_cast<GlibRound*>(r)->done;
              return G_SOURCE_REMOVE;
            },
            data);
      },
      &round, static_cast<gint>(std::max(1u, std::thread::hardware_concurrency())), FALSE, nullptr);
  for (auto _ : state) {
    round.done = 0;
    // GLib does not accept a null task pointer, so 1 stands in; the callback ignores it and
    // reaches the round through the pool's user data.
    for (int i = 0; i < kTasks; ++i) g_thread_pool_push(pool, GINT_TO_POINTER(1), nullptr);
    while (round.done < kTasks) g_main_context_iteration(nullptr, TRUE);
  }
  state.SetItemsProcessed(state.iterations() * kTasks);
  g_thread_pool_free(pool, FALSE, TRUE);
}

// Wall-clock time, because most of the work happens on threads whose CPU time the benchmark thread
// would not show.
BENCHMARK(BM_TaskManagerRoundTrip)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GThreadPoolIdleRoundTrip)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  wxInitializer wx;
  EventManager::Initial();
  TaskManager::Initial();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  TaskManager::Cleanup();
  return 0;
}
