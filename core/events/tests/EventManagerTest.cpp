/*
 * Exercises the event manager from its argument checks through immediate, broadcast and queued
 * delivery to the ownership of a queued event. The tests watch the calls that handlers log, the
 * handlers' reference counts and the number of records destroyed. Queued records arrive only when
 * the main thread pumps pending events or runs an event loop, so a test must do one of these
 * before it checks the outcome. Once bindings and queued events are gone, a handler is back at the
 * one reference its test holds.
 */
#include <gtest/gtest.h>
#include <wx/evtloop.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "TestHandler.h"
#include "WxConsole.h"
#include "../HelvarEvent.h"
#include "helvar/EventManager.h"

using namespace Helvar;
using Helvar::test::TestHandler;
using Helvar::test::WxConsole;

namespace {

// The initializer registers the environment before main runs; GoogleTest then owns it and calls
// SetUp ahead of the first test. The pointer itself is not needed.
[[maybe_unused]] auto* const kWx = ::testing::AddGlobalTestEnvironment(new WxConsole);

constexpr std::int32_t kType = 275;

// A heap record that counts its destructions.
struct CountedEvent : Event {
  CountedEvent(std::int32_t type, std::atomic<int>* destroyed, int producer = 0, int sequence = 0)
      : Event(type, 48), destroyed(destroyed) {
    // The threading test reads the producer back from param1 and the sequence number from param2.
    param1 = static_cast<std::uintptr_t>(producer);
    param2 = sequence;
  }
  ~CountedEvent() override { ++*destroyed; }
  std::atomic<int>* destroyed;
};

// GoogleTest builds a new fixture for each test, so no binding or logged call carries over. The
// log has no lock and suits only handlers that run on the test's thread.
class EventManagerTest : public ::testing::Test {
 protected:
  EventManager manager;
  std::vector<std::string> calls;

  // A handler that logs its name, then runs `then`.
  TestHandler* Named(const std::string& name, std::function<void()> then = {}, std::atomic<bool>* destroyed = nullptr) {
    return new TestHandler(
        [this, name, then](Event&) {
          // Logged before `then` runs, so the call is on record even if the action unbinds this
          // handler.
          calls.push_back(name);
          if (then) then();
          return S_OK;
        },
        destroyed);
  }
};

TEST_F(EventManagerTest, ArgumentsAndBindingResults) {
  auto* h = Named("h");
  EXPECT_EQ(manager.BindEvent(h, -1), E_INVALIDARG);
  EXPECT_EQ(manager.BindEvent(nullptr, kType), E_INVALIDARG);
  // Refused bindings must not have taken a reference.
  EXPECT_EQ(h->References(), 1u);
  // UnbindEvent does not check for -1; it simply finds no list under it, hence E_FAIL and not
  // E_INVALIDARG.
  EXPECT_EQ(manager.UnbindEvent(h, -1), E_FAIL);
  EXPECT_EQ(manager.UnbindEvent(nullptr, kType), E_INVALIDARG);

  // Two bindings of one handler: two deliveries, two references.
  EXPECT_EQ(manager.BindEvent(h, kType), S_OK);
  EXPECT_EQ(manager.BindEvent(h, kType), S_OK);
  // One reference from the test and one for each binding.
  EXPECT_EQ(h->References(), 3u);
  Event event(kType, 48);
  EXPECT_EQ(manager.ProcessEvent(nullptr, event), S_OK);
  EXPECT_EQ(calls.size(), 2u);

  EXPECT_EQ(manager.UnbindEvent(h, kType), S_OK);
  EXPECT_EQ(manager.UnbindEvent(h, kType), S_OK);
  // The list is still there but empty, so the search finds no match.
  EXPECT_EQ(manager.UnbindEvent(h, kType), E_FAIL);
  EXPECT_EQ(h->References(), 1u);
  h->Release();
}

TEST_F(EventManagerTest, ImmediateDeliveryReturnsTheHandlersResult) {
  auto* h = new TestHandler([](Event& e) { return static_cast<HLVRESULT>(e.code); });
  Event event(kType, 48);
  event.code = 7;
  EXPECT_EQ(manager.ProcessEvent(h, event), 7);
  EXPECT_EQ(h->References(), 1u);
  h->Release();
}

TEST_F(EventManagerTest, BroadcastReachesOnlyTheTypesHandlersInBindingOrder) {
  auto* a = Named("a");
  auto* b = Named("b");
  auto* other = Named("other");
  manager.BindEvent(a, kType);
  manager.BindEvent(b, kType);
  manager.BindEvent(other, kType + 1);
  Event event(kType, 48);
  manager.ProcessEvent(nullptr, event);
  // Nothing is bound to this type, so the broadcast must end without a call.
  Event unbound(kType + 2, 48);
  manager.ProcessEvent(nullptr, unbound);
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
  for (auto* h : {a, b, other}) h->Release();
}

// Handlers that change the bindings of the type being delivered, or drop
// their last reference, while the broadcast walks the list.
struct ReentryCase {
  // Selects the action in the test body and also supplies the test's name.
  const char* name;
  std::vector<std::string> first;   // calls of the first broadcast
  std::vector<std::string> second;  // calls of a second broadcast
};

class BroadcastReentryTest : public EventManagerTest, public ::testing::WithParamInterface<ReentryCase> {};

TEST_P(BroadcastReentryTest, WalksASnapshotSafely) {
  const std::string which = GetParam().name;
  std::atomic<bool> aDestroyed{false};
  TestHandler* a = nullptr;
  TestHandler* b = Named("b");
  TestHandler* c = Named("c");
  // The actions capture the handler pointers by reference because `a` is assigned only after its
  // action has been chosen.
  std::function<void()> then;
  if (which == "unbind self") then = [&] { manager.UnbindEvent(a, kType); };
  if (which == "unbind next") then = [&] { manager.UnbindEvent(b, kType); };
  if (which == "bind new") then = [&] { manager.BindEvent(c, kType); };
  // The same action as "unbind self", but here the test has given up its own reference, so only
  // the one taken by the broadcast keeps `a` alive until the walk ends.
  if (which == "drop last reference") then = [&] { manager.UnbindEvent(a, kType); };
  a = Named("a", then, &aDestroyed);
  manager.BindEvent(a, kType);
  manager.BindEvent(b, kType);
  // From here on the binding holds a's only reference.
  if (which == "drop last reference") a->Release();

  // Round 0 delivers at once and round 1 through the queue. Bindings changed in round 0 stay
  // changed: after "unbind next" the second round calls only `a`, and after "bind new" it reaches
  // `c` as well.
  for (int round = 0; round < 2; ++round) {
    calls.clear();
    if (round == 0) {
      Event event(kType, 48);
      manager.ProcessEvent(nullptr, event);
    } else {
      std::atomic<int> destroyed{0};
      manager.QueueEvent(nullptr, new CountedEvent(kType, &destroyed));
      WxConsole::Pump();
      EXPECT_EQ(destroyed, 1);
    }
    EXPECT_EQ(calls, round == 0 ? GetParam().first : GetParam().second) << which << " round " << round;
  }

  if (which == "drop last reference") {
    EXPECT_TRUE(aDestroyed);
  } else {
    // The result is ignored, since `a` may already have unbound itself.
    manager.UnbindEvent(a, kType);
    EXPECT_EQ(a->References(), 1u);
    a->Release();
  }
  manager.UnbindEvent(b, kType);
  // "bind new" binds `c` once in each round, so two bindings must go before E_FAIL ends the loop;
  // in the other cases it ends at once.
  while (manager.UnbindEvent(c, kType) == S_OK) {
  }
  EXPECT_EQ(b->References(), 1u);
  EXPECT_EQ(c->References(), 1u);
  b->Release();
  c->Release();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BroadcastReentryTest,
    ::testing::Values(ReentryCase{"unbind self", {"a", "b"}, {"b"}},
                      ReentryCase{"unbind next", {"a"}, {"a"}},
                      ReentryCase{"bind new", {"a", "b"}, {"a", "b", "c"}},
                      ReentryCase{"drop last reference", {"a", "b"}, {"b"}}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in a parameter name, so the spaces
      // are replaced.
      std::string name = info.param.name;
      for (char& ch : name)
        if (ch == ' ') ch = '_';
      return name;
    });

TEST_F(EventManagerTest, QueuedRecordGoesOnlyToItsHandler) {
  auto* bound = Named("bound");
  auto* target = Named("target");
  manager.BindEvent(bound, kType);
  std::atomic<int> destroyed{0};

  EXPECT_EQ(manager.QueueEvent(target, nullptr), E_INVALIDARG);
  // The null record is refused before the handler gains a reference.
  EXPECT_EQ(target->References(), 1u);

  EXPECT_EQ(manager.QueueEvent(target, new CountedEvent(kType, &destroyed)), S_OK);
  EXPECT_EQ(target->References(), 2u);  // held while queued
  EXPECT_TRUE(calls.empty());
  WxConsole::Pump();
  // `bound` listens to the same type but stays silent, because a named target bypasses the
  // broadcast.
  EXPECT_EQ(calls, (std::vector<std::string>{"target"}));
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(target->References(), 1u);
  manager.UnbindEvent(bound, kType);
  bound->Release();
  target->Release();
}

// Many producers queue to one handler while the UI thread pumps.
TEST_F(EventManagerTest, QueuedFromManyThreadsArriveOnTheUiThreadInOrderOnce) {
  constexpr int kProducers = 8;
  constexpr int kPerProducer = 10000;
  const auto uiThread = std::this_thread::get_id();
  // Holds the sequence number expected next from each producer. Neither this nor the counters need
  // a lock as long as every delivery is on this thread, which `offThread` verifies.
  std::vector<int> next(kProducers, 0);
  int delivered = 0;
  int offThread = 0;
  int outOfOrder = 0;
  auto* handler = new TestHandler([&](Event& e) {
    if (std::this_thread::get_id() != uiThread) ++offThread;
    const auto producer = static_cast<int>(e.param1);
    if (e.param2 != next[producer]) ++outOfOrder;
    // Continues from the number received, so one gap counts once: if 5 arrives where 3 was
    // expected, 6 is expected next.
    next[producer] = static_cast<int>(e.param2) + 1;
    ++delivered;
    return S_OK;
  });
  std::atomic<int> destroyed{0};

  std::vector<std::thread> producers;
  for (int p = 0; p < kProducers; ++p)
    producers.emplace_back([&, p] {
      for (int i = 0; i < kPerProducer; ++i)
        manager.QueueEvent(handler, new CountedEvent(EVENT::TASK_DONE, &destroyed, p, i));
    });
  while (delivered < kProducers * kPerProducer / 2) WxConsole::Pump();
  // The loop above stops once half of the 80000 records have arrived, so pumping overlaps with
  // queueing. After the joins nothing more can be queued, and the last pump delivers the rest.
  for (auto& t : producers) t.join();
  WxConsole::Pump();

  EXPECT_EQ(delivered, kProducers * kPerProducer);
  EXPECT_EQ(destroyed, kProducers * kPerProducer);
  EXPECT_EQ(offThread, 0);
  EXPECT_EQ(outOfOrder, 0);
  EXPECT_EQ(handler->References(), 1u);
  handler->Release();
}

// Delivery by a running event loop, woken from the producer threads: the
// way the UI thread receives queued records in the program.
TEST_F(EventManagerTest, RunningEventLoopDeliversQueuedRecords) {
  constexpr int kProducers = 4;
  constexpr int kPerProducer = 500;
  wxConsoleEventLoop loop;
  int delivered = 0;
  auto* handler = new TestHandler([&](Event&) {
    // The 2000th record ends the loop; without this, Run would go on waiting for events.
    if (++delivered == kProducers * kPerProducer) loop.Exit();
    return S_OK;
  });
  std::atomic<int> destroyed{0};
  std::vector<std::thread> producers;
  for (int p = 0; p < kProducers; ++p)
    producers.emplace_back([&, p] {
      for (int i = 0; i < kPerProducer; ++i) manager.QueueEvent(handler, new CountedEvent(kType, &destroyed, p, i));
    });
  // Producers may queue before the loop runs; those records wait in the pending queue until it
  // does.
  loop.Run();
  for (auto& t : producers) t.join();
  EXPECT_EQ(delivered, kProducers * kPerProducer);
  EXPECT_EQ(destroyed, kProducers * kPerProducer);
  EXPECT_EQ(handler->References(), 1u);
  handler->Release();
}

TEST(QueuedEventTest, CloneTakesTheRecordAndTheReferenceOver) {
  std::atomic<int> destroyed{0};
  std::atomic<bool> handlerGone{false};
  // The event takes over the reference the handler was created with, so the test never releases
  // it.
  auto* handler = new TestHandler({}, &handlerGone);
  auto* original = new HelvarEvent(handler, new CountedEvent(kType, &destroyed));
  wxEvent* clone = original->Clone();
  // The original has handed both over, so deleting it must free neither the record nor the
  // handler.
  delete original;
  EXPECT_EQ(destroyed, 0);
  EXPECT_FALSE(handlerGone);
  EXPECT_EQ(static_cast<HelvarEvent*>(clone)->GetHandler(), handler);
  // The clone is now the sole owner, and its destructor must free both.
  delete clone;
  EXPECT_EQ(destroyed, 1);
  EXPECT_TRUE(handlerGone);
}

}  // namespace
