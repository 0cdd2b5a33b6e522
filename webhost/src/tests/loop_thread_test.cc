// The loop thread: order, wake-ups and a stop that cannot hang.
#include "src/loop_thread.h"

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Blocks the loop thread until the returned promise is fulfilled.
std::promise<void> BlockLoopThread(LoopThread& loop_thread) {
  std::promise<void> gate;
  auto opened = std::make_shared<std::shared_future<void>>(gate.get_future().share());
  loop_thread.Post(base::Closure([opened] { opened->wait(); }));
  return gate;
}

TEST(LoopThreadTest, RunsABurstInPostingOrderWithOneWakeUp) {
  constexpr int kPosts = 10000;
  LoopThread loop_thread;
  ASSERT_EQ(&loop_thread, LoopThread::Get());
  std::promise<void> gate = BlockLoopThread(loop_thread);
  std::vector<int> order;
  std::thread::id ran_on;
  for (int i = 0; i < kPosts; ++i)
    PostToLoopThread(base::Bind([&order, &ran_on, i] {
      order.push_back(i);
      ran_on = std::this_thread::get_id();
    }));
  std::promise<void> done;
  PostToLoopThread(base::Bind([&done] { done.set_value(); }));
  gate.set_value();
  done.get_future().wait();

  ASSERT_EQ(static_cast<size_t>(kPosts), order.size());
  for (int i = 0; i < kPosts; ++i) ASSERT_EQ(i, order[i]);
  EXPECT_NE(std::this_thread::get_id(), ran_on);
  // One for the gate, at most one more for the burst behind it.
  EXPECT_LE(loop_thread.WakeUps(), 2u);
}

TEST(LoopThreadTest, DestroyingReleasesQueuedWorkWithoutRunningIt) {
  int ran = 0;
  auto held = std::make_shared<int>(0);
  std::weak_ptr<int> watch = held;
  {
    auto loop_thread = std::make_unique<LoopThread>();
    LoopThread* raw = loop_thread.get();
    // The loop thread waits until destruction has begun, so everything
    // posted behind this closure is still queued then.
    loop_thread->Post(base::Closure([raw] {
      while (!raw->IsStopping()) std::this_thread::yield();
    }));
    for (int i = 0; i < 100; ++i) loop_thread->Post(base::Bind([held, &ran] { ++ran; }));
    held.reset();
    loop_thread.reset();
  }
  EXPECT_EQ(0, ran);
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(nullptr, LoopThread::Get());
}

TEST(LoopThreadTest, StopsWithAHandleLeftOpen) {
  uv_timer_t forgotten;  // outlives the loop thread: nobody closes it but the stop
  {
    LoopThread loop_thread;
    std::promise<void> started;
    loop_thread.Post(base::Bind([&loop_thread, &forgotten, &started] {
      uv_timer_init(loop_thread.loop(), &forgotten);
      uv_timer_start(&forgotten, [](uv_timer_t*) {}, 60000, 60000);
      started.set_value();
    }));
    started.get_future().wait();
  }
  EXPECT_TRUE(uv_is_closing(reinterpret_cast<uv_handle_t*>(&forgotten)));
}

TEST(LoopThreadTest, WorkWithoutALoopThreadIsDropped) {
  auto held = std::make_shared<int>(0);
  std::weak_ptr<int> watch = held;
  PostToLoopThread(base::Bind([held] { ++*held; }));
  held.reset();
  EXPECT_TRUE(watch.expired());
}

}  // namespace
