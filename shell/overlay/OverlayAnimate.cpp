/*
 * Turns elapsed time into the window's vertical scale: Update finds p between from_ and to_, and
 * Curve makes the scale from it.
 */
#include "shell/overlay/OverlayAnimate.h"

#include "helvar/ui/Window.h"

namespace Helvar {
namespace UI {

OverlayAnimate::OverlayAnimate(Window& window, float from, float to, std::uint32_t duration, std::uint32_t delay)
    : Animate(duration, delay, false, &window), from_(from), to_(to) {}

float OverlayAnimate::Curve(float p) {
  const float u = 1.0f - p;
  return 1.0f - 4.0f * u * u * u + 3.0f * u * u;
}

void OverlayAnimate::Update(std::uint32_t elapsed) {
  if (duration == 0) return End(elapsed);
  // Read as signed, a time before the delay stays a small negative: 50 - 100 gives -50, not about
  // four billion.
  const auto passed = static_cast<float>(static_cast<std::int32_t>(elapsed - delay));
  const float p = from_ + (to_ - from_) * passed / static_cast<float>(duration);
  static_cast<Window*>(target)->SetScaleY(Curve(p));
}

void OverlayAnimate::End(std::uint32_t) { static_cast<Window*>(target)->SetScaleY(Curve(to_)); }

}  // namespace UI
}  // namespace Helvar
