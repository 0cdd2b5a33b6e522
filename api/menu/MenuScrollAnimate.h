#pragma once
// The menu view's scroll animation: from a start to an end point with a
// quadratic ease-out in whole pixels, each step a View::ScrollTo (the menu
// lays itself out on the scroll event). One per menu, reused.
#include <cstdint>

#include "helvar/ui/Animator.h"
#include "helvar/ui/Geometry.h"
#include "helvar/ui/WidgetSteps.h"

namespace Helvar {
namespace UI {

class View;

class MenuScrollAnimate final : public Animate {
 public:
  // `view` is borrowed: the menu keeps it alive longer than the animation.
  MenuScrollAnimate(std::uint32_t durationMs, View* view) : Animate(durationMs, 0, false, view) {}
  std::int32_t GetType() const override { return STEP_TYPE::OWN; }
  void Update(std::uint32_t elapsed) override;
  void End(std::uint32_t elapsed) override;

  // The point at `elapsed` ms since the animator started.
  Point At(std::uint32_t elapsed) const;

  Point start{0, 0};
  Point end{0, 0};
};

}  // namespace UI
}  // namespace Helvar
