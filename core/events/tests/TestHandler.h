#pragma once
// A reference-counted event handler for tests: counts its references, runs
// an optional action for each event and reports its own destruction.
#include <atomic>
#include <functional>

#include "helvar/Event.h"
#include "core/object/tests/RefCountedStub.h"

namespace Helvar::test {

class TestHandler final : public stubs::RefCountedStub<IEventHandler> {
 public:
  using Action = std::function<HLVRESULT(Event&)>;

  explicit TestHandler(Action action = {}, std::atomic<bool>* destroyed = nullptr)
      : action_(std::move(action)), destroyed_(destroyed) {}

  HLVRESULT HandleEvent(Event& event) override { return action_ ? action_(event) : S_OK; }

  void SetAction(Action action) { action_ = std::move(action); }

 private:
  ~TestHandler() {
    if (destroyed_) *destroyed_ = true;
  }

  Action action_;
  std::atomic<bool>* destroyed_;  // set on whichever thread drops the last reference
};

}  // namespace Helvar::test
