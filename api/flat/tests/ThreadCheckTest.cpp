/*
 * Checks which thread may use which flat function. Binding, unbinding and processing an event are
 * refused on a worker, while queuing an event or a task is allowed there. What was queued comes
 * back on the UI thread, which is the one that ran SetUp, and it arrives only while PumpUntil
 * handles pending events.
 */
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "core/object/tests/RefCountedStub.h"
#include "helvar/EventManager.h"
#include "helvar/Utils.h"
#include "helvar/api/Hlv1API.h"
#include "platform/threads/ThreadId.h"

using namespace Helvar;

namespace {

constexpr std::int32_t TYPE = 0x7123;

// Records which threads delivered which event types.
class Recorder final : public stubs::RefCountedStub<IEventHandler> {
 public:
  // Takes no lock: delivery is expected on the UI thread, where the test also reads the lists.
  HLVRESULT HandleEvent(Event& event) override {
    types.push_back(event.type);
    threads.push_back(hlv::platform::CurrentThreadId());
    return S_OK;
  }
  std::vector<std::int32_t> types;
  std::vector<std::uint32_t> threads;
};

class Task final : public stubs::RefCountedStub<IRunnable> {
 public:
  HLVRESULT Run(IUnknown*) override {
    ranOn = hlv::platform::CurrentThreadId();
    return 5;
  }
  // Atomic because a pool thread writes it and the UI thread reads it.
  std::atomic<std::uint32_t> ranOn{0};
};

class ThreadCheckTest : public testing::Test {
 protected:
  void SetUp() override {
    // Makes the current thread the UI thread for OnUiThread.
    ASSERT_TRUE(Utils::Initial());
    ASSERT_TRUE(EventManager::Initial());
    ASSERT_TRUE(TaskManager::Initial());
  }
  void TearDown() override {
    TaskManager::Cleanup();
    Utils::Cleanup();
  }
  // Delivers queued events on this (the UI) thread until `done` or 5 s.
  template <typename Done>
  static void PumpUntil(Done done) {
    // The limit turns a lost event into a failed expectation instead of a test that hangs.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < end) {
      wxAppConsole::GetInstance()->ProcessPendingEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  // As a member it is set up before SetUp and torn down after TearDown, so wxWidgets surrounds the
  // managers' whole life.
  wxInitializer wx_;
  // Carries one creation reference, which the test body itself has to release.
  Recorder* handler_ = new Recorder;
};

TEST_F(ThreadCheckTest, WorkerIsRefusedBindingButItsQueuedEventArrivesOnTheUiThread) {
  // The start values are the opposite of what is expected, so a call that never ran cannot pass.
  HLVRESULT bind = S_OK, unbind = S_OK, process = S_OK, queue = E_FAIL;
  std::thread worker([&] {
    Event event(TYPE, 40);
    bind = Hlv1BindEvent(handler_, TYPE, nullptr);
    unbind = Hlv1UnbindEvent(handler_, TYPE, nullptr);
    process = Hlv1ProcessEvent(nullptr, event);
    // Made with new because the record outlives the worker's function; the queue takes it over.
    queue = Hlv1QueueEvent(handler_, new Event(TYPE, 40), nullptr);
  });
  worker.join();
  EXPECT_EQ(E_FAIL, bind);
  EXPECT_EQ(E_FAIL, unbind);
  EXPECT_EQ(E_FAIL, process);
  EXPECT_EQ(S_OK, queue);

  Event broadcast(TYPE, 40);
  // Processing succeeds even with no handler bound. This has to come before the pumping, since the
  // queued event would fill the list too.
  EXPECT_EQ(S_OK, Hlv1ProcessEvent(nullptr, broadcast));
  EXPECT_TRUE(handler_->types.empty()) << "the worker bound nothing";

  PumpUntil([&] { return !handler_->types.empty(); });
  EXPECT_EQ(std::vector<std::int32_t>{TYPE}, handler_->types);
  EXPECT_EQ(std::vector<std::uint32_t>{hlv::platform::CurrentThreadId()}, handler_->threads);
  handler_->Release();
}

TEST_F(ThreadCheckTest, UiThreadBindsDeliversAndUnbinds) {
  ASSERT_EQ(S_OK, Hlv1BindEvent(handler_, TYPE, nullptr));
  Event event(TYPE, 40);
  EXPECT_EQ(S_OK, Hlv1ProcessEvent(nullptr, event));
  // A negative event type is refused even on the right thread.
  EXPECT_EQ(E_INVALIDARG, Hlv1BindEvent(handler_, -1, nullptr));
  ASSERT_EQ(S_OK, Hlv1UnbindEvent(handler_, TYPE, nullptr));
  EXPECT_EQ(S_OK, Hlv1ProcessEvent(nullptr, event));
  // Two events were processed but one is recorded: the second came after the unbinding.
  EXPECT_EQ(std::vector<std::int32_t>{TYPE}, handler_->types);
  handler_->Release();
}

TEST_F(ThreadCheckTest, TaskQueuedFromAWorkerRunsOnThePoolAndReturnsToTheUiThread) {
  auto* task = new Task;
  HLVRESULT queued = E_FAIL;
  std::uint32_t workerId = 0;
  std::thread worker([&] {
    workerId = hlv::platform::CurrentThreadId();
    queued = Hlv1QueueTask(task, handler_, nullptr, 0, nullptr);
  });
  worker.join();
  ASSERT_EQ(S_OK, queued);
  EXPECT_EQ(E_INVALIDARG, Hlv1QueueTask(nullptr, handler_, nullptr, 0, nullptr));

  // The TASK_DONE event is the sign that the task has run, so ranOn may be checked after it.
  PumpUntil([&] { return !handler_->types.empty(); });
  EXPECT_EQ(std::vector<std::int32_t>{EVENT::TASK_DONE}, handler_->types);
  EXPECT_EQ(std::vector<std::uint32_t>{hlv::platform::CurrentThreadId()}, handler_->threads);
  // Not 0 means that the task ran; the next two lines rule out the queuing worker and the UI
  // thread, which leaves the pool.
  EXPECT_NE(0u, task->ranOn.load());
  EXPECT_NE(workerId, task->ranOn.load());
  EXPECT_NE(hlv::platform::CurrentThreadId(), task->ranOn.load());
  task->Release();
  handler_->Release();
}

}  // namespace
