#pragma once
// A window made outside the toolkit, on a connection of the caller's own
// (the boot animation's kind): override-redirect, so no window manager
// frames or moves it, and without a background of its own, so every pixel
// on screen is its surface's.
#include <X11/Xlib.h>

namespace hlv::platform {

struct OverrideRedirectWindow {
  ::Window window = 0;  // 0 when the server refused it
  Visual* visual = nullptr;
  int depth = 0;
  Colormap colormap = 0;  // made for a per-pixel visual, else 0
  bool perPixel = false;
};

// Makes the window unmapped, with structure notices selected. It has a 32-bit
// visual with per-pixel alpha when `perPixel` is wanted and the screen offers
// one, else the screen's default visual. The caller destroys the window and
// frees the colormap.
OverrideRedirectWindow CreateOverrideRedirectWindow(Display* display, int x, int y, unsigned width, unsigned height,
                                                    bool perPixel);

// Waits until the server has sent `type` (MapNotify, UnmapNotify) for the
// window, taking the notices before it off the queue.
void AwaitStructure(Display* display, ::Window window, int type);

}  // namespace hlv::platform
