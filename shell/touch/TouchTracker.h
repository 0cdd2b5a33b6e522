#pragma once
// Recognises the two-finger downward swipe in a stream of touch frames
// (screen pixels): two fingers put down together, moved down by more than
// a quarter of the screen's smaller side without drifting sideways or
// pinching, then lifted. One finger may lift first; the swipe is judged by
// the last midpoint seen with both down. A spoilt swipe blocks the tracker
// until every finger is up.
#include <cstdint>
#include <vector>

#include "helvar/ui/Geometry.h"

namespace Helvar {

class TouchTracker {
 public:
  // Sideways drift of the midpoint and change of the fingers' distance, in
  // pixels, that a swipe tolerates.
  static constexpr std::int32_t kMaxDrift = 50;
  static constexpr std::int32_t kMaxSpanChange = 100;

  // One frame: `touching` fingers on the glass at `contacts` (the first two
  // are the swipe's); true when it completes a swipe.
  bool Track(int touching, const std::vector<UI::Point>& contacts, std::int32_t screenWidth,
             std::int32_t screenHeight);

 private:
  bool tracking_ = false;
  bool blocked_ = false;
  UI::Point startMid_{0, 0};
  UI::Point currentMid_{0, 0};
  double startSpan_ = 0;
  double currentSpan_ = 0;
};

}  // namespace Helvar
