#include "platform/window/Stacking.h"

#include <X11/Xatom.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <algorithm>

#include "platform/window/LayeredFrame.h"

namespace hlv::platform {

namespace {

// Bottom first: the managed clients when a window manager keeps the list,
// else the root's children (top-level windows without a manager).
std::vector<::Window> StackingOrder(Display* display) {
  const ::Window root = DefaultRootWindow(display);
  std::vector<::Window> order;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const Atom stacking = XInternAtom(display, "_NET_CLIENT_LIST_STACKING", False);
  if (XGetWindowProperty(display, root, stacking, 0, 1 << 16, False, XA_WINDOW, &type, &format, &count, &after,
                         &data) == Success &&
      type == XA_WINDOW && format == 32 && data) {
    const auto* windows = reinterpret_cast<const unsigned long*>(data);
    order.assign(windows, windows + count);
  }
  if (data) XFree(data);
  if (type == XA_WINDOW) return order;
  ::Window parent = None, *children = nullptr;
  unsigned int childCount = 0;
  ::Window rootReturn = None;
  if (XQueryTree(display, root, &rootReturn, &parent, &children, &childCount)) order.assign(children, children + childCount);
  if (children) XFree(children);
  return order;
}

bool Viewable(Display* display, ::Window window) {
  XWindowAttributes attributes;
  return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

}  // namespace

bool ForeignWindowAbove(const std::vector<const wxWindow*>& ours) {
  GdkDisplay* gdkDisplay = gdk_display_get_default();
  if (!gdkDisplay || !GDK_IS_X11_DISPLAY(gdkDisplay)) return false;
  Display* display = GDK_DISPLAY_XDISPLAY(gdkDisplay);
  std::vector<::Window> mine;
  for (const wxWindow* window : ours)
    if (window && window->IsShown())
      if (const unsigned long id = NativeXWindow(*window)) mine.push_back(id);
  if (mine.empty()) return false;
  // Windows may go away while we read them.
  gdk_x11_display_error_trap_push(gdkDisplay);
  const std::vector<::Window> order = StackingOrder(display);
  auto lowest = std::find_first_of(order.begin(), order.end(), mine.begin(), mine.end());
  bool foreign = false;
  if (lowest != order.end())
    for (auto above = lowest + 1; above != order.end() && !foreign; ++above)
      foreign = std::find(mine.begin(), mine.end(), *above) == mine.end() && Viewable(display, *above);
  gdk_x11_display_error_trap_pop_ignored(gdkDisplay);
  return foreign;
}

void RaiseToTop(const wxWindow& window) {
  auto* widget = static_cast<GtkWidget*>(window.GetHandle());
  GdkWindow* gdkWindow = widget ? gtk_widget_get_window(widget) : nullptr;
  if (!gdkWindow) return;
  GdkDisplay* display = gdk_window_get_display(gdkWindow);
  gdk_x11_display_error_trap_push(display);
  gdk_window_raise(gdkWindow);
  gdk_x11_display_error_trap_pop_ignored(display);
}

void SetFocusOnMap(wxWindow& window, bool on) {
  if (auto* widget = static_cast<GtkWidget*>(window.GetHandle())) gtk_window_set_focus_on_map(GTK_WINDOW(widget), on);
}

void KeepAboveOwner(wxWindow& window, wxWindow& owner) {
  auto* widget = static_cast<GtkWidget*>(window.GetHandle());
  auto* parent = static_cast<GtkWidget*>(owner.GetHandle());
  if (!widget || !parent || !GTK_IS_WINDOW(widget) || !GTK_IS_WINDOW(parent)) return;
  GtkWindow* current = gtk_window_get_transient_for(GTK_WINDOW(widget));
  if (current && current != GTK_WINDOW(parent)) return;
  // Set again even when unchanged: the window manager reads the owner anew.
  gtk_window_set_transient_for(GTK_WINDOW(widget), GTK_WINDOW(parent));
}

}  // namespace hlv::platform
