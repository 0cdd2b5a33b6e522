#pragma once
// Handlers and a host for view tests. Both count themselves in
// HLV_MODULE.uiObjects, so a test sees a leaked or over-released one in the
// module counters, as it sees views in HLV_MODULE.objects.
#include <cstdint>
#include <functional>
#include <vector>

#include "helvar/Identifiers.h"
#include "helvar/ui/View.h"

namespace Helvar {
namespace UI {

class Handler final : public IEventHandler {
 public:
  using Action = std::function<HLVRESULT(Event&)>;

  // One reference, the caller's. Without an action every event is declined.
  static Handler* Make(Action action = nullptr) { return new Handler(std::move(action)); }

  HLVRESULT QueryInterface(const UID& iid, void** out) override {
    return AnswerQuery(iid, out, {{HLV_ID_IUnknown, static_cast<IEventHandler*>(this)},
                                  {HLV_ID_IEventHandler, static_cast<IEventHandler*>(this)}});
  }
  std::uint32_t AddRef() override { return ++refs_; }
  std::uint32_t Release() override {
    const std::uint32_t left = --refs_;
    if (left == 0) delete this;
    return left;
  }
  HLVRESULT HandleEvent(Event& event) override {
    seen.push_back(event.type);
    return action_ ? action_(event) : S_FALSE;
  }

  std::uint32_t Refs() const { return refs_; }
  std::vector<std::int32_t> seen;

 private:
  explicit Handler(Action action) : action_(std::move(action)) { HLV_MODULE.uiObjects.fetch_add(1); }
  ~Handler() { HLV_MODULE.uiObjects.fetch_sub(1); }

  Action action_;
  std::uint32_t refs_ = 1;
};

class FakeHost final : public IViewHost {
 public:
  static FakeHost* Make() { return new FakeHost; }

  std::uint32_t AddRef() override { return ++refs_; }
  std::uint32_t Release() override {
    const std::uint32_t left = --refs_;
    if (left == 0) delete this;
    return left;
  }
  HLVRESULT Invalidate(const Rect& rect) override {
    invalidated.push_back(rect);
    return S_OK;
  }
  HLVRESULT EnterView(View* view, const Point& point) override {
    entered = view;
    enteredAt = point;
    return S_OK;
  }
  HLVRESULT FocusView(View* view) override {
    focused = view;
    return S_OK;
  }

  std::uint32_t Refs() const { return refs_; }
  std::vector<Rect> invalidated;
  View* entered = nullptr;
  Point enteredAt{-1, -1};
  View* focused = nullptr;

 private:
  FakeHost() { HLV_MODULE.uiObjects.fetch_add(1); }
  ~FakeHost() { HLV_MODULE.uiObjects.fetch_sub(1); }

  std::uint32_t refs_ = 1;
};

inline View* MakeView(const Rect& rect, int id = -1) {
  return View::CreateInstance(rect, L"view", id, nullptr, &HLV_MODULE);
}

}  // namespace UI
}  // namespace Helvar
