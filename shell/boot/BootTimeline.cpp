/*
 * Derives a frame's opacity from the camera's time rather than directly from milliseconds.
 */
#include "shell/boot/BootTimeline.h"

#include <algorithm>
#include <cmath>

namespace Helvar::BootTimeline {

float LayeredAlpha(std::int64_t elapsedMs) {
  const float t = CameraTime(elapsedMs);
  float alpha = 1.0f;
  if (t < -20.0f) {
    alpha = (t + 40.0f) / 20.0f;
  } else if (t > 50.0f) {
    alpha = (60.0f - t) / 10.0f;
  }
  // Past t = 60 the ramp goes negative: 4000 ms would give about -1.43.
  return std::clamp(alpha, 0.0f, 1.0f);
}

std::uint8_t FrameAlpha(std::int64_t elapsedMs, bool layered) {
  // Truncated: 350 ms gives 0.5, so 127.5 becomes 127.
  return layered ? static_cast<std::uint8_t>(std::trunc(LayeredAlpha(elapsedMs) * 255.0f)) : std::uint8_t{255};
}

}  // namespace Helvar::BootTimeline
