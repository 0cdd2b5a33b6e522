#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../ThreadPool.h"
#include "platform/threads/ThreadId.h"

using namespace Helvar;
using namespace std::chrono_literals;

namespace {

// Jobs that hold their worker until released.
struct Blocker {
  std::mutex lock;
  std::condition_variable changed;
  bool released = false;
  int waiting = 0;

  std::function<void()> Job() {
    return [this] {
      std::unique_lock<std::mutex> guard(lock);
      ++waiting;
      changed.notify_all();
      changed.wait(guard, [this] { return released; });
    };
  }
  void WaitForWaiting(int count) {
    std::unique_lock<std::mutex> guard(lock);
    changed.wait(guard, [&] { return waiting >= count; });
  }
  void Release() {
    std::lock_guard<std::mutex> guard(lock);
    released = true;
    changed.notify_all();
  }
};

TEST(ThreadPoolTest, GrowsWhenBusyUpToTheCapAndExtrasRetire) {
  ThreadPool pool({2, 4, 20ms, 5s, 5ms});
  Blocker blocker;
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(pool.Submit(blocker.Job()));
  blocker.WaitForWaiting(4);
  EXPECT_EQ(pool.LiveWorkers(), 4u);  // capped: two jobs wait for a worker
  blocker.Release();
  blocker.WaitForWaiting(6);
  while (pool.LiveWorkers() > 2) std::this_thread::sleep_for(5ms);
  EXPECT_EQ(pool.LiveWorkers(), 2u);  // the steady ones stay

  std::atomic<int> ran{0};
  for (int i = 0; i < 100; ++i) pool.Submit([&] { ++ran; });
  while (ran < 100) std::this_thread::yield();
}

// How often the scheduler has put thread `id` of this process on a core: one
// more for each time it woke.
long long Timeslices(std::uint32_t id) {
  std::ifstream file("/proc/self/task/" + std::to_string(id) + "/schedstat");
  long long on_cpu = 0, waiting = 0, slices = -1;
  file >> on_cpu >> waiting >> slices;
  return slices;
}

TEST(ThreadPoolTest, IdleSteadyWorkersSleepUntilWorkComes) {
  // A retire interval far below the watch below: a worker that wakes to
  // check whether it should retire wakes many times within it.
  ThreadPool pool({2, 4, 10ms, 5s, 5ms});
  Blocker blocker;
  std::mutex lock;
  std::vector<std::uint32_t> workers;
  for (int i = 0; i < 2; ++i)
    ASSERT_TRUE(pool.Submit([&, job = blocker.Job()] {
      {
        std::lock_guard<std::mutex> guard(lock);
        workers.push_back(hlv::platform::CurrentThreadId());
      }
      job();
    }));
  blocker.WaitForWaiting(2);
  blocker.Release();
  // Both back at their wait, then left alone for twenty retire intervals.
  std::atomic<int> ran{0};
  while (ran < 2) {
    pool.Submit([&] { ++ran; });
    std::this_thread::sleep_for(5ms);
  }
  std::this_thread::sleep_for(50ms);
  std::vector<long long> before;
  for (const std::uint32_t id : workers) before.push_back(Timeslices(id));
  std::this_thread::sleep_for(200ms);
  for (std::size_t i = 0; i < workers.size(); ++i) EXPECT_EQ(Timeslices(workers[i]), before[i]) << "worker " << i;
  EXPECT_EQ(pool.LiveWorkers(), 2u);

  std::atomic<bool> woken{false};
  pool.Submit([&] { woken = true; });
  while (!woken) std::this_thread::yield();
}

TEST(ThreadPoolTest, DestructionRunsQueuedJobsAndLeavesAStuckWorkerBehind) {
  static Blocker blocker;  // outlives the test: the orphaned worker still uses it
  std::atomic<int> ran{0};
  {
    ThreadPool pool({1, 1, 1s, 50ms, 5ms});
    pool.Submit([&] { ++ran; });
    pool.Submit([&] { ++ran; });
    pool.Submit(blocker.Job());
    blocker.WaitForWaiting(1);
    EXPECT_EQ(ran, 2);
  }  // returns although the worker is still held
  EXPECT_EQ(ran, 2);
  blocker.Release();  // the orphaned worker ends on its own
}

}  // namespace
