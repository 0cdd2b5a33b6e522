#pragma once
// The demo window's opening: it fades in while it grows to its full size.
#include "helvar/ui/Animator.h"
#include "helvar/ui/AnimateSteps.h"
#include "helvar/ui/Window.h"

namespace Helvar::UI::demo {

class WindowFade final : public Animate {
 public:
  WindowFade(Window* window, std::uint32_t duration) : Animate(duration, 0, false, window) {}
  std::int32_t GetType() const override { return 300; }
  void Update(std::uint32_t elapsed) override { Apply(STEP::Linear(0, 255, elapsed, delay, duration)); }
  void End(std::uint32_t) override { Apply(255); }

 private:
  void Apply(std::int32_t alpha) { static_cast<Window*>(target)->SetAlpha(static_cast<std::uint8_t>(alpha)); }
};

class WindowGrow final : public Animate {
 public:
  WindowGrow(Window* window, std::uint32_t duration) : Animate(duration, 0, false, window) {}
  std::int32_t GetType() const override { return 600; }
  void Update(std::uint32_t elapsed) override { Apply(STEP::EaseOut(0.6f, 1.0f, elapsed, delay, duration)); }
  void End(std::uint32_t) override { Apply(1.0f); }

 private:
  void Apply(float scale) {
    auto* window = static_cast<Window*>(target);
    window->SetScaleX(scale);
    window->SetScaleY(scale);
  }
};

}  // namespace Helvar::UI::demo
