/*
 * Turns elapsed time into one or two numbers and hands them to a setter, by which the helpers move
 * or fade a view or a window. A step starts with one reference held by its maker; Play passes it
 * to the animator and drops that reference. SlideView and FadeView keep a counted hold on their
 * view inside the setter, while FadeWindow captures a bare pointer.
 */
#include "launcher/menu/ThemeStep.h"

#include <memory>
#include <new>

#include "helvar/ui/AnimateSteps.h"
#include "helvar/ui/View.h"
#include "helvar/ui/Window.h"

namespace zaq {

namespace STEP = Helvar::UI::STEP;

ThemeStep::ThemeStep(std::int32_t kind, std::uint32_t duration, std::uint32_t delay, Curve curve, float fromFirst,
                     float toFirst, float fromSecond, float toSecond, Setter setter)
    : Animate(duration, delay, false, nullptr), kind_(kind), curve_(curve), fromFirst_(fromFirst), toFirst_(toFirst),
      fromSecond_(fromSecond), toSecond_(toSecond), setter_(std::move(setter)) {}

ThemeStep* ThemeStep::Create(std::int32_t kind, std::uint32_t durationMs, std::uint32_t delayMs, Curve curve,
                             float from, float to, Setter setter) {
  // A one-channel step runs its second channel from 0 to 0, so every curve yields 0 for it.
  return new (std::nothrow) ThemeStep(kind, durationMs, delayMs, curve, from, to, 0.0f, 0.0f, std::move(setter));
}

ThemeStep* ThemeStep::Create2(std::int32_t kind, std::uint32_t durationMs, Curve curve, float fromFirst,
                              float toFirst, float fromSecond, float toSecond, Setter setter) {
  return new (std::nothrow)
      ThemeStep(kind, durationMs, 0u, curve, fromFirst, toFirst, fromSecond, toSecond, std::move(setter));
}

float ThemeStep::At(float from, float to, std::uint32_t elapsed) const {
  // Cuts the fraction toward zero, so the two integer curves see 10.9 as 10.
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
    case Curve::kEaseOutQuartic: {
      // Without this the division below would be by zero.
      if (duration == 0) return to;
      // The subtraction is unsigned; the cast to a signed number turns a time just past the end
      // into a small negative value instead of a huge one. Halfway through 200 ms without delay
      // the result is 0.5, its fourth power 0.0625, so a move from 80 to 0 stands at 5.
      const float left = static_cast<float>(static_cast<std::int32_t>(delay + duration - elapsed)) /
                         static_cast<float>(duration);
      const float squared = left * left;
      return to - (to - from) * squared * squared;
    }
  }
  return to;
}

void ThemeStep::Update(std::uint32_t elapsed) {
  if (setter_) setter_(At(fromFirst_, toFirst_, elapsed), At(fromSecond_, toSecond_, elapsed));
}

void ThemeStep::End(std::uint32_t) {
  // Sets the exact targets whatever the elapsed time, so no rounding of the last tick remains.
  if (setter_) setter_(toFirst_, toSecond_);
}

void ThemeStep::Play(Helvar::UI::Animator& animator, ThemeStep* step) {
  // A step that could not be allocated arrives here as null, which lets the helpers below pass
  // Create's result on unchecked.
  if (!step) return;
  animator.AddAnimate(step, true);
  step->Release();
}

void ThemeStep::SlideView(Helvar::UI::Animator& animator, Helvar::UI::View* view, std::int32_t kind,
                          std::uint32_t durationMs, std::uint32_t delayMs, Curve curve, float from, float to) {
  view->AddRef();
  // The deleter gives back the reference taken above. A std::function must be copyable, so the
  // hold is shared: all copies of the setter count as one reference on the view, released with the
  // last of them.
  std::shared_ptr<Helvar::UI::View> held(view, [](Helvar::UI::View* released) { released->Release(); });
  const bool across = kind == kTranslateX;
  Play(animator, Create(kind, durationMs, delayMs, curve, from, to, [held, across](float value, float) {
         if (across)
           held->SetTranslateX(value);
         else
           held->SetTranslateY(value);
       }));
}

void ThemeStep::FadeView(Helvar::UI::Animator& animator, Helvar::UI::View* view, std::uint32_t durationMs, int from,
                         int to) {
  view->AddRef();
  std::shared_ptr<Helvar::UI::View> held(view, [](Helvar::UI::View* released) { released->Release(); });
  // Both ends must lie within 0 to 255, since the setter casts to eight bits.
  Play(animator, Create(kAlpha, durationMs, 0, Curve::kLinearInt, static_cast<float>(from), static_cast<float>(to),
                        [held](float value, float) { held->SetAlpha(static_cast<std::uint8_t>(value)); }));
}

void ThemeStep::FadeWindow(Helvar::UI::Animator& animator, Helvar::UI::Window* window, std::uint32_t durationMs,
                           int from, int to) {
  Play(animator, Create(kAlpha, durationMs, 0, Curve::kLinearInt, static_cast<float>(from), static_cast<float>(to),
                        [window](float value, float) { window->SetAlpha(static_cast<std::uint8_t>(value)); }));
}

}  // namespace zaq
