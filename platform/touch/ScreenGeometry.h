#pragma once
// The primary monitor's geometry and a touch device's axes, read on the
// touch watcher's own connection.
#include <X11/Xlib.h>

#include "platform/touch/TouchFrames.h"

namespace hlv::platform {

// The RandR primary output's mode and rotation; the screen's size and no
// rotation when there is no primary output (or it is off).
ScreenGeometry ReadScreenGeometry(Display* display);

// The device's position axes: "Abs MT Position X/Y", else "Abs X/Y"; none
// when it has neither (or is gone).
DigitizerAxes ReadDigitizerAxes(Display* display, int device);

}  // namespace hlv::platform
