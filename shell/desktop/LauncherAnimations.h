#pragma once
// The launcher's own animation steps: the background fade of the show and
// the hide, and the slide of the menu windows on the way out. Each borrows
// the launcher, which outlives its animator.
#include <cstdint>

#include "helvar/ui/AnimateSteps.h"
#include "helvar/ui/Animator.h"
#include "helvar/ui/Geometry.h"
#include "shell/desktop/Launcher.h"

namespace Helvar {
namespace UI {

// Their own namespace: the widget bases export a FadeAnimate of their own,
// and two classes of one name would share their inline members' symbols.
namespace LauncherSteps {

namespace LAUNCHER_STEP {
enum TYPE : std::int32_t { FADE = 1002, PAN = 1003, SLIDE = 1005 };
}

// The background's alpha, linear. Signed: a fade out goes downwards.
class FadeAnimate final : public Animate {
 public:
  FadeAnimate(std::uint32_t duration, std::uint8_t from, std::uint8_t to, Launcher* launcher)
      : Animate(duration, 0, false, launcher), from_(from), to_(to) {}
  std::int32_t GetType() const override { return LAUNCHER_STEP::FADE; }
  void Update(std::uint32_t elapsed) override { Apply(STEP::Linear(from_, to_, elapsed, delay, duration)); }
  void End(std::uint32_t) override { Apply(to_); }

 private:
  void Apply(std::int32_t alpha) { static_cast<Launcher*>(target)->TransparentBackground(static_cast<std::uint8_t>(alpha)); }
  std::int32_t from_;
  std::int32_t to_;
};

// The offset of every window under the launcher's root, easing out in
// integers.
class SlideAnimate final : public Animate {
 public:
  SlideAnimate(std::uint32_t duration, Point from, Point to, Launcher* launcher)
      : Animate(duration, 0, false, launcher), from_(from), to_(to) {}
  std::int32_t GetType() const override { return LAUNCHER_STEP::SLIDE; }
  void Update(std::uint32_t elapsed) override {
    Apply(Point{STEP::EaseOutInt(from_.x, to_.x, elapsed, delay, duration),
                STEP::EaseOutInt(from_.y, to_.y, elapsed, delay, duration)});
  }
  void End(std::uint32_t) override { Apply(to_); }

 private:
  void Apply(const Point& offset) { static_cast<Launcher*>(target)->OffsetWindows(offset); }
  Point from_;
  Point to_;
};

// The 3D scene's pan: the camera's base angle 1, easing out.
class PanAnimate final : public Animate {
 public:
  PanAnimate(std::uint32_t duration, float from, float to, Launcher* launcher)
      : Animate(duration, 0, false, launcher), from_(from), to_(to) {}
  std::int32_t GetType() const override { return LAUNCHER_STEP::PAN; }
  void Update(std::uint32_t elapsed) override {
    static_cast<Launcher*>(target)->SetBaseAngle(STEP::EaseOut(from_, to_, elapsed, delay, duration));
  }
  void End(std::uint32_t) override { static_cast<Launcher*>(target)->SetBaseAngle(to_); }

 private:
  float from_;
  float to_;
};

}  // namespace LauncherSteps
}  // namespace UI
}  // namespace Helvar
