#pragma once
// The theme's animation step: one timed change of one or two numbers
// (a translation, an alpha, a height, a width and a height), handed to a
// setter at each tick and at the end. Counted like every toolkit object.
#include <cstdint>
#include <functional>

#include "helvar/ui/Animator.h"

namespace Helvar {
namespace UI {
class View;
class Window;
}  // namespace UI
}  // namespace Helvar

namespace zaq {

class ThemeStep final : public Helvar::UI::Animate {
 public:
  // Kinds of step.
  static constexpr std::int32_t kAlpha = 300;
  static constexpr std::int32_t kTranslateX = 501;
  static constexpr std::int32_t kTranslateY = 502;
  static constexpr std::int32_t kSize = 1001;

  // kEaseOutQuartic: to - (to - from) x (r / duration)^4, r the time left.
  enum class Curve { kLinearInt, kEaseOutInt, kEaseOut, kEaseIn, kEaseOutQuartic };
  // Receives the values of the two channels (the second is 0 for a
  // one-channel step).
  using Setter = std::function<void(float first, float second)>;

  // One reference, the caller's; null when memory runs out.
  static ThemeStep* Create(std::int32_t kind, std::uint32_t durationMs, std::uint32_t delayMs, Curve curve,
                           float from, float to, Setter setter);
  static ThemeStep* Create2(std::int32_t kind, std::uint32_t durationMs, Curve curve, float fromFirst,
                            float toFirst, float fromSecond, float toSecond, Setter setter);

  std::int32_t GetType() const override { return kind_; }
  void Update(std::uint32_t elapsed) override;
  void End(std::uint32_t elapsed) override;

  // Plays `step` on `animator`, which keeps it until it is done.
  static void Play(Helvar::UI::Animator& animator, ThemeStep* step);
  // Moves `view` vertically (kTranslateX: horizontally) from `from` to
  // `to`. The step keeps the view alive: a view may leave its menu while it
  // moves.
  static void SlideView(Helvar::UI::Animator& animator, Helvar::UI::View* view, std::int32_t kind,
                        std::uint32_t durationMs, std::uint32_t delayMs, Curve curve, float from, float to);
  // Fades `view` linearly; the step keeps the view alive.
  static void FadeView(Helvar::UI::Animator& animator, Helvar::UI::View* view, std::uint32_t durationMs, int from,
                       int to);
  // Fades `window` linearly; the animator must end before the window.
  static void FadeWindow(Helvar::UI::Animator& animator, Helvar::UI::Window* window, std::uint32_t durationMs,
                         int from, int to);

 private:
  ThemeStep(std::int32_t kind, std::uint32_t duration, std::uint32_t delay, Curve curve, float fromFirst,
            float toFirst, float fromSecond, float toSecond, Setter setter);
  float At(float from, float to, std::uint32_t elapsed) const;

  std::int32_t kind_;
  Curve curve_;
  float fromFirst_, toFirst_, fromSecond_, toSecond_;
  Setter setter_;
};

}  // namespace zaq
