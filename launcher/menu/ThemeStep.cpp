#include "launcher/menu/ThemeStep.h"

#include <new>

#include "helvar/ui/AnimateSteps.h"

namespace zaq {

namespace STEP = Helvar::UI::STEP;

ThemeStep::ThemeStep(std::int32_t kind, std::uint32_t duration, std::uint32_t delay, Curve curve, float fromFirst,
                     float toFirst, float fromSecond, float toSecond, Setter setter)
    : Animate(duration, delay, false, nullptr), kind_(kind), curve_(curve), fromFirst_(fromFirst), toFirst_(toFirst),
      fromSecond_(fromSecond), toSecond_(toSecond), setter_(std::move(setter)) {}

ThemeStep* ThemeStep::Create(std::int32_t kind, std::uint32_t durationMs, std::uint32_t delayMs, Curve curve,
                             float from, float to, Setter setter) {
  return new (std::nothrow) ThemeStep(kind, durationMs, delayMs, curve, from, to, 0.0f, 0.0f, std::move(setter));
}

ThemeStep* ThemeStep::Create2(std::int32_t kind, std::uint32_t durationMs, Curve curve, float fromFirst,
                              float toFirst, float fromSecond, float toSecond, Setter setter) {
  return new (std::nothrow)
      ThemeStep(kind, durationMs, 0u, curve, fromFirst, toFirst, fromSecond, toSecond, std::move(setter));
}

float ThemeStep::At(float from, float to, std::uint32_t elapsed) const {
  const auto whole = [](float value) { return static_cast<std::int32_t>(value); };
  switch (curve_) {
    case Curve::kLinearInt:
      return static_cast<float>(STEP::Linear(whole(from), whole(to), elapsed, delay, duration));
    case Curve::kEaseOutInt:
      return static_cast<float>(STEP::EaseOutInt(whole(from), whole(to), elapsed, delay, duration));
    case Curve::kEaseOut:
      return STEP::EaseOut(from, to, elapsed, delay, duration);
    case Curve::kEaseIn:
      return STEP::EaseIn(from, to, elapsed, delay, duration);
  }
  return to;
}

void ThemeStep::Update(std::uint32_t elapsed) {
  if (setter_) setter_(At(fromFirst_, toFirst_, elapsed), At(fromSecond_, toSecond_, elapsed));
}

void ThemeStep::End(std::uint32_t) {
  if (setter_) setter_(toFirst_, toSecond_);
}

void ThemeStep::Play(Helvar::UI::Animator& animator, ThemeStep* step) {
  if (!step) return;
  animator.AddAnimate(step, true);
  step->Release();
}

}  // namespace zaq
