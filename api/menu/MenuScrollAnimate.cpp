#include "menu/MenuScrollAnimate.h"

#include "helvar/ui/View.h"

namespace Helvar {
namespace UI {
namespace {

// start + Δ − ((r·Δ / d)·r) / d with r the time remaining: integer steps
// that reach the end exactly at r = 0.
std::int32_t Ease(std::int32_t from, std::int32_t to, std::int64_t remaining, std::int64_t duration) {
  const std::int64_t delta = std::int64_t{to} - from;
  if (duration <= 0) return to;
  return static_cast<std::int32_t>(from + delta - ((remaining * delta / duration) * remaining) / duration);
}

}  // namespace

Point MenuScrollAnimate::At(std::uint32_t elapsed) const {
  std::int64_t remaining = std::int64_t{duration} + delay - elapsed;
  if (remaining < 0) remaining = 0;
  if (remaining > duration) remaining = duration;
  return Point{Ease(start.x, end.x, remaining, duration), Ease(start.y, end.y, remaining, duration)};
}

void MenuScrollAnimate::Update(std::uint32_t elapsed) { static_cast<View*>(target)->ScrollTo(At(elapsed)); }

void MenuScrollAnimate::End(std::uint32_t) { static_cast<View*>(target)->ScrollTo(end); }

}  // namespace UI
}  // namespace Helvar
