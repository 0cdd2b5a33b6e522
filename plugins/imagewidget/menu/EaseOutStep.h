#pragma once
// A float property of a view or window easing out from one value to
// another: the menu buttons' slide (a view's vertical translation) and the
// preview's zoom (a window's depth). Counted in the module's uiObjects; the
// target is borrowed and outlives the animator that runs the step.
#include <cstdint>

#include "helvar/ui/AnimateSteps.h"
#include "helvar/ui/Animator.h"
#include "helvar/ui/View.h"
#include "helvar/ui/Window.h"
#include "plugins/imagewidget/module/PluginModule.h"

namespace ImageWidget {

template <class Target, HLVRESULT (Target::*Apply)(float), std::int32_t Type>
class EaseOutStep final : public Helvar::UI::Animate {
 public:
  EaseOutStep(Target& target, float from, float to, std::uint32_t duration, std::uint32_t delay)
      : Animate(duration, delay, false, &target), from_(from), to_(to) {
    g_module.uiObjects.fetch_add(1);
  }
  ~EaseOutStep() override { g_module.uiObjects.fetch_sub(1); }
  std::int32_t GetType() const override { return Type; }
  void Update(std::uint32_t elapsed) override {
    (static_cast<Target*>(target)->*Apply)(Helvar::UI::STEP::EaseOut(from_, to_, elapsed, delay, duration));
  }
  void End(std::uint32_t) override { (static_cast<Target*>(target)->*Apply)(to_); }

 private:
  float from_;
  float to_;
};

using SlideAnimate = EaseOutStep<Helvar::UI::View, &Helvar::UI::View::SetTranslateY, 502>;
using ZoomAnimate = EaseOutStep<Helvar::UI::Window, &Helvar::UI::Window::SetTranslateZ, 503>;

}  // namespace ImageWidget
