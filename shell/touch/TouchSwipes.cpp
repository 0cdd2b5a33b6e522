/*
 * Converts each frame into the reused pixel buffer, then tracks it; a dropped frame leaves a swipe
 * in progress untouched.
 */
#include "shell/touch/TouchSwipes.h"

#include "shell/touch/TouchConversion.h"

namespace Helvar {

bool TouchSwipes::Feed(const hlv::platform::TouchFrame& frame, const hlv::platform::ScreenGeometry& screen) {
  if (!ConvertTouches(frame, screen, contacts_)) return false;
  return tracker_.Track(frame.touching, contacts_, screen.width, screen.height);
}

}  // namespace Helvar
