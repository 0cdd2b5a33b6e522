#pragma once
// The animation steps of the widget bases. Each is created with one
// reference; hand it to Animator::AddAnimate(step, true) and release it.
// A step borrows its target: the owner of the animator outlives it.
#include <cstdint>

#include "helvar/SoundManager.h"
#include "helvar/helvar_export.h"
#include "helvar/ui/AnimateSteps.h"
#include "helvar/ui/Animator.h"

namespace Helvar {
namespace UI {

class View;
class Window;

namespace STEP_TYPE {
enum CODE : std::int32_t { ALPHA = 300, SCALE_X = 601, OWN = 1001, SOUND = 1002 };
}

// The alpha of a view or a window, linear from `from` to `to`.
template <class Target>
class AlphaStepT : public Animate {
 public:
  AlphaStepT(Target& target, std::uint8_t from, std::uint8_t to, std::uint32_t duration, std::uint32_t delay)
      : Animate(duration, delay, false, &target), from_(from), to_(to) {}
  std::int32_t GetType() const override { return STEP_TYPE::ALPHA; }
  void Update(std::uint32_t elapsed) override {
    static_cast<Target*>(target)->SetAlpha(static_cast<std::uint8_t>(STEP::Linear(from_, to_, elapsed, delay, duration)));
  }
  void End(std::uint32_t) override { static_cast<Target*>(target)->SetAlpha(static_cast<std::uint8_t>(to_)); }

 private:
  std::int32_t from_;
  std::int32_t to_;
};

extern template class HELVAR_EXPORT AlphaStepT<View>;
extern template class HELVAR_EXPORT AlphaStepT<Window>;
using ViewAlphaAnimate = AlphaStepT<View>;
using AlphaAnimate = AlphaStepT<Window>;

// The window's horizontal scale, easing out from `from` to `to` (in
// floating point: an integer curve would jump to its end on the first
// frame).
class HELVAR_EXPORT ScaleXAnimate : public Animate {
 public:
  ScaleXAnimate(Window& window, float from, float to, std::uint32_t duration, std::uint32_t delay);
  std::int32_t GetType() const override { return STEP_TYPE::SCALE_X; }
  void Update(std::uint32_t elapsed) override;
  void End(std::uint32_t elapsed) override;

 private:
  float from_;
  float to_;
};

// A box's unfolded height, easing out (in integers) from `from` to `to`;
// each change repaints the window. `owner` is what GetTarget answers.
class HELVAR_EXPORT BoxHeightAnimate : public Animate {
 public:
  BoxHeightAnimate(void* owner, int& height, Window& window, int from, int to, std::uint32_t duration,
                   std::uint32_t delay);
  std::int32_t GetType() const override { return STEP_TYPE::OWN; }
  void Update(std::uint32_t elapsed) override;
  void End(std::uint32_t elapsed) override;

 private:
  void Apply(int value);

  int& height_;
  Window& window_;
  std::int32_t from_;
  std::int32_t to_;
};

// A widget's cross-fade weight, linear from `from` to `to`; each change
// repaints the widget's view. `owner` is what GetTarget answers.
class HELVAR_EXPORT FadeAnimate : public Animate {
 public:
  FadeAnimate(void* owner, std::uint8_t& fade, View& view, std::uint8_t from, std::uint8_t to,
              std::uint32_t duration);
  std::int32_t GetType() const override { return STEP_TYPE::OWN; }
  void Update(std::uint32_t elapsed) override;
  void End(std::uint32_t elapsed) override;

 private:
  void Apply(std::int32_t value);

  std::uint8_t& fade_;
  View& view_;
  std::int32_t from_;
  std::int32_t to_;
};

// Plays a sound once its delay has passed (a sound of type 0 plays
// nothing); silent without a sound manager.
class HELVAR_EXPORT SoundAnimate : public Animate {
 public:
  SoundAnimate(SOUND::TYPE sound, std::uint32_t delay);
  std::int32_t GetType() const override { return STEP_TYPE::SOUND; }
  void Update(std::uint32_t elapsed) override;
  void End(std::uint32_t elapsed) override;

 private:
  static void Play(std::int32_t sound);

  std::int32_t sound_;
};

}  // namespace UI
}  // namespace Helvar
