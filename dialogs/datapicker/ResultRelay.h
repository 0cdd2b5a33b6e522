#pragma once
// What the picker hands its data items instead of itself: a counted event
// handler that passes results to the picker while it lives. The picker
// forgets it when it closes; a result queued before that and delivered
// afterwards then finds nobody and answers 1. The picker owns one
// reference; each queued record holds another through the event queue.
#include <atomic>

#include "helvar/Event.h"

namespace Helvar::picker {

class ResultRelay final : public IEventHandler {
 public:
  // With one reference for the caller; `target` until Forget.
  static ResultRelay* Create(IEventHandler& target);

  // UI thread: no result reaches the target from now on.
  void Forget() { target_ = nullptr; }

  HLVRESULT QueryInterface(const UID& iid, void** out) override;
  std::uint32_t AddRef() override { return ++refs_; }
  std::uint32_t Release() override;
  // UI thread (the event queue delivers there): the target's answer, or 1
  // once forgotten.
  HLVRESULT HandleEvent(Event& event) override;

 private:
  explicit ResultRelay(IEventHandler& target) : target_(&target) {}
  ~ResultRelay() = default;

  std::atomic<std::uint32_t> refs_{1};
  IEventHandler* target_;
};

}  // namespace Helvar::picker
