// Renderer thread <-> loop thread: one round trip's latency and the
// throughput of 10,000 closures, each beside a plain mutex + condition
// variable queue doing the same hand-over between two threads.
#include "cef/cef_task.h"
#include "cef/renderer_thread.h"
#include "src/loop_thread.h"

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace {

constexpr int kClosures = 10000;

// The renderer thread (this thread) and the loop thread, made once.
struct Threads {
  RendererThread renderer{"", nullptr};
  LoopThread loop_thread;
};

Threads& Shared() {
  static Threads* threads = new Threads;
  return *threads;
}

// Sends count closures to the loop thread; each posts its completion back
// to the renderer thread; returns once all completions ran.
void RoundTrips(int count) {
  Threads& threads = Shared();
  int completed = 0;
  threads.renderer.HoldOpen();
  for (int i = 0; i < count; ++i) {
    PostToLoopThread(base::Bind([&threads, &completed, count] {
      CefPostTask(TID_RENDERER, base::Bind([&threads, &completed, count] {
                    if (++completed == count) {
                      threads.renderer.ReleaseHold();
                      threads.renderer.Quit();
                    }
                  }));
    }));
  }
  threads.renderer.Run();
}

void BM_LoopThreadRoundTrip(benchmark::State& state) {
  for (auto _ : state) RoundTrips(1);
}
BENCHMARK(BM_LoopThreadRoundTrip)->UseRealTime();

void BM_LoopThreadThroughput(benchmark::State& state) {
  for (auto _ : state) RoundTrips(kClosures);
  state.SetItemsProcessed(state.iterations() * kClosures);
}
BENCHMARK(BM_LoopThreadThroughput)->UseRealTime()->Unit(benchmark::kMillisecond);

// The reference: a worker thread fed through a mutex + condition variable
// queue, answering through a second one.
class BlockingQueue {
 public:
  void Push(std::function<void()> item) {
    {
      std::lock_guard<std::mutex> guard(lock_);
      items_.push_back(std::move(item));
    }
    ready_.notify_one();
  }
  std::function<void()> Pop() {
    std::unique_lock<std::mutex> guard(lock_);
    ready_.wait(guard, [this] { return !items_.empty(); });
    std::function<void()> item = std::move(items_.front());
    items_.pop_front();
    return item;
  }

 private:
  std::mutex lock_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> items_;
};

struct Reference {
  Reference() : worker([this] {
    for (;;) {
      std::function<void()> item = to_worker.Pop();
      if (!item) return;
      item();
    }
  }) {}
  ~Reference() {
    to_worker.Push(nullptr);
    worker.join();
  }
  void RoundTrips(int count) {
    for (int i = 0; i < count; ++i)
      to_worker.Push([this] { back.Push([] {}); });
    for (int i = 0; i < count; ++i) back.Pop()();
  }
  BlockingQueue to_worker, back;
  std::thread worker;
};

void BM_ReferenceMutexQueueRoundTrip(benchmark::State& state) {
  Reference reference;
  for (auto _ : state) reference.RoundTrips(1);
}
BENCHMARK(BM_ReferenceMutexQueueRoundTrip)->UseRealTime();

void BM_ReferenceMutexQueueThroughput(benchmark::State& state) {
  Reference reference;
  for (auto _ : state) reference.RoundTrips(kClosures);
  state.SetItemsProcessed(state.iterations() * kClosures);
}
BENCHMARK(BM_ReferenceMutexQueueThroughput)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
