#pragma once
// The animation steps of the widget bases. Each is created with one
// reference; hand it to Animator::AddAnimate(step, true) and release it.
// A step borrows its target: the owner of the animator outlives it.
#include <cstdint>

#include "helvar/SoundManager.h"
#include "helvar/helvar_export.h"
#include "helvar/ui/Animator.h"

namespace Helvar {
namespace UI {

class View;

namespace STEP_TYPE {
enum CODE : std::int32_t { ALPHA = 300, SCALE_X = 601, OWN = 1001, SOUND = 1002 };
}

// The view's alpha, linear from `from` to `to`.
class HELVAR_EXPORT ViewAlphaAnimate : public Animate {
 public:
  ViewAlphaAnimate(View& view, std::uint8_t from, std::uint8_t to, std::uint32_t duration, std::uint32_t delay);
  std::int32_t GetType() const override { return STEP_TYPE::ALPHA; }
  void Update(std::uint32_t elapsed) override;
  void End(std::uint32_t elapsed) override;

 private:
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
