/*
 * Imitates a compositor starting and ending by holding a selection on a separate connection, and
 * polls until the toolkit has noticed.
 */
#include "CompositorAnnouncement.h"

#include <string>

#include "XSession.h"
#include "platform/window/CompositorWatch.h"

// After GoogleTest: Xlib's macros (None, Bool) clash with its names.
#include <X11/Xlib.h>

namespace hlv::platform::testing {

CompositorAnnouncement::CompositorAnnouncement() : display_(XOpenDisplay(nullptr)) {
  if (!display_) return;
  const ::Window root = DefaultRootWindow(display_);
  const ::Window owner = XCreateSimpleWindow(display_, root, 0, 0, 1, 1, 0, 0, 0);
  // Each screen has its own selection, _NET_WM_CM_S0 for screen 0.
  const std::string name = "_NET_WM_CM_S" + std::to_string(DefaultScreen(display_));
  XSetSelectionOwner(display_, XInternAtom(display_, name.c_str(), False), owner, CurrentTime);
  XSync(display_, False);
}

CompositorAnnouncement::~CompositorAnnouncement() {
  // Closing the connection destroys the owner window, and the server then drops the selection.
  if (display_) XCloseDisplay(display_);
}

bool ToolkitSeesCompositor(bool running) {
  return PollUntil([running] { return ToolkitCompositorRunning() == running; }, [] { Settle(); }, 10);
}

}  // namespace hlv::platform::testing
