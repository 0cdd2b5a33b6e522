#pragma once
// The overlay's vertical pop: the window's vertical scale follows
// 1 - 4u^3 + 3u^2 with u = 1 - p, p running linearly from `from` to `to`.
// The curve is 0 at p = 0, overshoots to 1.25 at p = 0.5 and settles at 1.
#include <cstdint>

#include "helvar/ui/Animator.h"
#include "helvar/ui/WidgetSteps.h"

namespace Helvar {
namespace UI {

class Window;

class OverlayAnimate final : public Animate {
 public:
  OverlayAnimate(Window& window, float from, float to, std::uint32_t duration, std::uint32_t delay);
  std::int32_t GetType() const override { return STEP_TYPE::OWN; }
  void Update(std::uint32_t elapsed) override;
  void End(std::uint32_t elapsed) override;

  // The vertical scale at p.
  static float Curve(float p);

 private:
  float from_;
  float to_;
};

}  // namespace UI
}  // namespace Helvar
