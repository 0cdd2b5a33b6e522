/*
 * Animation steps for widgets: one drives a cross-fade value and repaints its view, the other
 * plays a sound.
 */
#include "helvar/ui/WidgetSteps.h"

#include "helvar/ui/AnimateSteps.h"
#include "helvar/ui/View.h"

namespace Helvar {
namespace UI {

template class AlphaStepT<View>;

// Keeps references to fade and view, so both must outlive the step; FadingCtrl drops its animator
// on tear-down.
FadeAnimate::FadeAnimate(void* owner, std::uint8_t& fade, View& view, std::uint8_t from, std::uint8_t to,
                         std::uint32_t duration)
    : Animate(duration, 0, false, owner), fade_(fade), view_(view), from_(from), to_(to) {}

void FadeAnimate::Update(std::uint32_t elapsed) { Apply(STEP::Linear(from_, to_, elapsed, delay, duration)); }

// Sets the exact final value, whatever the last update reached.
void FadeAnimate::End(std::uint32_t) { Apply(to_); }

void FadeAnimate::Apply(std::int32_t value) {
  fade_ = static_cast<std::uint8_t>(value);
  view_.Invalidate();
}

SoundAnimate::SoundAnimate(SOUND::TYPE sound, std::uint32_t delay) : Animate(0, delay, false, nullptr), sound_(sound) {}

void SoundAnimate::Update(std::uint32_t) { Play(sound_); }

void SoundAnimate::End(std::uint32_t) { Play(sound_); }

void SoundAnimate::Play(std::int32_t sound) {
  // Zero means no sound.
  if (sound == 0) return;
  if (SoundManager* manager = SoundManager::GetInstance()) manager->Play(static_cast<SOUND::TYPE>(sound));
}

}  // namespace UI
}  // namespace Helvar
