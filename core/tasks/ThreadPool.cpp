#include "ThreadPool.h"

#include <condition_variable>
#include <algorithm>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

#include "helvar/Log.h"

namespace Helvar {

struct ThreadPool::State {
  explicit State(const Limits& limits) : limits(limits) {}

  const Limits limits;
  std::mutex lock;
  std::condition_variable work;   // a job was queued or the pool stops
  std::condition_variable ended;  // a worker ended
  std::deque<std::function<void()>> jobs;
  unsigned live = 0;
  unsigned idle = 0;
  bool stopping = false;
};

ThreadPool::Limits ThreadPool::DefaultLimits() {
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  return Limits{cores, std::max(cores, 64u), std::chrono::seconds(10), std::chrono::seconds(5)};
}

ThreadPool::ThreadPool(const Limits& limits) : state_(std::make_shared<State>(limits)) {}

ThreadPool::~ThreadPool() {
  std::unique_lock<std::mutex> guard(state_->lock);
  state_->stopping = true;
  state_->work.notify_all();
  if (!state_->ended.wait_for(guard, state_->limits.drain, [this] { return state_->live == 0; }))
    Log::GetInstance().Message(LOG::WARNING, Log::TAG_CORE,
                               L"Thread pool: %u worker(s) still busy, left to finish on their own.",
                               state_->live);
}

bool ThreadPool::Submit(std::function<void()> job) {
  std::lock_guard<std::mutex> guard(state_->lock);
  if (state_->stopping) return false;
  state_->jobs.push_back(std::move(job));
  if (state_->jobs.size() <= state_->idle) {
    state_->work.notify_one();
    return true;
  }
  if (state_->live >= state_->limits.max) return true;  // waits for a worker
  try {
    std::thread(WorkerLoop, state_).detach();
    ++state_->live;
  } catch (const std::system_error&) {
    if (state_->live == 0) {
      state_->jobs.pop_back();
      return false;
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
  State& state = *hold;
  std::unique_lock<std::mutex> guard(state.lock);
  for (;;) {
    while (state.jobs.empty() && !state.stopping) {
      ++state.idle;
      const bool woken = state.work.wait_for(guard, state.limits.retire,
                                             [&] { return !state.jobs.empty() || state.stopping; });
      --state.idle;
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
    std::function<void()> job = std::move(state.jobs.front());
    state.jobs.pop_front();
    guard.unlock();
    job();
    job = nullptr;
    guard.lock();
  }
}

}  // namespace Helvar
