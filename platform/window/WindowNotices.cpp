#include "platform/window/WindowNotices.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
// Xlib's interface for extensions, last: it defines min and max.
#include <X11/Xlibint.h>
#undef min
#undef max

namespace hlv::platform {
namespace {

using WireToEvent = Bool (*)(Display*, XEvent*, xEvent*);

// The windows followed on connections that are not the toolkit's, and the
// converters of map and unmap notices each of those connections had before
// ours: Xlib calls ours for every such notice it reads, whoever asked.
struct Watched {
  Display* display;
  ::Window window;
  std::atomic<int>* pending;
};
struct Hooked {
  Display* display;
  WireToEvent previous_map;
  WireToEvent previous_unmap;
};
std::mutex registry_lock;
std::vector<Watched>& WatchedWindows() {
  static std::vector<Watched> windows;
  return windows;
}
std::vector<Hooked>& HookedDisplays() {
  static std::vector<Hooked> displays;
  return displays;
}

Bool ReadStructureNotice(Display* display, XEvent* event, xEvent* wire) {
  const int type = wire->u.u.type & 0x7F;
  WireToEvent previous = nullptr;
  {
    std::lock_guard<std::mutex> lock(registry_lock);
    for (const Hooked& hooked : HookedDisplays())
      if (hooked.display == display) previous = type == MapNotify ? hooked.previous_map : hooked.previous_unmap;
  }
  const Bool converted = (previous ? previous : &_XWireToEvent)(display, event, wire);
  // A sent notice (a client's withdrawal sent to the root, say) tells
  // nothing of what the server did.
  if (!converted || event->xany.send_event) return converted;
  const ::Window window = type == MapNotify ? event->xmap.window : event->xunmap.window;
  std::lock_guard<std::mutex> lock(registry_lock);
  for (const Watched& watched : WatchedWindows())
    if (watched.display == display && watched.window == window) watched.pending->store(type == MapNotify ? 1 : 0);
  return converted;
}

// Puts our converter in front of the connection's own, once. A connection
// closed and another opened at the same address has the default ones again.
void HookConnection(Display* display) {
  const WireToEvent map = XESetWireToEvent(display, MapNotify, &ReadStructureNotice);
  const WireToEvent unmap = XESetWireToEvent(display, UnmapNotify, &ReadStructureNotice);
  std::lock_guard<std::mutex> lock(registry_lock);
  std::vector<Hooked>& displays = HookedDisplays();
  auto known = std::find_if(displays.begin(), displays.end(), [&](const Hooked& h) { return h.display == display; });
  if (known == displays.end()) known = displays.insert(displays.end(), Hooked{display, nullptr, nullptr});
  if (map != &ReadStructureNotice) known->previous_map = map;
  if (unmap != &ReadStructureNotice) known->previous_unmap = unmap;
}

}  // namespace

struct WindowNotices::Events {
  static void Mapped(GtkWidget*, WindowNotices* self) { self->handlers_.map_changed(true); }
  static void Unmapped(GtkWidget*, WindowNotices* self) { self->handlers_.map_changed(false); }

  // The server's exposures, which the toolkit's draw signal does not tell
  // apart from its own redraws. Seen before any window's own filter, so
  // that a window made again (with another X window) needs nothing moved.
  // The server's map counts as one: the toolkit draws the window when it
  // reads the map and takes that draw to cover every exposure sent before
  // it, also one still unread then, which it drops when it comes (a window
  // manager that maps the window after the put of its show left it empty).
  static GdkFilterReturn Filter(GdkXEvent* xevent, GdkEvent*, gpointer data) {
    const auto* event = static_cast<const XEvent*>(xevent);
    auto* self = static_cast<WindowNotices*>(data);
    if ((event->type == Expose && event->xexpose.window == self->window_) ||
        (event->type == MapNotify && event->xmap.window == self->window_ && !event->xmap.send_event))
      self->handlers_.exposed();
    return GDK_FILTER_CONTINUE;
  }
};

WindowNotices::WindowNotices(Display* display, ::Window window, Handlers handlers)
    : display_(display), window_(window), handlers_(std::move(handlers)) {
  GdkDisplay* toolkit = gdk_x11_lookup_xdisplay(display);
  GdkWindow* gdk_window = toolkit ? gdk_x11_window_lookup_for_display(toolkit, window) : nullptr;
  gpointer owner = nullptr;
  if (gdk_window) gdk_window_get_user_data(gdk_window, &owner);
  if (owner && GTK_IS_WIDGET(owner))
    FollowWidget(GTK_WIDGET(owner));
  else
    FollowConnection();
}

WindowNotices::~WindowNotices() {
  if (widget_) {
    g_signal_handlers_disconnect_by_data(widget_, this);
    gdk_window_remove_filter(nullptr, &Events::Filter, this);
    g_object_unref(widget_);
    return;
  }
  std::lock_guard<std::mutex> lock(registry_lock);
  std::vector<Watched>& windows = WatchedWindows();
  windows.erase(std::remove_if(windows.begin(), windows.end(), [&](const Watched& w) { return w.pending == &pending_; }),
                windows.end());
}

void WindowNotices::FollowWidget(GtkWidget* widget) {
  widget_ = GTK_WIDGET(g_object_ref(widget));
  mapped_at_start_ = gtk_widget_get_mapped(widget);
  // After the toolkit's own handler, which sends the map request; the
  // unmap before it sends the unmap request.
  g_signal_connect_after(widget, "map", G_CALLBACK(&Events::Mapped), this);
  g_signal_connect(widget, "unmap", G_CALLBACK(&Events::Unmapped), this);
  gdk_window_add_filter(nullptr, &Events::Filter, this);
}

void WindowNotices::FollowConnection() {
  // The notices reach this connection only while it asks for the window's
  // structure events; the owner's other events stay asked for.
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display_, window_, &attributes)) {
    mapped_at_start_ = attributes.map_state != IsUnmapped;
    if (!(attributes.your_event_mask & StructureNotifyMask))
      XSelectInput(display_, window_, attributes.your_event_mask | StructureNotifyMask);
  }
  HookConnection(display_);
  std::lock_guard<std::mutex> lock(registry_lock);
  WatchedWindows().push_back(Watched{display_, window_, &pending_});
}

void WindowNotices::CatchUp() {
  if (widget_) return;
  const int state = pending_.exchange(-1);
  if (state >= 0) handlers_.map_changed(state == 1);
}

}  // namespace hlv::platform
