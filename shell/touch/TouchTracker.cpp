/*
 * Runs a two-flag state machine that answers true only on the frame where the last finger lifts.
 * Two contacts start tracking, and later pairs move the midpoint. Blocked while still tracking
 * freezes that midpoint for judging; blocked alone waits for zero touches.
 */
#include "shell/touch/TouchTracker.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Helvar {

namespace {

struct Pair {
  UI::Point mid;
  double span;
};

// Computed in double and truncated toward zero.
Pair Measure(const UI::Point& a, const UI::Point& b) {
  const double dx = static_cast<double>(b.x) - a.x;
  const double dy = static_cast<double>(b.y) - a.y;
  return {{static_cast<std::int32_t>(std::trunc(a.x + dx * 0.5)), static_cast<std::int32_t>(std::trunc(a.y + dy * 0.5))},
          std::sqrt(dx * dx + dy * dy)};
}

}  // namespace

bool TouchTracker::Track(int touching, const std::vector<UI::Point>& contacts, std::int32_t screenWidth,
                         std::int32_t screenHeight) {
  if (!tracking_) {
    if (touching == 0) {
      blocked_ = false;
    } else if (touching == 2 && contacts.size() == 2 && !blocked_) {
      const Pair pair = Measure(contacts.front(), contacts.back());
      startMid_ = currentMid_ = pair.mid;
      startSpan_ = currentSpan_ = pair.span;
      tracking_ = true;
    }
    return false;
  }
  if (touching == 0) {
    // Widened to 64 bits before subtracting, so extreme coordinates can't overflow.
    const std::int64_t down = std::int64_t{currentMid_.y} - startMid_.y;
    // Integer division: a smaller side of 1024 gives 256, so 256 down fails and 257 passes.
    const bool swiped = down > std::min(screenWidth, screenHeight) / 4;
    tracking_ = false;
    blocked_ = false;
    return swiped;
  }
  if (blocked_) return false;
  if (touching == 2 && contacts.size() >= 2) {
    const Pair pair = Measure(contacts[0], contacts[1]);
    currentMid_ = pair.mid;
    currentSpan_ = pair.span;
    const std::int64_t drift = std::llabs(std::int64_t{currentMid_.x} - startMid_.x);
    // Truncation lets a change of 100.9 pass as 100.
    const double spanChange = std::fabs(std::trunc(currentSpan_ - startSpan_));
    if (drift > kMaxDrift || spanChange > kMaxSpanChange) {
      tracking_ = false;
      blocked_ = true;
    }
  } else if (touching == 1) {
    // tracking_ stays set, so the last lift still judges the swipe, while a finger put back can't
    // move the midpoint.
    blocked_ = true;
  } else if (touching >= 3) {
    tracking_ = false;
    blocked_ = true;
  }
  return false;
}

}  // namespace Helvar
