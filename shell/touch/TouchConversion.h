#pragma once
// A touch frame in screen pixels: each touch's device units scaled to the
// primary monitor and turned with its rotation, so that a swipe downward on
// the glass is a downward swipe on the screen whichever way it is turned.
#include <vector>

#include "helvar/ui/Geometry.h"
#include "platform/touch/TouchWatcher.h"

namespace Helvar {

// Fills `contacts` (resized in place, one point per touch in the frame's
// order); false, with `contacts` untouched, when a range of the frame is 0
// or less: the device has no usable axes and the frame is dropped.
bool ConvertTouches(const hlv::platform::TouchFrame& frame, const hlv::platform::ScreenGeometry& screen,
                    std::vector<UI::Point>& contacts);

}  // namespace Helvar
