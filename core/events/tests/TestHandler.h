#pragma once
// A reference-counted event handler for tests: counts its references, runs
// an optional action for each event and reports its own destruction.
#include <atomic>
#include <functional>

#include "helvar/Event.h"

namespace Helvar::test {

class TestHandler final : public IEventHandler {
 public:
  using Action = std::function<HLVRESULT(Event&)>;

  explicit TestHandler(Action action = {}, bool* destroyed = nullptr)
      : action_(std::move(action)), destroyed_(destroyed) {}

  HLVRESULT QueryInterface(const UID&, void** out) override {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  std::uint32_t AddRef() override { return ++refs_; }
  std::uint32_t Release() override {
    const std::uint32_t left = --refs_;
    if (left == 0) delete this;
    return left;
  }
  HLVRESULT HandleEvent(Event& event) override { return action_ ? action_(event) : S_OK; }

  std::uint32_t References() const { return refs_; }
  void SetAction(Action action) { action_ = std::move(action); }

 private:
  ~TestHandler() {
    if (destroyed_) *destroyed_ = true;
  }

  std::atomic<std::uint32_t> refs_{1};
  Action action_;
  bool* destroyed_;
};

}  // namespace Helvar::test
