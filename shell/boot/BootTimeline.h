#pragma once
// The animation's clock: e milliseconds after the window appeared give the
// camera's time t = e / 35 − 40 and, for the layered window, its alpha:
// fading in until 700 ms, fully visible until 3150 ms, gone at 3500 ms. It
// ends at 4250 ms.
#include <cstdint>

namespace Helvar::BootTimeline {

inline constexpr std::int64_t kLengthMs = 4250;

inline float CameraTime(std::int64_t elapsedMs) { return static_cast<float>(elapsedMs) / 35.0f - 40.0f; }

// 0 to 1.
float LayeredAlpha(std::int64_t elapsedMs);
// The opacity a frame is drawn with: the layered alpha in 0 to 255, 255
// for the plain window.
std::uint8_t FrameAlpha(std::int64_t elapsedMs, bool layered);

inline bool GoesOn(std::int64_t elapsedMs) { return elapsedMs < kLengthMs; }

}  // namespace Helvar::BootTimeline
