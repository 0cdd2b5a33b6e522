/*
 * Tells whether a compositor runs by whether the screen's _NET_WM_CM_S selection has an owner. The
 * first call to ToolkitCompositorRunning that finds an X11 display sets up an XFixes watch on that
 * selection; from then on the root window's filter updates the shared SelectionWatch, and later
 * calls read it without asking the server. If the watch can't be set up, each call goes to
 * CompositorRunning instead.
 */
#include "platform/window/CompositorWatch.h"

#include <X11/extensions/Xfixes.h>
#include <gdk/gdkx.h>

#include <string>

#include "platform/window/X11Surface.h"

namespace hlv::platform {
namespace {

struct SelectionWatch {
  bool started = false;
  bool watching = false;  // false: XFixes is missing, the server is asked
  Atom selection = None;
  int event_base = 0;
  bool owned = false;
};

SelectionWatch& Watch() {
  static SelectionWatch watch;
  return watch;
}

// Sees the root window's events before the toolkit does.
GdkFilterReturn OnRootEvent(GdkXEvent* xevent, GdkEvent*, gpointer) {
  const auto* event = static_cast<const XEvent*>(xevent);
  SelectionWatch& watch = Watch();
  if (event->type == watch.event_base + XFixesSelectionNotify) {
    const auto* notify = reinterpret_cast<const XFixesSelectionNotifyEvent*>(event);
    // A compositor that ends, or whose window goes, gives the selection up.
    if (notify->selection == watch.selection)
      watch.owned = notify->subtype == XFixesSetSelectionOwnerNotify && notify->owner != None;
  }
  // The event goes on to the toolkit and other filters; this one just looks.
  return GDK_FILTER_CONTINUE;
}

void StartWatching(SelectionWatch& watch, Display* display, int screen) {
  // Set before the steps that can fail, so a failed setup is not tried again and watching stays
  // false.
  watch.started = true;
  // The selection is named for its screen, as in _NET_WM_CM_S0 for screen 0.
  watch.selection = XInternAtom(display, ("_NET_WM_CM_S" + std::to_string(screen)).c_str(), False);
  int error_base = 0, major = 5, minor = 0;
  if (!XFixesQueryExtension(display, &watch.event_base, &error_base) || !XFixesQueryVersion(display, &major, &minor))
    return;
  GdkDisplay* gdk_display = gdk_x11_lookup_xdisplay(display);
  GdkWindow* root = gdk_display ? gdk_screen_get_root_window(gdk_display_get_default_screen(gdk_display)) : nullptr;
  if (!root) return;
  gdk_window_add_filter(root, &OnRootEvent, nullptr);
  XFixesSelectSelectionInput(display, RootWindow(display, screen), watch.selection,
                             XFixesSetSelectionOwnerNotifyMask | XFixesSelectionWindowDestroyNotifyMask |
                                 XFixesSelectionClientCloseNotifyMask);
  // Asked after the watch starts, so that no change falls between the two.
  watch.owned = XGetSelectionOwner(display, watch.selection) != None;
  watch.watching = true;
}

}  // namespace

bool ToolkitCompositorRunning() {
  GdkDisplay* gdk_display = gdk_display_get_default();
  if (!gdk_display || !GDK_IS_X11_DISPLAY(gdk_display)) return false;
  Display* display = GDK_DISPLAY_XDISPLAY(gdk_display);
  const int screen = DefaultScreen(display);
  SelectionWatch& watch = Watch();
  if (!watch.started) StartWatching(watch, display, screen);
  // owned is as fresh as the last selection event the toolkit has handed to the filter.
  return watch.watching ? watch.owned : CompositorRunning(display, screen);
}

}  // namespace hlv::platform
