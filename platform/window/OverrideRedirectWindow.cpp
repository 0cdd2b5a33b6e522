/*
 * Creates a bare window through Xlib alone and blocks for its structure events; the event mask
 * selected at creation is what lets the later wait see them.
 */
#include "platform/window/OverrideRedirectWindow.h"

#include <X11/Xutil.h>

namespace hlv::platform {

OverrideRedirectWindow CreateOverrideRedirectWindow(Display* display, int x, int y, unsigned width, unsigned height,
                                                    bool perPixel) {
  OverrideRedirectWindow made;
  const int screen = DefaultScreen(display);
  XVisualInfo argb{};
  made.perPixel = perPixel && XMatchVisualInfo(display, screen, 32, TrueColor, &argb);
  made.visual = made.perPixel ? argb.visual : DefaultVisual(display, screen);
  made.depth = made.perPixel ? 32 : DefaultDepth(display, screen);
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  // A depth other than the root's needs its own border pixel and colormap: with the inherited
  // defaults the server answers BadMatch.
  attributes.border_pixel = 0;
  attributes.background_pixmap = None;
  attributes.event_mask = StructureNotifyMask;
  unsigned long mask = CWOverrideRedirect | CWBorderPixel | CWBackPixmap | CWEventMask;
  if (made.perPixel) {
    made.colormap = XCreateColormap(display, RootWindow(display, screen), made.visual, AllocNone);
    attributes.colormap = made.colormap;
    mask |= CWColormap;
  }
  made.window = XCreateWindow(display, RootWindow(display, screen), x, y, width, height, 0, made.depth, InputOutput,
                              made.visual, mask, &attributes);
  return made;
}

// Blocks without a timeout, so the map or unmap must already be requested; XWindowEvent flushes
// the pending requests before it waits.
void AwaitStructure(Display* display, ::Window window, int type) {
  XEvent event;
  do {
    XWindowEvent(display, window, StructureNotifyMask, &event);
  } while (event.type != type);
}

}  // namespace hlv::platform
