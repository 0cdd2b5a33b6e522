#pragma once
// The launcher's own animation steps: the background fade of the show and
// the hide, and the slide of the menu windows on the way out. Each borrows
// the launcher, which outlives its animator.
#include <cmath>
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
enum TYPE : std::int32_t {
  REDRAW = 1001,
  FADE = 1002,
  PAN = 1003,
  FOLLOW = 1004,
  SLIDE = 1005,
  BREATH_X = 1006,
  BREATH_Y = 1007
};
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

// The camera's turn toward the pointer, easing out to its latest target.
class FollowAnimate final : public Animate {
 public:
  FollowAnimate(std::uint32_t duration, Launcher* launcher) : Animate(duration, 0, false, launcher) {}
  std::int32_t GetType() const override { return LAUNCHER_STEP::FOLLOW; }
  void Update(std::uint32_t elapsed) override {
    Apply(Vector2F{STEP::EaseOut(from.x, to.x, elapsed, delay, duration), STEP::EaseOut(from.y, to.y, elapsed, delay, duration)});
  }
  void End(std::uint32_t) override { Apply(to); }
  Vector2F from{0, 0};
  Vector2F to{0, 0};

 private:
  void Apply(const Vector2F& offset) { static_cast<Launcher*>(target)->SetFollowOffset(offset); }
};

// The camera's slow sway along one axis (0: x, 1: y), for ever.
class BreathAnimate final : public Animate {
 public:
  BreathAnimate(std::int32_t type, int axis, std::uint32_t duration, float from, float to, Launcher* launcher)
      : Animate(duration, 0, true, launcher), type_(type), axis_(axis), from_(from), to_(to) {}
  std::int32_t GetType() const override { return type_; }
  void Update(std::uint32_t elapsed) override {
    const float phase = 2.0f * 3.14159265f * static_cast<float>(elapsed - delay) / static_cast<float>(duration);
    static_cast<Launcher*>(target)->BreathCamera(axis_, from_ + (to_ - from_) * std::sin(phase));
  }
  void End(std::uint32_t) override { static_cast<Launcher*>(target)->BreathCamera(axis_, to_); }

 private:
  std::int32_t type_;
  int axis_;
  float from_;
  float to_;
};

// A frame on every tick while nothing else moves the camera.
class RedrawAnimate final : public Animate {
 public:
  explicit RedrawAnimate(Launcher* launcher) : Animate(65535, 0, true, launcher) {}
  std::int32_t GetType() const override { return LAUNCHER_STEP::REDRAW; }
  void Update(std::uint32_t) override { static_cast<Launcher*>(target)->RedrawScene(); }
  void End(std::uint32_t) override { static_cast<Launcher*>(target)->RedrawScene(); }
};

}  // namespace LauncherSteps
}  // namespace UI
}  // namespace Helvar
