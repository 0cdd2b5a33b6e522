#pragma once
// The primary monitor's geometry and a touch device's axes, read on the
// touch watcher's own connection.
#include <X11/Xlib.h>

#include "platform/touch/TouchFrames.h"

namespace hlv::platform {

// The primary monitor's size and rotation (PrimaryMonitor).
ScreenGeometry ReadScreenGeometry(Display* display);

// The device's position axes: "Abs MT Position X/Y", else "Abs X/Y"; none
// when it has neither (or is gone).
DigitizerAxes ReadDigitizerAxes(Display* display, int device);

}  // namespace hlv::platform
