/*
 * Shifts the display space sideways for a menu and back again, handing the launcher each shift as
 * the scene offsets before and after it.
 */
#include "shell/displayspace/DisplaySpace.h"

#include <algorithm>
#include <cmath>

namespace Helvar {
namespace UI {

namespace {

DisplaySlide Shift(Rect& space, const Rect& window, int shift) {
  DisplaySlide slide;
  if (shift == 0) return slide;
  slide.move = true;
  slide.from = window.x - space.x;
  space.x += shift;
  slide.to = window.x - space.x;
  return slide;
}

}  // namespace

DisplaySlide RequestDisplaySpace(Rect& space, const Rect& window, const Rect& wanted, double scale) {
  int overflow = (wanted.x + wanted.width) - (space.x + space.width);
  if (overflow < 0) {
    overflow = wanted.x - space.x;
    // Both edges inside.
    if (overflow > 0) return DisplaySlide{};
  }
  if (overflow == 0) return DisplaySlide{};
  const int margin = static_cast<int>(std::trunc(scale * 50));
  // A menu ending at 1290 in a space ending at 1280 overflows by 10, so at scale 1 the space moves
  // by 60.
  return Shift(space, window, overflow + (overflow > 0 ? margin : -margin));
}

DisplaySlide DiscardDisplaySpace(Rect& space, const Rect& window, const Rect& released) {
  const int end = (space.x + space.width) - (released.x + released.width);
  int shift;
  if (end < 0) {
    if (space.x > released.x) return DisplaySlide{};
    shift = std::min(released.x + released.width, window.x) - space.x;
  } else {
    // With the space at 60, a 1280 wide window at 0 and released.x 1180, this is 1279 - 1280 - 60
    // = -61.
    shift = std::max(released.x, window.x + window.width - 1) - space.width - space.x;
  }
  return Shift(space, window, shift);
}

}  // namespace UI
}  // namespace Helvar
