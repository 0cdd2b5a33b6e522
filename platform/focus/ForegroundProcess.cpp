#include "platform/focus/ForegroundProcess.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>

namespace hlv::platform {

namespace {

// The first 32-bit item of a window property of `type`; 0 when missing.
unsigned long FirstItem(Display* display, Window window, const char* name, Atom type) {
  Atom actual_type = None;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1, False, type,
                                        &actual_type, &format, &count, &remaining, &data);
  unsigned long item = 0;
  if (status == Success && actual_type == type && format == 32 && count == 1)
    item = reinterpret_cast<unsigned long*>(data)[0];  // Xlib hands 32-bit items as longs
  if (data) XFree(data);
  return item;
}

}  // namespace

int ForegroundProcessId() {
  GdkDisplay* gdk_display = gdk_display_get_default();
  if (!gdk_display || !GDK_IS_X11_DISPLAY(gdk_display)) return 0;
  Display* display = GDK_DISPLAY_XDISPLAY(gdk_display);
  const Window active = FirstItem(display, DefaultRootWindow(display), "_NET_ACTIVE_WINDOW", XA_WINDOW);
  if (active == 0) return 0;
  // The active window may be destroyed between the two reads.
  gdk_x11_display_error_trap_push(gdk_display);
  const unsigned long pid = FirstItem(display, active, "_NET_WM_PID", XA_CARDINAL);
  gdk_x11_display_error_trap_pop_ignored(gdk_display);
  return static_cast<int>(pid);
}

}  // namespace hlv::platform
