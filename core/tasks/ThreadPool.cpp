#include "ThreadPool.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

#include "core/crash/CrashReporter.h"
#include "helvar/Log.h"

namespace Helvar {

using Clock = std::chrono::steady_clock;

struct ThreadPool::State {
  explicit State(const Limits& limits) : limits(limits) {}

  struct Job {
    std::function<void()> run;
    Clock::time_point queued;
  };

  const Limits limits;
  std::mutex lock;
  std::condition_variable work;   // a job was queued or the pool stops
  std::condition_variable watch;  // wakes the watcher early when the pool stops
  std::condition_variable ended;  // a worker or the watcher ended
  std::deque<Job> jobs;
  unsigned live = 0;
  unsigned idle = 0;     // workers waiting for work
  unsigned wakeups = 0;  // of those, already sent for a queued job
  bool watching = false;
  bool stopping = false;
};

ThreadPool::Limits ThreadPool::DefaultLimits() {
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  return Limits{cores, std::max(cores, 64u), std::chrono::seconds(10), std::chrono::seconds(5),
                std::chrono::milliseconds(20)};
}

ThreadPool::ThreadPool(const Limits& limits) : state_(std::make_shared<State>(limits)) {}

ThreadPool::~ThreadPool() {
  std::unique_lock<std::mutex> guard(state_->lock);
  state_->stopping = true;
  state_->work.notify_all();
  state_->watch.notify_all();
  if (!state_->ended.wait_for(guard, state_->limits.drain,
                              [this] { return state_->live == 0 && !state_->watching; }))
    Log::GetInstance().Message(LOG::WARNING, Log::TAG_CORE,
                               L"Thread pool: %u worker(s) still busy, left to finish on their own.",
                               state_->live);
}

// Called with the lock held.
bool ThreadPool::StartWorker(const std::shared_ptr<State>& state) {
  try {
    std::thread(WorkerLoop, state).detach();
  } catch (const std::system_error&) {
    return false;
  }
  ++state->live;
  return true;
}

bool ThreadPool::Submit(std::function<void()> job) {
  std::lock_guard<std::mutex> guard(state_->lock);
  if (state_->stopping) return false;
  state_->jobs.push_back({std::move(job), Clock::now()});
  if (state_->idle > state_->wakeups) {
    ++state_->wakeups;
    state_->work.notify_one();
    return true;
  }
  if (state_->live < state_->limits.steady && StartWorker(state_)) return true;
  if (state_->live == 0) {
    state_->jobs.pop_back();
    return false;
  }
  if (!state_->watching && state_->live < state_->limits.max) {
    try {
      std::thread(WatchLoop, state_).detach();
      state_->watching = true;
    } catch (const std::system_error&) {
      // The busy workers will come back for the job.
    }
  }
  return true;
}

unsigned ThreadPool::LiveWorkers() const {
  std::lock_guard<std::mutex> guard(state_->lock);
  return state_->live;
}

// `hold` keeps the state alive after the pool is gone.
void ThreadPool::WorkerLoop(std::shared_ptr<State> hold) {
  // A crash in a task must reach the crash reporter even on a blown stack.
  CrashReporter::PrepareThread();
  State& state = *hold;
  std::unique_lock<std::mutex> guard(state.lock);
  for (;;) {
    while (state.jobs.empty() && !state.stopping) {
      ++state.idle;
      const auto called = [&] { return !state.jobs.empty() || state.stopping; };
      // Only an extra waits with a deadline: a steady worker that woke to
      // look at the clock would cost the idle program a wake-up per
      // interval and worker. Every extra goes idle while the count is above
      // the steady one, so the count comes back down to it.
      const bool extra = state.live > state.limits.steady;
      bool woken = true;
      if (extra)
        woken = state.work.wait_for(guard, state.limits.retire, called);
      else
        state.work.wait(guard, called);
      --state.idle;
      if (state.wakeups > 0) --state.wakeups;
      if (!woken && state.live > state.limits.steady) {
        --state.live;
        return;
      }
    }
    if (state.jobs.empty()) {  // stopping and drained
      --state.live;
      state.ended.notify_all();
      return;
    }
    std::function<void()> job = std::move(state.jobs.front().run);
    state.jobs.pop_front();
    guard.unlock();
    job();
    job = nullptr;
    guard.lock();
  }
}

// Runs while work waits: whenever the oldest job has waited a whole
// injection interval with no worker free, one more worker starts.
void ThreadPool::WatchLoop(std::shared_ptr<State> hold) {
  CrashReporter::PrepareThread();
  State& state = *hold;
  std::unique_lock<std::mutex> guard(state.lock);
  while (!state.stopping && !state.jobs.empty()) {
    const bool starving = state.idle <= state.wakeups && Clock::now() - state.jobs.front().queued >= state.limits.inject;
    if (starving && (state.live >= state.limits.max || !StartWorker(hold))) break;
    state.watch.wait_for(guard, state.limits.inject, [&] { return state.stopping; });
  }
  state.watching = false;
  state.ended.notify_all();
}

}  // namespace Helvar
