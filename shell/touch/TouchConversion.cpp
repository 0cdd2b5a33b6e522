/*
 * Maps raw touch positions to screen pixels. Each coordinate is scaled in 64 bits by its device
 * range, swapped or mirrored for the screen's rotation, then clamped to 32 bits.
 */
#include "shell/touch/TouchConversion.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace Helvar {

namespace {

// Scales in 64 bits: a pixel count times a large range overflows 32.
// Division truncates toward zero, as the 32-bit arithmetic did wherever it
// did not overflow.
std::int64_t Scale(std::int64_t pixels, std::int64_t value, std::int64_t range) { return pixels * value / range; }

std::int32_t Clamped(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

bool ConvertTouches(const hlv::platform::TouchFrame& frame, const hlv::platform::ScreenGeometry& screen,
                    std::vector<UI::Point>& contacts) {
  if (frame.rangeX <= 0 || frame.rangeY <= 0) return false;
  const std::int64_t w = screen.width, h = screen.height, rx = frame.rangeX, ry = frame.rangeY;
  // A negative count is treated as no touches. The frame must hold at least as many points as it
  // counts.
  contacts.resize(static_cast<size_t>(std::max(frame.touching, 0)));
  for (size_t i = 0; i < contacts.size(); ++i) {
    const std::int64_t x = frame.points[i].x, y = frame.points[i].y;
    std::int64_t sx = 0, sy = 0;
    // Example for case 1 with a 1080 by 1920 screen and both ranges 4096: touch (1024, 2048) gives
    // sx = 1080 - 540 = 540 and sy = 480.
    switch (screen.orientation) {
      case 1:
        sx = w - Scale(w, y, ry);
        sy = Scale(h, x, rx);
        break;
      case 2:
        sx = w - Scale(w, x, rx);
        sy = h - Scale(h, y, ry);
        break;
      case 3:
        sx = Scale(w, y, ry);
        sy = h - Scale(h, x, rx);
        break;
      default:
        sx = Scale(w, x, rx);
        sy = Scale(h, y, ry);
        break;
    }
    contacts[i] = {Clamped(sx), Clamped(sy)};
  }
  return true;
}

}  // namespace Helvar
