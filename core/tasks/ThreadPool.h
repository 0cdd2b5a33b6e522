#pragma once
// A small elastic thread pool: one worker per hardware thread stays; while
// every worker is busy and work waits, one more starts per injection
// interval (up to a cap), so a burst of short jobs does not flood the
// process with threads and blocked jobs cannot starve the rest; extras that
// find no work for a while end themselves. Workers are detached and share
// the queue with the pool through a reference-counted state, so the pool
// never has to kill or block forever on a thread.
#include <chrono>
#include <functional>
#include <memory>

namespace Helvar {

class ThreadPool {
 public:
  struct Limits {
    unsigned steady;                   // workers that never retire
    unsigned max;                      // hard cap on live workers
    std::chrono::milliseconds retire;  // idle time after which an extra ends
    std::chrono::milliseconds drain;   // how long the destructor waits for work to end
    std::chrono::milliseconds inject;  // how long work waits for a busy pool before one more worker starts
  };
  static Limits DefaultLimits();

  explicit ThreadPool(const Limits& limits = DefaultLimits());
  // Queued jobs still run. Waits up to `drain` for the workers to finish,
  // then logs and leaves the rest to end on their own.
  ~ThreadPool();
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;

  // Any thread. False when the pool is shutting down or no worker could be
  // started; the job is then not queued.
  bool Submit(std::function<void()> job);

  unsigned LiveWorkers() const;

 private:
  struct State;
  static void WorkerLoop(std::shared_ptr<State> state);
  static void WatchLoop(std::shared_ptr<State> state);
  static bool StartWorker(const std::shared_ptr<State>& state);

  std::shared_ptr<State> state_;
};

}  // namespace Helvar
