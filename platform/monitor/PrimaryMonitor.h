#pragma once
// The primary monitor as RandR describes it, read on any connection: its
// place on the screen, its mode's size turned with its rotation, and that
// rotation.
#include <X11/Xlib.h>

namespace hlv::platform {

struct MonitorBox {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  // 0 none, 1 90°, 2 180°, 3 270°.
  int orientation = 0;
};

// The RandR primary output's CRTC; the whole screen without rotation when
// there is no primary output (or it is off, or RandR is missing).
MonitorBox PrimaryMonitor(Display* display);

}  // namespace hlv::platform
