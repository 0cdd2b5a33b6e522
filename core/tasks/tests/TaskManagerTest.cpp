/*
 * Tests the task manager from outside: tasks go in through QueueTask, run on pool threads, and
 * their results come back as TaskEvent records to a handler on the UI thread. The suite shares one
 * manager, made after the event manager. Completions arrive only while a test pumps, so each test
 * that expects one waits through PumpUntil, and Gate holds tasks where a test needs them stuck.
 * Reference counts are compared with 1, the test's own reference, to show that the records let go
 * of what they held.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "../../events/tests/TestHandler.h"
#include "../../events/tests/WxConsole.h"
#include "helvar/EventManager.h"
#include "core/object/tests/RefCountedStub.h"
#include "helvar/TaskManager.h"

using namespace Helvar;
using Helvar::test::TestHandler;
using Helvar::test::WxConsole;

namespace {

[[maybe_unused]] auto* const kWx = ::testing::AddGlobalTestEnvironment(new WxConsole);

// A gate that tasks wait at until the test opens it.
class Gate {
 public:
  void Open() {
    std::lock_guard<std::mutex> guard(lock_);
    open_ = true;
    changed_.notify_all();
  }
  void Wait() {
    std::unique_lock<std::mutex> guard(lock_);
    // The predicate lets a task that arrives after Open pass at once, and guards against spurious
    // wake-ups. The gate never closes again.
    changed_.wait(guard, [this] { return open_; });
  }

 private:
  std::mutex lock_;
  std::condition_variable changed_;
  bool open_ = false;
};

class TestTask final : public stubs::RefCountedStub<IRunnable> {
 public:
  // Without a gate the task runs straight through. The gate and the flag are borrowed, so both
  // must outlive the task.
  explicit TestTask(HLVRESULT result, Gate* gate = nullptr, std::atomic<bool>* destroyed = nullptr)
      : result_(result), gate_(gate), destroyed_(destroyed) {}
  HLVRESULT Run(IUnknown* param) override {
    seenParam = param;
    if (gate_) gate_->Wait();
    // Counted after the gate, so a task still held there does not show up as a run.
    ++runs;
    return result_;
  }

  std::atomic<IUnknown*> seenParam{nullptr};
  std::atomic<int> runs{0};

 private:
  // Private, so a test cannot delete a task directly or place it on the stack; it has to go
  // through Release.
  ~TestTask() {
    if (destroyed_) *destroyed_ = true;
  }
  const HLVRESULT result_;
  Gate* gate_;
  std::atomic<bool>* destroyed_;
};

class TaskManagerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(EventManager::Initial());
    ASSERT_TRUE(TaskManager::Initial());
  }
  static void TearDownTestSuite() { TaskManager::Cleanup(); }

  TaskManager& tasks() { return *TaskManager::INSTANCE.load(); }

  // Pumps the UI queue until `done` holds.
  template <typename Done>
  static void PumpUntil(Done done) {
    // There is no deadline: a completion that never arrives hangs the test instead of failing it.
    // The condition is checked between pumps, so it must not rely on being seen at the moment it
    // turns true.
    while (!done()) {
      WxConsole::Pump();
      std::this_thread::yield();
    }
  }
};

TEST_F(TaskManagerTest, ResultReachesTheHandlerOnTheUiThread) {
  const auto uiThread = std::this_thread::get_id();
  // A positive result, a failure code and zero must all reach the handler unchanged; none of them
  // may suppress the delivery.
  for (HLVRESULT expected : {HLVRESULT{5}, E_FAIL, HLVRESULT{0}}) {
    auto* task = new TestTask(expected);
    auto* param = new TestHandler();  // any IUnknown will do as the parameter
    bool delivered = false;
    auto* handler = new TestHandler([&](Event& e) {
      EXPECT_EQ(std::this_thread::get_id(), uiThread);
      EXPECT_EQ(e.type, 0xA100);
      EXPECT_EQ(e.size, 56u);
      auto& record = static_cast<TaskEvent&>(e);
      EXPECT_EQ(record.GetState(), 0);
      EXPECT_EQ(record.GetResult(), expected);
      EXPECT_EQ(record.GetTask(), task);
      EXPECT_EQ(record.GetParam(), param);
      delivered = true;
      return S_OK;
    });
    ASSERT_EQ(tasks().QueueTask(task, handler, param, 0), S_OK);
    // The flag is set inside the handler but read only after Pump returns, so the counts below are
    // not taken in the middle of the handler call.
    PumpUntil([&] { return delivered; });
    EXPECT_EQ(task->seenParam.load(), param);
    // The record is gone: every reference it held came back.
    EXPECT_EQ(task->References(), 1u);
    EXPECT_EQ(handler->References(), 1u);
    EXPECT_EQ(param->References(), 1u);
    task->Release();
    handler->Release();
    param->Release();
  }
}

TEST_F(TaskManagerTest, NullTaskTakesNoReference) {
  auto* handler = new TestHandler();
  auto* param = new TestHandler();
  // The rejected call must leave the handler and the parameter untouched, although both are valid.
  EXPECT_EQ(tasks().QueueTask(nullptr, handler, param, 0), E_INVALIDARG);
  EXPECT_EQ(handler->References(), 1u);
  EXPECT_EQ(param->References(), 1u);
  handler->Release();
  param->Release();
}

TEST_F(TaskManagerTest, WithoutHandlerTheRecordAndItsReferencesAreFreed) {
  // Set on the pool thread that frees the record.
  std::atomic<bool> taskGone{false};
  std::atomic<bool> paramGone{false};
  auto* task = new TestTask(1, nullptr, &taskGone);
  auto* param = new TestHandler({}, &paramGone);
  ASSERT_EQ(tasks().QueueTask(task, nullptr, param, 0), S_OK);
  // From here only the record holds them.
  static_cast<IUnknown*>(task)->Release();
  param->Release();
  auto* probe = new TestTask(0);  // queued behind: its completion means the first ran
  std::atomic<bool> probeDone{false};
  auto* handler = new TestHandler([&](Event&) {
    probeDone = true;
    return S_OK;
  });
  tasks().QueueTask(probe, handler, nullptr, 0);
  // The probe may finish on another worker before the first record is freed, so its completion
  // alone is not enough; both destruction flags are awaited too.
  PumpUntil([&] { return probeDone.load() && taskGone && paramGone; });
  probe->Release();
  handler->Release();
}

TEST_F(TaskManagerTest, AThousandTasksGiveAThousandCompletions) {
  constexpr int kTasks = 1000;
  auto* task = new TestTask(3);
  // Not atomic, since the handler changes it on the thread that pumps. The task's own run counter
  // is atomic because the same object can run on several workers at once.
  int completions = 0;
  auto* handler = new TestHandler([&](Event& e) {
    if (static_cast<TaskEvent&>(e).GetResult() == 3) ++completions;
    return S_OK;
  });
  for (int i = 0; i < kTasks; ++i) ASSERT_EQ(tasks().QueueTask(task, handler, nullptr, 0), S_OK);
  PumpUntil([&] { return completions == kTasks; });
  EXPECT_EQ(task->runs, kTasks);
  EXPECT_EQ(task->References(), 1u);
  EXPECT_EQ(handler->References(), 1u);
  task->Release();
  handler->Release();
}

// With 8 hardware threads, 9 tasks block: eight can hold a worker each, and the ninth still waits
// ahead of the 20 quick ones. The quick tasks finish only if further workers start while the gate
// is closed.
TEST_F(TaskManagerTest, BlockedTasksDoNotStopTheOthers) {
  // More blocked tasks than there are steady workers.
  const int blocked = static_cast<int>(std::max(1u, std::thread::hardware_concurrency())) + 1;
  Gate gate;
  auto* stuck = new TestTask(0, &gate);
  auto* quick = new TestTask(1);
  int quickDone = 0;
  int stuckDone = 0;
  auto* handler = new TestHandler([&](Event& e) {
    // The result tells the tasks apart: 1 comes from the quick task, 0 from the stuck one.
    ++(static_cast<TaskEvent&>(e).GetResult() == 1 ? quickDone : stuckDone);
    return S_OK;
  });
  for (int i = 0; i < blocked; ++i) tasks().QueueTask(stuck, handler, nullptr, 0);
  for (int i = 0; i < 20; ++i) tasks().QueueTask(quick, handler, nullptr, 0);
  PumpUntil([&] { return quickDone == 20; });
  EXPECT_EQ(stuckDone, 0);
  gate.Open();
  // All stuck tasks must be drained before the test returns, as they use the local gate and the
  // handler writes to local counters.
  PumpUntil([&] { return stuckDone == blocked; });
  stuck->Release();
  quick->Release();
  handler->Release();
}

TEST_F(TaskManagerTest, NestedGetInstanceOnOneThreadKeepsTheLockUntilTheOuterRelease) {
  void* outer = nullptr;
  // Starts non-null so that the check below proves the nested call wrote null itself.
  void* inner = reinterpret_cast<void*>(1);
  EXPECT_EQ(TaskManager::GetInstance(101, outer), TaskManager::INSTANCE.load());
  EXPECT_EQ(outer, TaskManager::INSTANCE.load());
  EXPECT_EQ(TaskManager::GetInstance(101, inner), TaskManager::INSTANCE.load());
  EXPECT_EQ(inner, nullptr);
  // A null cookie marks a nested acquisition, so this release must leave the lock with its owner,
  // 101.
  TaskManager::ReleaseInstance(inner);
  EXPECT_EQ(TaskManager::LOCK.load(), 101);

  // Another thread waits for the outer release and must not take over the
  // owner's id meanwhile.
  std::atomic<bool> got{false};
  std::thread other([&] {
    void* cookie = nullptr;
    TaskManager::GetInstance(202, cookie);
    got = true;
    TaskManager::ReleaseInstance(cookie);
  });
  // Gives the other thread many chances to take the lock while the owner re-enters. If the waiter
  // overwrote the owner's id, these calls would no longer count as nested.
  for (int i = 0; i < 1000; ++i) {
    void* again = nullptr;
    TaskManager::GetInstance(101, again);  // still the owner: returns at once
    EXPECT_EQ(again, nullptr);
    std::this_thread::yield();
  }
  EXPECT_FALSE(got);
  // The outer cookie is the one that frees the lock. Without this release the join below would
  // never return.
  TaskManager::ReleaseInstance(outer);
  other.join();
  EXPECT_TRUE(got);
  EXPECT_EQ(TaskManager::LOCK.load(), 0);
}

}  // namespace
