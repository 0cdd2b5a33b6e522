#pragma once
// The easing curves the animation steps share. `elapsed` is the time since
// the animator started (as Animate::Update receives it); the running phase
// is [delay, delay + duration]. r = delay + duration - elapsed is the time
// left. A step without a duration is at its end value.
#include <cstdint>

namespace Helvar {
namespace UI {
namespace STEP {

// from + (elapsed - delay) x (to - from) / duration, integer, truncated.
inline std::int32_t Linear(std::int32_t from, std::int32_t to, std::uint32_t elapsed, std::uint32_t delay,
                           std::uint32_t duration) {
  if (duration == 0) return to;
  const std::int64_t t = static_cast<std::int32_t>(elapsed - delay);
  return static_cast<std::int32_t>(from + t * (std::int64_t{to} - from) / std::int64_t{duration});
}

// from + (to - from) x (1 - (r / duration)^2): fast first, then settling.
inline float EaseOut(float from, float to, std::uint32_t elapsed, std::uint32_t delay, std::uint32_t duration) {
  if (duration == 0) return to;
  const auto left = static_cast<float>(static_cast<std::int32_t>(delay + duration - elapsed));
  const float share = left / static_cast<float>(duration);
  return from + (to - from) * (1.0f - share * share);
}

// The same curve in integers: to - ((r x (to - from)) / duration x r) /
// duration.
inline std::int32_t EaseOutInt(std::int32_t from, std::int32_t to, std::uint32_t elapsed, std::uint32_t delay,
                               std::uint32_t duration) {
  if (duration == 0) return to;
  const std::int64_t left = static_cast<std::int32_t>(delay + duration - elapsed);
  const std::int64_t span = std::int64_t{to} - from;
  const std::int64_t d = duration;
  return static_cast<std::int32_t>(to - ((left * span) / d * left) / d);
}

// from + (to - from) x ((elapsed - delay) / duration)^2: slow first.
inline float EaseIn(float from, float to, std::uint32_t elapsed, std::uint32_t delay, std::uint32_t duration) {
  if (duration == 0) return to;
  const auto passed = static_cast<float>(static_cast<std::int32_t>(elapsed - delay));
  const float share = passed / static_cast<float>(duration);
  return from + (to - from) * share * share;
}

}  // namespace STEP
}  // namespace UI
}  // namespace Helvar
