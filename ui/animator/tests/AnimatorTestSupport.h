#pragma once
// A fake clock, a recording step, a recording listener and the animation
// timer inside a console toolkit (its ticks are driven by hand).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/events/tests/WxConsole.h"
#include "helvar/Identifiers.h"
#include "helvar/ui/Animator.h"
#include "ui/animator/AnimatorClock.h"

namespace Helvar {
namespace UI {

// The animation timer is a toolkit timer: it needs an application.
inline ::testing::Environment* const g_wxConsole = ::testing::AddGlobalTestEnvironment(new test::WxConsole);

inline std::uint32_t g_now = 0;
inline std::uint32_t FakeNow() { return g_now; }

// Records every Update and End; `act` runs after the record (re-entrancy
// rows do harm there).
class Step final : public Animate {
 public:
  using Act = std::function<void(Step&, char what, std::uint32_t elapsed)>;
  static Step* Make(std::uint32_t duration, std::uint32_t delay, bool repeat = false, Act act = nullptr) {
    return new Step(duration, delay, repeat, std::move(act));
  }
  std::int32_t GetType() const override { return 1001; }
  void Update(std::uint32_t elapsed) override { Record('U', elapsed); }
  void End(std::uint32_t elapsed) override { Record('E', elapsed); }

  // "U350 E500"
  std::string log;

 private:
  Step(std::uint32_t duration, std::uint32_t delay, bool repeat, Act act)
      : Animate(duration, delay, repeat, nullptr), act_(std::move(act)) {}
  void Record(char what, std::uint32_t elapsed) {
    if (!log.empty()) log += ' ';
    log += what + std::to_string(elapsed);
    if (act_) act_(*this, what, elapsed);
  }
  Act act_;
};

// Counted in HLV_MODULE.uiObjects like the steps.
class Listener final : public IAnimateListener {
 public:
  static Listener* Make() { return new Listener; }
  HLVRESULT QueryInterface(const UID& iid, void** out) override {
    return AnswerQuery(iid, out, {{HLV_ID_IUnknown, static_cast<IAnimateListener*>(this)},
                                  {HLV_ID_IAnimateListener, static_cast<IAnimateListener*>(this)}});
  }
  std::uint32_t AddRef() override { return ++refs_; }
  std::uint32_t Release() override {
    const std::uint32_t left = --refs_;
    if (left == 0) delete this;
    return left;
  }
  void OnAnimatorStart() override {
    log += log.empty() ? "start" : " start";
    if (onStart) onStart();
  }
  void OnAnimatorStop(bool stopped) override {
    log += log.empty() ? "" : " ";
    log += stopped ? "stopped" : "ran-out";
    if (onStop) onStop();
  }

  std::string log;
  std::function<void()> onStart;
  std::function<void()> onStop;

 private:
  Listener() { HLV_MODULE.uiObjects.fetch_add(1); }
  ~Listener() { HLV_MODULE.uiObjects.fetch_sub(1); }
  std::uint32_t refs_ = 1;
};

// Each test gets the animation timer, the fake clock at 1000 and module
// counters that must be back at their start when it ends.
class AnimatorFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    SetAnimatorTickSource(&FakeNow);
    g_now = 1000;
    timer = new AnimatorTimer;
    objects = HLV_MODULE.objects.load();
    uiObjects = HLV_MODULE.uiObjects.load();
  }
  void TearDown() override {
    EXPECT_EQ(HLV_MODULE.objects.load(), objects);
    EXPECT_EQ(HLV_MODULE.uiObjects.load(), uiObjects);
    delete timer;
    SetAnimatorTickSource(nullptr);
  }
  void TickAt(Animator* animator, std::uint32_t elapsed) {
    g_now = 1000 + elapsed;
    animator->OnTimer(1000);
  }

  AnimatorTimer* timer = nullptr;
  std::int32_t objects = 0;
  std::int32_t uiObjects = 0;
};

}  // namespace UI
}  // namespace Helvar
