// The animation timer's listener list and the interval timers, with their
// ticks driven by hand inside a console toolkit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/events/tests/WxConsole.h"
#include "helvar/ui/IntervalTimer.h"
#include "helvar/ui/TimerListener.h"
#include "ui/view/tests/ViewTestSupport.h"

namespace Helvar {
namespace UI {
namespace {

// Writes its letter before it runs act, so the log shows the order of calls even when act changes
// the listener list.
class Recorder final : public TimerListener {
 public:
  Recorder(std::string& log, char name) : log_(log), name_(name) {}
  void OnTimer(int) override {
    log_ += name_;
    if (act) act();
  }
  std::function<void()> act;

 private:
  std::string& log_;
  char name_;
};

TEST(AnimatorTimer, RunsExactlyWhileListenersAreListed) {
  EXPECT_EQ(AnimatorTimer::GetInstance(), nullptr);
  std::string log;
  {
    AnimatorTimer timer;
    EXPECT_EQ(AnimatorTimer::GetInstance(), &timer);
    Recorder a(log, 'a'), b(log, 'b');
    // Null is refused before the timer is started.
    EXPECT_FALSE(timer.AddListener(nullptr));
    EXPECT_FALSE(timer.IsRunning());
    EXPECT_TRUE(timer.AddListener(&a));
    EXPECT_TRUE(timer.IsRunning());
    EXPECT_EQ(timer.GetInterval(), AnimatorTimer::INTERVAL_MS);
    EXPECT_TRUE(timer.AddListener(&a));  // listed once
    EXPECT_TRUE(timer.AddListener(&b));
    timer.Notify();
    // One 'a' although it was added twice, and the order is that of adding.
    EXPECT_EQ(log, "ab");
    EXPECT_TRUE(timer.RemoveListener(&a));
    EXPECT_FALSE(timer.RemoveListener(&a));
    EXPECT_TRUE(timer.IsRunning());
    EXPECT_TRUE(timer.RemoveListener(&b));
    EXPECT_FALSE(timer.IsRunning());
    EXPECT_TRUE(timer.AddListener(&b));
    EXPECT_TRUE(timer.IsRunning());
    timer.RemoveListener(&b);
  }
  EXPECT_EQ(AnimatorTimer::GetInstance(), nullptr);
}

TEST(AnimatorTimer, ListenersChangeTheListDuringATick) {
  AnimatorTimer timer;
  std::string log;
  Recorder a(log, 'a'), b(log, 'b'), c(log, 'c'), late(log, 'l');
  // a removes b (not called this tick) and adds `late` (called next tick);
  // c removes itself after its call.
  a.act = [&] {
    timer.RemoveListener(&b);
    timer.AddListener(&late);
  };
  c.act = [&] { timer.RemoveListener(&c); };
  // The order matters: a must come before b to remove it ahead of its turn.
  for (Recorder* listener : {&a, &b, &c}) timer.AddListener(listener);
  timer.Notify();
  // The tick's copy holds a, b and c. Once a has removed b, the changed counter makes Notify()
  // look b up and skip it; `late` is not in the copy, and c logs before it leaves.
  EXPECT_EQ(log, "ac");
  a.act = nullptr;
  timer.Notify();
  // The list is now a and late, so the second tick appends "al" to "ac".
  EXPECT_EQ(log, "acal");
  timer.RemoveListener(&a);
  timer.RemoveListener(&late);
  EXPECT_FALSE(timer.IsRunning());
}

// Checks after each test that the module's object count is back where it started, so a handler
// reference that is never released fails the test.
class IntervalTimersTest : public ::testing::Test {
 protected:
  void SetUp() override { uiObjects = HLV_MODULE.uiObjects.load(); }
  void TearDown() override {
    // The timers hold references on their handlers, so they must let go before the count is
    // compared.
    timers.Clear();
    EXPECT_EQ(HLV_MODULE.uiObjects.load(), uiObjects);
  }

  IntervalTimers timers;
  std::int32_t uiObjects = 0;
};

TEST_F(IntervalTimersTest, OneTimerPerIntervalEachHandlerOnce) {
  Handler* h = Handler::Make();
  Handler* k = Handler::Make();
  EXPECT_FALSE(timers.Set(0, h));
  EXPECT_EQ(timers.Find(0), nullptr);
  EXPECT_TRUE(timers.Set(500, h));
  EXPECT_TRUE(timers.Set(500, h));
  EXPECT_EQ(h->Refs(), 2u);  // one reference for the timer
  EXPECT_TRUE(timers.Set(500, k));
  EXPECT_TRUE(timers.Set(1000, h));
  IntervalTimer* half = timers.Find(500);
  IntervalTimer* second = timers.Find(1000);
  ASSERT_TRUE(half && second && half != second);
  EXPECT_TRUE(half->IsRunning());
  EXPECT_EQ(half->GetInterval(), 500);
  EXPECT_FALSE(timers.Set(700, nullptr));

  EXPECT_TRUE(timers.Kill(1000, h));
  // Its only handler has left, so the timer stops, while the 500 ms timer goes on with h and k.
  EXPECT_FALSE(second->IsRunning());
  EXPECT_EQ(timers.Find(1000), second);  // kept, stopped
  EXPECT_TRUE(half->IsRunning());
  EXPECT_FALSE(timers.Kill(1000, h));
  EXPECT_FALSE(timers.Kill(250, h));
  EXPECT_TRUE(timers.KillAny(h));
  EXPECT_FALSE(timers.KillAny(h));
  // Both timers have given their references back; the one left is the test's own.
  EXPECT_EQ(h->Refs(), 1u);
  EXPECT_TRUE(half->IsRunning());  // k still listens
  h->Release();
  k->Release();  // the timer's reference keeps it until Clear
}

TEST_F(IntervalTimersTest, EveryListedHandlerGetsTheTickEvenWhenOneKillsItself) {
  std::vector<std::string> heard;
  // Declared ahead of the lambda, which captures it by reference and reads it only during the
  // tick.
  Handler* first = nullptr;
  first = Handler::Make([&](Event& event) {
    auto& tick = static_cast<TimerEvent&>(event);
    EXPECT_EQ(event.size, 48u);
    EXPECT_EQ(tick.GetInterval(), 40);
    EXPECT_EQ(tick.timerId, timers.Find(40)->GetId());
    heard.push_back("first");
    // The test's own reference is gone by then, so after this call only the hold taken by Notify()
    // keeps the running handler alive.
    timers.Kill(40, first);
    return S_OK;
  });
  Handler* second = Handler::Make([&](Event&) {
    heard.push_back("second");
    return S_OK;
  });
  timers.Set(40, first);
  timers.Set(40, second);
  first->Release();
  second->Release();
  timers.Find(40)->Notify();
  timers.Find(40)->Notify();
  // The first tick reaches both handlers, as the second is still listed after the first has left;
  // the second tick finds only the second handler.
  EXPECT_EQ(heard, (std::vector<std::string>{"first", "second", "second"}));
}

TEST_F(IntervalTimersTest, AHandlerMayClearEveryTimerFromInsideATick) {
  Handler* quitter = Handler::Make([this](Event&) {
    timers.Clear();  // as a shutdown started from a timer would
    return S_OK;
  });
  Handler* after = Handler::Make();
  timers.Set(30, quitter);
  timers.Set(30, after);
  quitter->Release();
  IntervalTimer* timer = timers.Find(30);
  // Clear() discards the timer while its tick runs, so it deletes itself as Notify() returns. The
  // pointer must not be used after this line.
  timer->Notify();
  // Still listed when the tick began, but the discarded timer skips it. The test kept its
  // reference to be able to look here.
  EXPECT_EQ(after->seen.size(), 0u);
  EXPECT_EQ(timers.Find(30), nullptr);
  after->Release();
}

}  // namespace
}  // namespace UI
}  // namespace Helvar

// Registered during static initialisation, so that the console toolkit is up before the first test
// starts a timer. GoogleTest owns and deletes the environment.
static ::testing::Environment* const g_wx = ::testing::AddGlobalTestEnvironment(new Helvar::test::WxConsole);
