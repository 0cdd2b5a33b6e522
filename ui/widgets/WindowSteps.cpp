// The steps that drive a framework window.
#include "helvar/ui/AnimateSteps.h"
#include "helvar/ui/Window.h"
#include "helvar/ui/WidgetSteps.h"

namespace Helvar {
namespace UI {

template class AlphaStepT<Window>;

// The window travels as the owner pointer and is read back from target, so the casts below rely on
// it being passed as a Window pointer.
ScaleXAnimate::ScaleXAnimate(Window& window, float from, float to, std::uint32_t duration, std::uint32_t delay)
    : Animate(duration, delay, false, &window), from_(from), to_(to) {}

void ScaleXAnimate::Update(std::uint32_t elapsed) {
  static_cast<Window*>(target)->SetScaleX(STEP::EaseOut(from_, to_, elapsed, delay, duration));
}

void ScaleXAnimate::End(std::uint32_t) { static_cast<Window*>(target)->SetScaleX(to_); }

// Height is held by reference and written on each step, so the variable and the window must
// outlive the animation.
BoxHeightAnimate::BoxHeightAnimate(void* owner, int& height, Window& window, int from, int to, std::uint32_t duration,
                                   std::uint32_t delay)
    : Animate(duration, delay, false, owner), height_(height), window_(window), from_(from), to_(to) {}

void BoxHeightAnimate::Update(std::uint32_t elapsed) { Apply(STEP::EaseOutInt(from_, to_, elapsed, delay, duration)); }

void BoxHeightAnimate::End(std::uint32_t) { Apply(to_); }

void BoxHeightAnimate::Apply(int value) {
  // Stored before the repaint is requested, so the paint finds the new height.
  height_ = value;
  window_.Invalidate();
}

}  // namespace UI
}  // namespace Helvar
